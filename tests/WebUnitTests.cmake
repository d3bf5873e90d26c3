# The unit tests of the layers the browser build has, compiled by emscripten and run by node: a
# check that the core and the platform-free layers behave the same in 32-bit WebAssembly as on the
# host. GoogleTest comes from Debian's sources (libgtest-dev), built here without threads.

set(ZARNOBEL_GTEST_SOURCE "/usr/src/googletest/googletest" CACHE PATH
    "GoogleTest's sources, as libgtest-dev installs them")
if(NOT EXISTS "${ZARNOBEL_GTEST_SOURCE}/src/gtest-all.cc")
    message(FATAL_ERROR "No GoogleTest sources in ${ZARNOBEL_GTEST_SOURCE}: install the Debian "
                        "package libgtest-dev")
endif()

add_library(zarnobel_web_gtest STATIC "${ZARNOBEL_GTEST_SOURCE}/src/gtest-all.cc")
target_include_directories(zarnobel_web_gtest PUBLIC "${ZARNOBEL_GTEST_SOURCE}/include"
                                              PRIVATE "${ZARNOBEL_GTEST_SOURCE}")
target_compile_definitions(zarnobel_web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
# GoogleTest's own code is not held to the project's warnings.
set_property(TARGET zarnobel_web_gtest PROPERTY COMPILE_OPTIONS -fexceptions -w)

# The tests that need nothing of a terminal, ALSA, a window, libvterm, threads, fork or the real
# time. Left out: AlsaSpeakerTest and OpeningSpeakerTest (ALSA and the audio thread),
# ThreadTickClockTest and TunePlayerTest (the thread clock), FdWriterTest, KeyDecoderTest,
# KeyInputTest and TerminalPresenterTest (the terminal edge, unibilium and libvterm, with
# EmulatedTerminal.cpp), RecipeFileSwapTest (fork and ptrace), RecipeFileTest (Linux
# capabilities and FIFOs).
set(ZARNOBEL_WEB_UNIT_TESTS
    BrowserKeysTest Cp437Test FatalErrorTest KeyTextTest ProgramOptionsTest ReadAheadTest
    RecipeArithmeticTest RecipeLookupTest RecipeViewerTest ReferencePagesTest ScreenPictureTest
    ScreenTextTest SessionTest ShellTest SquareWaveTest SteppedTickClockTest TestEnvironmentTest
    TextScreenTest TickGridTest
    ToneChangeQueueTest ToneQueueTest ToneRendererTest ToneScheduleTest TuneReaderTest
    WebDisplayTest WebPresenterTest WebSessionTest)
list(TRANSFORM ZARNOBEL_WEB_UNIT_TESTS REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/tests/unit/\\1.cpp")

# The tests' own main gives the process its test environment first, as on the host.
add_executable(zarnobel_web_unit_tests ${ZARNOBEL_WEB_UNIT_TESTS}
                                       "${PROJECT_SOURCE_DIR}/tests/unit/TestMain.cpp")
target_include_directories(zarnobel_web_unit_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/unit"
                                                           "${PROJECT_SOURCE_DIR}/tests/e2e")
target_link_libraries(zarnobel_web_unit_tests PRIVATE zarnobel_session zarnobel_web
                                                      zarnobel_web_gtest)
target_compile_definitions(zarnobel_web_unit_tests PRIVATE
                           ZARNOBEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(zarnobel_web_unit_tests PROPERTIES SUFFIX ".js")
# Run by node, with the host's files as its own: the tests read the source tree and write scratch
# files under the temporary folder.
target_link_options(zarnobel_web_unit_tests PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
                    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=1)

enable_testing()
add_test(NAME WebUnitTests COMMAND node --no-experimental-fetch
                                   "$<TARGET_FILE:zarnobel_web_unit_tests>")
