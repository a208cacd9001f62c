enable_testing()
include(GoogleTest)

# What a test that starts the extension holds: its main window binds the LTC port, and its links
# connect to the Tavrin app's and the console plug-in's ports, where another test's fakes may listen.
set(TVRN_EXTENSION_LOCKS port49171 port9765 port9766)

# tvrn_discover_gtests(target [LOCKS lock...] [PROPERTIES name value...]): the target's cases, found
# at test time. Discovery hands a property only its first value (and drops the properties after a
# list), so the locks, of which a case often needs several, are set by a script that ctest reads
# after the discovered cases.
function(tvrn_discover_gtests target)
  cmake_parse_arguments(ARG "" "" "LOCKS;PROPERTIES" ${ARGN})
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${ARG_PROPERTIES})
  if(ARG_LOCKS)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-locks.cmake)
    file(WRITE ${script} "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES RESOURCE_LOCK \"${ARG_LOCKS}\")\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# tvrn_add_gtest(name SOURCES ... LIBS ... [LOCKS ...] [PROPERTIES ...]): one GoogleTest executable.
function(tvrn_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LOCKS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest tvrn_warnings)
  tvrn_discover_gtests(${name} LOCKS ${ARG_LOCKS} PROPERTIES ${ARG_PROPERTIES})
endfunction()
