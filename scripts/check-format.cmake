# The format gate: every source of ours as .clang-format has it, by clang-format's own dry run.
#
#   cmake -DSOURCE_DIR=<repository> -DCLANG_FORMAT=<clang-format> [-DFILES=<file>...] -P check-format.cmake
#
# Without FILES it checks every .h, .cpp and .mm under the repository's source folders. The style
# is named explicitly, so files outside the tree (the gate's own tests) are held to it too. Debian
# 12's clang-format 14 is the reference; another version may format a few constructs differently.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "SOURCE_DIR and CLANG_FORMAT must be set")
endif()

if(NOT FILES)
  foreach(folder extension shared platform ltc-reader capture-helper tests benchmarks fuzz)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp"
      "${SOURCE_DIR}/${folder}/*.mm")
    list(APPEND FILES ${found})
  endforeach()
endif()

set(faults 0)
# In batches, to keep each command line short.
list(LENGTH FILES count)
set(batch 50)
# The last batch starts below count: a count that is a multiple of the batch has no empty batch.
math(EXPR last "${count} - 1")
foreach(first RANGE 0 ${last} ${batch})
  list(SUBLIST FILES ${first} ${batch} some)
  if(NOT some)
    continue()
  endif()
  execute_process(
    COMMAND "${CLANG_FORMAT}" --dry-run --Werror "--style=file:${SOURCE_DIR}/.clang-format" ${some}
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(NOTICE "${errors}")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "format gate: sources differ from .clang-format (clang-format -i fixes them)")
endif()
message(STATUS "format gate: ${count} files formatted")
