# The browser build's set-up, included by the top-level CMakeLists.txt when configured with emcmake:
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release && cmake --build build-web -j3
# It needs no port of emscripten's: the header-only libraries come from the system (nlohmann's JSON,
# stb), simdjson, libcurl and zlib are left out (the game has its own paths without them) and no
# window library is linked (headless runs need none).

# Header-only libraries of the system, seen through a folder of their own so that the system's C
# headers beside them never shadow the WebAssembly C library's.
set(CORVANE_WEB_INCLUDE ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${CORVANE_WEB_INCLUDE})
foreach(lib nlohmann stb)
  find_path(CORVANE_WEB_${lib}_DIR ${lib} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT CORVANE_WEB_${lib}_DIR)
    message(FATAL_ERROR "The browser build needs the system's ${lib} headers (scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK ${CORVANE_WEB_${lib}_DIR}/${lib} ${CORVANE_WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CORVANE_WEB_INCLUDE})
set(STB_INCLUDE_DIR ${CORVANE_WEB_INCLUDE}/stb)

# The game reports errors by exceptions: they must be caught in WebAssembly too. The memory grows with
# the scene.
set(CORVANE_WEB_EXCEPTIONS js CACHE STRING "How WebAssembly throws: js (calls wrapped in JavaScript) or wasm (its own instructions)")
if(CORVANE_WEB_EXCEPTIONS STREQUAL "wasm")
  set(CORVANE_WEB_EH_FLAG -fwasm-exceptions)
else()
  set(CORVANE_WEB_EH_FLAG -fexceptions)
endif()
add_compile_options(${CORVANE_WEB_EH_FLAG})
# Sources ask `#if CORVANE_WEB` where the browser build has no counterpart (starting programs).
add_compile_definitions(CORVANE_WEB=1)
# This standard library has the coroutines only under their pre-standard name (platform/Coroutine.h),
# which clang 14 takes with a warning; the physics counts its candidates with '&' on purpose.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-bitwise-instead-of-logical)
add_link_options(${CORVANE_WEB_EH_FLAG} -sALLOW_MEMORY_GROWTH=1)

# Node runs the WebAssembly with its own module loader; this emscripten's loader needs Node's fetch off.
find_program(CORVANE_NODE NAMES node nodejs)
set(CORVANE_NODE_RUN ${CORVANE_NODE} --no-experimental-fetch)

# A program for Node: the real file system (the assets, the data folder, files named on the command
# line), the command line, the environment (settings and CORVANE_ASSETS) and the exit status.
function(corvane_web_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
                      "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/cmake/NodeEnvironment.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/NodeEnvironment.js)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# A program on a browser page: WebGL 2, OpenAL (the page's Web Audio), fetch and IndexedDB, written to
# DIR as NAME.js/.wasm/.data with the page HTML in front (as index.html) and the files of PACK
# ("source@where" each) packed beside it.
function(corvane_web_page target)
  cmake_parse_arguments(PAGE "" "DIR;NAME;HTML" "PACK" ${ARGN})
  set(packs)
  foreach(p IN LISTS PAGE_PACK)
    list(APPEND packs "SHELL:--preload-file ${p}")
  endforeach()
  target_link_options(${target} PRIVATE -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js -lopenal
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_corvane_page_query
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall,FS,ENV ${packs})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${PAGE_NAME} SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${PAGE_DIR})
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy ${PAGE_HTML} ${PAGE_DIR}/index.html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PAGE_HTML})
endfunction()
