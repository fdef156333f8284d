# Runs the digest program natively and as WebAssembly under Node and compares what they print.
#   cmake -DNATIVE=<exe> -DEMXX=<em++> -DNODE=<node> -DSOURCE_DIR=<project> -DWORK_DIR=<dir> -P SameResults.cmake
execute_process(COMMAND ${NATIVE} OUTPUT_VARIABLE native RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "native digests failed (${rc}): ${native}")
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
set(src ${SOURCE_DIR}/src)
# Node's own fetch confuses this emscripten's loader about local files: Node reads them itself.
execute_process(
  COMMAND ${EMXX} -std=c++20 -O2 -ffp-contract=off -I${src} ${SOURCE_DIR}/tests/web/SameResults.cpp
          ${src}/platform/FloatText.cpp ${src}/platform/Math.cpp -o ${WORK_DIR}/same-results.js
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "em++ failed: ${err}")
endif()
execute_process(COMMAND ${NODE} --no-experimental-fetch ${WORK_DIR}/same-results.js OUTPUT_VARIABLE web RESULT_VARIABLE rc)
message("native: ${native}web:    ${web}")
if(NOT rc EQUAL 0 OR NOT native STREQUAL web)
  message(FATAL_ERROR "the WebAssembly build formats, reads or computes differently")
endif()
