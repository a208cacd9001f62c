# Warnings as errors on our own code only: JUCE's headers come in as SYSTEM includes.
add_library(tvrn_warnings INTERFACE)
target_compile_options(tvrn_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  -Wno-missing-field-initializers -Werror)

# Frame arithmetic and tempo maps must be exact.
add_compile_options(-fno-fast-math)
