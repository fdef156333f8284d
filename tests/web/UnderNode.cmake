# The browser build's game under Node against the desktop build, both on the real file system:
#  - a stage-1 run the desktop build records replays under Node to the same output (the boss lines and
#    the JSON summary, apart from its real-time members);
#  - the bot plays stage 1 under Node on seeds nobody tuned for, wins each and plays each exactly as the
#    desktop build does;
#  - a data folder the browser build played in is the desktop build's profile;
#  - the validator passes the shipped assets, and a run pointed at a server takes the offline path with
#    a clear reason (Node gives the build no web requests).
#   cmake -DNATIVE=<corvane> -DNODE=<node> -DWEB=<corvane.js> -DWORK_DIR=<dir> -DASSETS=<assets> -P UnderNode.cmake
foreach(v NATIVE NODE WEB WORK_DIR ASSETS)
  if(NOT ${v})
    message(FATAL_ERROR "UnderNode.cmake: set ${v}")
  endif()
endforeach()
if(NOT EXISTS ${WEB})
  message(FATAL_ERROR "no browser build at ${WEB} (the test WebBuild makes it)")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(node_run ${NODE} --no-experimental-fetch ${WEB})

# Runs a command; `out` holds what it wrote (standard output, then what it logged: the boss lines and the
# log), with the real-time members of summaries taken out.
function(run out expect_rc)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc
                  WORKING_DIRECTORY ${WORK_DIR})
  if(NOT rc STREQUAL expect_rc)
    message(FATAL_ERROR "exit ${rc} (wanted ${expect_rc}) from: ${ARGN}\n${text}\n${err}")
  endif()
  string(REGEX REPLACE "\"(real_seconds|stage_real_seconds)\":[0-9.]+," "" text "${text}\n--- logged:\n${err}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(expect_same what a b)
  if(NOT a STREQUAL b)
    file(WRITE ${WORK_DIR}/${what}.native "${a}")
    file(WRITE ${WORK_DIR}/${what}.web "${b}")
    message(FATAL_ERROR "${what}: the builds differ (${WORK_DIR}/${what}.native against .web)")
  endif()
endfunction()

# A recorded run replays alike.
set(tape ${WORK_DIR}/stage1.tape)
run(recorded 0 ${NATIVE} --headless --bot --stage 1 --seed 3 --json --record ${tape})
run(native_replay 0 ${NATIVE} --replay ${tape} --json)
run(web_replay 0 ${node_run} --replay ${tape} --json)
expect_same(replay "${native_replay}" "${web_replay}")
if(NOT web_replay MATCHES "boss 21/21 at" OR NOT web_replay MATCHES "\"result\":\"win\"")
  message(FATAL_ERROR "the replay did not play the stage to its win:\n${web_replay}")
endif()

# The bot on untuned seeds wins as on the desktop; the first run also keeps its profile in a folder.
foreach(seed 104729 7 2718281)
  run(native_run 0 ${NATIVE} --headless --bot --stage 1 --seed ${seed} --json)
  set(data)
  if(seed EQUAL 7)
    set(data --data ${WORK_DIR}/web-data)
  endif()
  run(web_run 0 ${node_run} --headless --bot --stage 1 --seed ${seed} --json ${data})
  expect_same(bot-${seed} "${native_run}" "${web_run}")
  if(NOT web_run MATCHES "\"result\":\"win\"")
    message(FATAL_ERROR "seed ${seed}: the bot did not win stage 1 under Node:\n${web_run}")
  endif()
endforeach()

# The profile the browser build stored is read by the desktop build, and the other way round.
run(native_boot 0 ${NATIVE} --headless --data ${WORK_DIR}/web-data)
run(web_boot 0 ${node_run} --headless --data ${WORK_DIR}/web-data)
expect_same(boot "${native_boot}" "${web_boot}")
if(NOT web_boot MATCHES "stage 2 unlocked" OR NOT web_boot MATCHES "home scene shown")
  message(FATAL_ERROR "the plain boot did not find the won stage's profile or reach home:\n${web_boot}")
endif()

run(validated 0 ${node_run} validate ${ASSETS})
if(NOT validated MATCHES "no problems")
  message(FATAL_ERROR "validate under Node:\n${validated}")
endif()

# No web requests under Node: the login goes offline, says why, and the stage is still played.
run(offline 0 ${node_run} --headless --bot --stage 1 --seed 3 --json --server http://127.0.0.1)
if(NOT offline MATCHES "\"login\":\"server_failed\"" OR NOT offline MATCHES "\"result\":\"win\""
   OR NOT offline MATCHES "No web requests in this build")
  message(FATAL_ERROR "a run pointed at a server under Node:\n${offline}")
endif()
