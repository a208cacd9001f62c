# Warnings as errors on our own code only: JUCE's headers come in as SYSTEM includes.
add_library(tvrn_warnings INTERFACE)
target_compile_options(tvrn_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers -Werror
  # GCC 12 reports std::string appends as overlapping memcpy at -O3 (GCC bug 105651).
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)

# Frame arithmetic and tempo maps must be exact.
add_compile_options(-fno-fast-math)
