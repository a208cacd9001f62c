# JUCE compiled once into one static library that every target of ours links.
# The VST3 plug-in is the exception: juce_add_plugin builds its own copy.
find_package(JUCE 7.0.5 CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
# The JSON reader's fast parser, linked by the shared texts wherever they are compiled.
find_package(simdjson 3 CONFIG REQUIRED)
# Debian repacks JUCE without its bundled zlib/png/jpeg; the modules need the system ones.
pkg_check_modules(TVRN_JUCE_SYSLIBS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)

add_library(tvrn_juce STATIC)
target_link_libraries(tvrn_juce
  PRIVATE
    juce::juce_core juce::juce_events juce::juce_data_structures
    juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra
    juce::juce_audio_basics juce::juce_audio_devices juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_recommended_config_flags
  PUBLIC
    PkgConfig::TVRN_JUCE_SYSLIBS)

# The options every JUCE build of ours shares: this library and the plug-in's own build.
add_library(tvrn_juce_options INTERFACE)
target_compile_definitions(tvrn_juce_options INTERFACE
  JUCE_DISPLAY_SPLASH_SCREEN=0
  JUCE_USE_DARK_SPLASH_SCREEN=1
  JUCE_REPORT_APP_USAGE=0
  JUCE_WEB_BROWSER=0
  JUCE_USE_CURL=0
  JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
  JUCE_USE_XRANDR=1
  JUCE_USE_XINERAMA=1
  JUCE_USE_XSHM=1
  JUCE_USE_XRENDER=0
  JUCE_USE_XCURSOR=1
  JUCE_STRICT_REFCOUNTEDPOINTER=1)
# JUCE's failed assertions are silent unless logged; the module check (asan preset) fails on them.
option(TVRN_JUCE_LOG_ASSERTIONS "Log JUCE's failed assertions on standard error" OFF)
if(TVRN_JUCE_LOG_ASSERTIONS)
  target_compile_definitions(tvrn_juce_options INTERFACE JUCE_LOG_ASSERTIONS=1)
endif()

# This library's own: no application of its own, modal loops for the dialogs, ALSA capture, VST3
# hosting for the plug-in's tests, no compressed audio formats.
target_compile_definitions(tvrn_juce PUBLIC
  JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
  JUCE_STANDALONE_APPLICATION=0
  JUCE_MODAL_LOOPS_PERMITTED=1
  JUCE_USE_FLAC=0
  JUCE_USE_OGGVORBIS=0
  JUCE_USE_MP3AUDIOFORMAT=0
  JUCE_USE_LAME_AUDIO_FORMAT=0
  JUCE_USE_WINDOWS_MEDIA_FORMAT=0
  JUCE_ALSA=1
  JUCE_JACK=0
  JUCE_PLUGINHOST_VST3=1
  JUCE_PLUGINHOST_VST=0
  JUCE_PLUGINHOST_LADSPA=0
  JUCE_PLUGINHOST_LV2=0)
target_link_libraries(tvrn_juce PUBLIC tvrn_juce_options)
set_target_properties(tvrn_juce PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)

# Consumers see the module headers (as system headers, so our warnings stay ours)
# and the JUCE definitions, but compile no module source.
target_include_directories(tvrn_juce SYSTEM INTERFACE
  $<TARGET_PROPERTY:tvrn_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tvrn_juce INTERFACE
  $<TARGET_PROPERTY:tvrn_juce,COMPILE_DEFINITIONS>)
