# The engine's and game's tests that need no window, no database and no network server, built as
# WebAssembly against Debian's googletest sources and run under Node (ctest --test-dir build-web).
# The native build's test WebBuild builds this and TestsUnderNode runs it.
if(NOT CORVANE_TESTS)
  return()
endif()
set(CORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "googletest's sources (Debian's googletest package)")
if(NOT EXISTS ${CORVANE_GTEST_SOURCE}/CMakeLists.txt OR NOT CORVANE_NODE)
  message(STATUS "Web tests off: they need googletest's sources in ${CORVANE_GTEST_SOURCE} and Node")
  return()
endif()
enable_testing()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)  # WebAssembly here runs on one thread
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORVANE_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Files of those folders that cannot run here, each with why.
set(CORVANE_WEB_TEST_EXCLUDE
  "tests/platform/HttpTest\\.cpp"   # a real HTTP server on 127.0.0.1
  "tests/platform/HmacTest\\.cpp"   # checked against OpenSSL
  "tests/platform/FloatTextTest\\.cpp"  # against the library's to_chars, which this one lacks (SameResultsUnderNode)
)
# Single tests that cannot run here, each with why; the runs below leave them out.
set(CORVANE_WEB_SKIPPED_TESTS
  SingletonTest.CreatedOnceEvenWhenThreadsRace                        # threads: this build runs on one
  InventoryTest.WithoutAnOffsetTheMachineZoneDecides                  # sets TZ while running; here the zone is the host's, read at start
  ApplicationTest.TheBrowserGetsTheAddressAsOneArgumentWithoutAShell  # starts a program
  # this library cannot read the host's file times (overflow), so a layout edit is never seen; taking
  # edits while running is the desktop window's
  LayoutEditTest.AnEditedLayoutIsBuiltAtTheNextShowAndABrokenOneIsRefusedOnScreen
  # googletest captures output through file descriptors, which Node's file system here does not redirect
  # (GameUnderNode runs the browser build's validate instead)
  ShippedData.ValidateCommandExitsZero
  TableValidatorCommand.RejectsBadArguments
  TableValidatorCopy.CommandPrintsOneLinePerProblemAndFails
  LayoutCopy.EachBrokenLayoutIsOneLineNamingFileWidgetAndMember
)
list(JOIN CORVANE_WEB_SKIPPED_TESTS ":" skipped)
set(CORVANE_WEB_TEST_FILTER --gtest_filter=-${skipped})

function(corvane_web_test name)
  corvane_sources(TEST_SRC ${ARGN})
  foreach(pattern IN LISTS CORVANE_WEB_TEST_EXCLUDE)
    list(FILTER TEST_SRC EXCLUDE REGEX "/${pattern}$")
  endforeach()
  add_executable(${name} ${TEST_SRC})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE corvane_app gtest gmock gtest_main)
  corvane_web_program(${name})
  add_test(NAME ${name} COMMAND ${CORVANE_NODE_RUN} $<TARGET_FILE:${name}> ${CORVANE_WEB_TEST_FILTER})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "CORVANE_ASSETS=${PROJECT_SOURCE_DIR}/assets" TIMEOUT 900)
endfunction()
corvane_web_test(corvane_core_tests tests/core)
corvane_web_test(corvane_data_tests tests/data)
corvane_web_test(corvane_profile_tests tests/profile)
corvane_web_test(corvane_battle_tests tests/battle)
corvane_web_test(corvane_platform_tests tests/platform)
corvane_web_test(corvane_ui_tests tests/ui)
