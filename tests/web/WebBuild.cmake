# Configures and builds the browser build (the game for Node and its test programs) in WORK_DIR, for
# the tests that run it (the ctest WebBuild; the tests under Node depend on it).
#   cmake -DEMCMAKE=<emcmake> -DSOURCE_DIR=<project> -DWORK_DIR=<dir> [-DGENERATOR=<g>] [-DJOBS=<n>] -P WebBuild.cmake
foreach(v EMCMAKE SOURCE_DIR WORK_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "WebBuild.cmake: set ${v}")
  endif()
endforeach()
if(NOT JOBS)
  set(JOBS 2)
endif()
set(generator_args)
if(GENERATOR)
  set(generator_args -G ${GENERATOR})
endif()
# emscripten's own tools run on Node and look for its modules there.
set(ENV{NODE_PATH} /usr/share/nodejs)
execute_process(COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} ${generator_args}
                        -DCMAKE_BUILD_TYPE=Release RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the browser build does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} --parallel ${JOBS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the browser build does not build")
endif()
