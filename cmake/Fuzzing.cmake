# libFuzzer targets (clang only; the "fuzz" preset instruments every target with
# -fsanitize=fuzzer-no-link,address,undefined, the fuzz targets add libFuzzer's main).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang: configure with the fuzz preset")
endif()

# Every fuzz target, for scripts/fuzz.sh and `cmake --build --preset fuzz`.
add_custom_target(tvrn_fuzzers)
set(TVRN_FUZZER_DIR ${CMAKE_BINARY_DIR}/fuzzers)

# tvrn_add_fuzzer(name LIBS ... [SOURCES ...]): fuzz/<name>.cpp (or SOURCES) with its seed corpus in
# fuzz/corpus/<name>/, built into build/<preset>/fuzzers/.
function(tvrn_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${name}.cpp)
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    message(FATAL_ERROR "fuzz target ${name} has no seed corpus in fuzz/corpus/${name}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tvrn_warnings)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TVRN_FUZZER_DIR})
  add_dependencies(tvrn_fuzzers ${name})
endfunction()
