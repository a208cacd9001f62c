# The format gate on files of its own: a misformatted one is refused and named, a formatted one passes.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${WORK_DIR}")
set(misformatted "${WORK_DIR}/Misformatted.cpp")
set(formatted "${WORK_DIR}/Formatted.cpp")
file(WRITE "${misformatted}" "int  answer( ){return 42;}\n")
file(WRITE "${formatted}" "int answer()\n{\n    return 42;\n}\n")

function(gate file out)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DCLANG_FORMAT=${CLANG_FORMAT}" "-DFILES=${file}"
      -P "${CHECK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(${out} "${result}" PARENT_SCOPE)
  set(${out}_output "${output}" PARENT_SCOPE)
endfunction()

gate("${misformatted}" bad)
string(FIND "${bad_output}" "Misformatted.cpp:1:" named)
if(bad EQUAL 0 OR named EQUAL -1)
  message(FATAL_ERROR "the misformatted file passed the gate:\n${bad_output}")
endif()
gate("${formatted}" good)
if(NOT good EQUAL 0)
  message(FATAL_ERROR "the formatted file was refused:\n${good_output}")
endif()
