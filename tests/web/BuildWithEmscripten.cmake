# Configures and builds a CMake project with emscripten's own platform file (emcmake), for the tests
# that need a browser build:
#   cmake -DEMCMAKE=<emcmake> -DSOURCE=<project> -DBINARY=<build folder> -DJOBS=N [-DTARGETS="a;b"]
#         -P BuildWithEmscripten.cmake
set(ENV{NODE_PATH} /usr/share/nodejs)  # emscripten's JavaScript tools find their modules there
if(NOT EXISTS ${BINARY}/build.ninja)
  execute_process(COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=Release
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "configuring ${SOURCE} with emscripten failed:\n${out}")
  endif()
endif()
set(only)
if(TARGETS)
  set(only --target ${TARGETS})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j ${JOBS} ${only} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building ${SOURCE} with emscripten failed:\n${out}")
endif()
