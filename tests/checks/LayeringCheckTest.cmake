# The layering check on one planted file at a time: each case plants an include line at a path of
# the tree and says whether the check must refuse it.
cmake_minimum_required(VERSION 3.25)

# path of the planted file | include line | refused
set(cases
  [=[extension/host/Planted.cpp|#include "sim/World.h"|1]=]
  [=[extension/ui/Planted.cpp|#include "../../platform/sim/SimReaper.h"|1]=]
  [=[extension/writers/Planted.cpp|#include "support/MessageLoop.h"|1]=]
  [=[extension/host/Planted.cpp|#include "tests/support/MessageLoop.h"|1]=]
  [=[extension/host/Planted.cpp|#include "LtcDecoder.h"|1]=]
  [=[extension/host/Planted.cpp|#include "CaptureSession.h"|1]=]
  [=[extension/model/Planted.cpp|#include "ui/Theme.h"|1]=]
  [=[extension/model/Planted.cpp|#include "writers/CueWriter.h"|1]=]
  [=[extension/writers/Planted.cpp|#include "ui/Theme.h"|1]=]
  [=[ltc-reader/Planted.cpp|#include "host/ReaperApi.h"|1]=]
  [=[capture-helper/Planted.cpp|#include <model/ProjectSnapshot.h>|1]=]
  [=[shared/Planted.cpp|#include "reaper/ReaperPlugin.h"|1]=]
  [=[extension/writers/Planted.cpp|#include "model/ProjectReader.h"|0]=]
  [=[extension/model/ProjectWriter.cpp|#include "writers/CueWriter.h"|0]=]
  [=[extension/model/CueListImport.cpp|#include "writers/WriteTransaction.h"|0]=]
  [=[extension/model/CueListImport.h|#include "ui/Theme.h"|1]=]
  [=[extension/model/ProjectWriter.h|#include "ui/Theme.h"|1]=]
  [=[extension/ui/Planted.cpp|#include "writers/CueWriter.h"|0]=]
  [=[extension/host/Planted.cpp|#include "reaper/ReaperPlugin.h"|0]=]
  [=[extension/model/Planted.cpp|#include "shared/Strings.h"|0]=]
  [=[ltc-reader/Planted.cpp|#include "shared/ThemeColours.h"|0]=]
  [=[capture-helper/Planted.cpp|#include "JsonLine.h"|0]=]
  [=[extension/host/Planted.cpp|#include <juce_core/juce_core.h>|0]=])

file(MAKE_DIRECTORY "${WORK_DIR}")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 refused)
  set(planted "${WORK_DIR}/Planted.cpp")
  file(WRITE "${planted}" "${line}\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DPLANTED=${planted}=${path}" -P "${CHECK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  string(FIND "${output}" "${path}: " named)
  if(refused AND (result EQUAL 0 OR named EQUAL -1))
    message(NOTICE "not refused: ${line} in ${path}\n${output}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT refused AND NOT result EQUAL 0)
    message(NOTICE "refused: ${line} in ${path}\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
