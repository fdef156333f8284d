# The walls of the source tree, run at configure time (included with CORVANE_WALL_ROOT set) and as a
# test:   cmake -DCORVANE_WALL_ROOT=<project> -P tests/IncludeWall.cmake
#  - no file under src/platform/ includes a game header;
#  - only src/platform/sdl/ includes SDL, only src/platform/web/ includes emscripten, and only they and
#    the drawing they share (src/platform/gl/) include GL.
if(NOT CORVANE_WALL_ROOT)
  message(FATAL_ERROR "IncludeWall: set CORVANE_WALL_ROOT to the project folder")
endif()
file(GLOB_RECURSE wall_files ${CORVANE_WALL_ROOT}/src/platform/*.h ${CORVANE_WALL_ROOT}/src/platform/*.cpp)
if(NOT wall_files)
  message(FATAL_ERROR "IncludeWall: no engine files under ${CORVANE_WALL_ROOT}/src/platform")
endif()
set(wall_broken "")
foreach(f IN LISTS wall_files)
  file(STRINGS ${f} bad REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](core|data|profile|battle|ui|online|app)/")
  if(bad)
    string(APPEND wall_broken "\n  ${f}: ${bad}")
  endif()
endforeach()
if(wall_broken)
  message(FATAL_ERROR "The engine layer (src/platform) includes game headers:${wall_broken}")
endif()

# System headers of one backend, each allowed only in its folders.
set(wall_rules
  "SDL|SDL2/|SDL[_.]"              "src/platform/sdl/"
  "emscripten"                     "src/platform/web/"
  "epoxy/|GLES[23]/|GL/|EGL/"      "src/platform/(sdl|web|gl)/")
file(GLOB_RECURSE all_files ${CORVANE_WALL_ROOT}/src/*.h ${CORVANE_WALL_ROOT}/src/*.cpp)
list(LENGTH wall_rules n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET wall_rules ${i} header)
  list(GET wall_rules ${j} home)
  foreach(f IN LISTS all_files)
    file(RELATIVE_PATH rel ${CORVANE_WALL_ROOT} ${f})
    if(rel MATCHES "^${home}")
      continue()
    endif()
    file(STRINGS ${f} bad REGEX "^[ \t]*#[ \t]*include[ \t]*<(${header})")
    if(bad)
      string(APPEND wall_broken "\n  ${rel}: ${bad} (belongs in ${home})")
    endif()
  endforeach()
endforeach()
if(wall_broken)
  message(FATAL_ERROR "A backend's headers are included outside its folder:${wall_broken}")
endif()
