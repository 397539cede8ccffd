# Checks that every include under src/ points down the layer order (or stays in its layer):
#
#   platform < core < elements < files < editor < statustable < commands < printing < gui
#
# and app/ above all. portlib is a library of its own: it includes no other layer and no
# layer includes it. A lower layer that must reach a higher one declares an interface that
# the higher one implements (virtual operations, TWindowHooks, TShownDeviceLst).
#
#   cmake -DQEL_SOURCE_DIR=<src folder> -P layers.cmake
if(NOT QEL_SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DQEL_SOURCE_DIR=<src folder> -P layers.cmake")
endif()

set(order platform core elements files editor statustable commands printing gui app)

# The rank of a layer in the order, -1 for a folder that is no layer.
function(layer_rank name out)
  list(FIND order "${name}" rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${QEL_SOURCE_DIR}" "${QEL_SOURCE_DIR}/*.h"
  "${QEL_SOURCE_DIR}/*.cpp")
list(SORT sources)
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  string(REGEX REPLACE "/.*" "" layer "${source}")
  if(layer STREQUAL source)
    string(APPEND faults "src/${source}: lies in no layer folder\n")
    continue()
  endif()
  layer_rank("${layer}" rank)
  if(rank EQUAL -1 AND NOT layer STREQUAL "portlib")
    string(APPEND faults "src/${source}: the folder ${layer} has no place in the layer order\n")
    continue()
  endif()
  file(STRINGS "${QEL_SOURCE_DIR}/${source}" includes
    REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    # A header of the same folder, or of the system and the libraries.
    if(NOT header MATCHES "/")
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" target "${header}")
    layer_rank("${target}" targetRank)
    # A header of the system or a library (<sys/stat.h>, <QtCore/QString>, <gtest/gtest.h>).
    if(targetRank EQUAL -1 AND NOT target STREQUAL "portlib" AND NOT target STREQUAL "..")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    if(target STREQUAL "..")
      string(APPEND faults "src/${source}: includes ${header}, name it from src/ instead\n")
    elseif(layer STREQUAL "portlib" OR target STREQUAL "portlib")
      if(NOT layer STREQUAL target)
        string(APPEND faults "src/${source}: includes ${header}, portlib stands alone\n")
      endif()
    elseif(targetRank GREATER rank)
      string(APPEND faults "src/${source}: includes ${header}, but ${target} lies above ${layer}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN order " < " orderText)
  # Plain messages keep one line a fault; an error message would be rewrapped.
  message("${faults}")
  message(FATAL_ERROR "includes against the layer order ${orderText}")
endif()
message(STATUS "${checked} includes between layers checked, all point down")
