# Whole-program checks: the real window driven from outside, the random-input
# soak, crash-safe saves and hostile surroundings, and the libFuzzer targets.

# Tests and developer tools only.
if(NOT BRICKWALK_TESTS)
  return()
endif()

option(BRICKWALK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(BRICKWALK_FUZZ)
  # The fuzz build holds only the fuzz targets and what they link; it is
  # configured with clang and BRICKWALK_SANITIZE=ON (make fuzz).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRICKWALK_FUZZ needs clang: CC=clang CXX=clang++")
  endif()
  foreach(lib brickwalk_game brickwalk_platform_headless)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  foreach(target fuzz_stage fuzz_save)
    add_executable(${target} tools/fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE brickwalk_game brickwalk_platform_headless)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
  # The checks on music and image bytes, with the image decoder behind them.
  foreach(target fuzz_music fuzz_image)
    add_executable(${target} tools/fuzz/${target}.cpp src/platform/rules/media_check.cpp)
    target_include_directories(${target} PRIVATE src)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
  target_link_libraries(fuzz_image PRIVATE PkgConfig::SDL2)
  return()
endif()

# --help, --version and a refused option, for each program.
if(TARGET brickwalk-edit)
  add_test(NAME command_lines
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/e2e/command_line.sh $<TARGET_FILE:brickwalk>
                   $<TARGET_FILE:brickwalk-edit>)
endif()

# Headless random-input soak over the real frame loop and the headless platform.
add_executable(soak tools/soak/soak.cpp)
target_link_libraries(soak PRIVATE brickwalk_game brickwalk_platform_headless)
# The soak checks every answer of the two board lookups where it is given.
target_link_options(soak PRIVATE -Wl,--wrap=_Z10board_cellii -Wl,--wrap=_Z13board_cell_atdd)
set_target_properties(soak PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME soak_short COMMAND soak 20000 1 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(soak_short PROPERTIES TIMEOUT 300)

# Crash-safe saves and hostile surroundings, over the platform double.
file(GLOB TRUST_TESTS CONFIGURE_DEPENDS tests/trust/*.cpp)
if(TRUST_TESTS)
  add_executable(unit_trust ${TRUST_TESTS})
  target_link_libraries(unit_trust PRIVATE brickwalk_game brickwalk_fake_platform
                        GTest::gtest GTest::gtest_main)
  add_test(NAME unit_trust COMMAND unit_trust WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(unit_trust PROPERTIES TIMEOUT 300)
endif()

# The real program in a real X window, driven from outside. The sanitizer
# build runs it too (make test-sanitize): only a real display loads the X,
# GL and D-Bus libraries whose leaks at exit the suppressions must cover.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(e2e_helper tools/e2e/e2e_helper.cpp)
target_link_libraries(e2e_helper PRIVATE PkgConfig::X11)
# Under the sanitizers the main path and a damaged data folder run once, with
# Mesa's GL driver kept loaded so that the leaks it keeps at exit can be
# matched by name (tools/sanitize/keep_gl_driver.sh).
if(BRICKWALK_SANITIZE)
  set(E2E_SCENARIOS play junk)
endif()
add_test(NAME e2e_window
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/e2e/run_e2e.sh $<TARGET_FILE:brickwalk>
                 $<TARGET_FILE:e2e_helper> ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/e2e-artifacts ${E2E_SCENARIOS})
# Nine scenarios, each a real window: minutes on a busy machine.
set_tests_properties(e2e_window PROPERTIES TIMEOUT 600)
if(BRICKWALK_SANITIZE)
  set_tests_properties(e2e_window PROPERTIES ENVIRONMENT
    "GAME_WRAPPER=${CMAKE_SOURCE_DIR}/tools/sanitize/keep_gl_driver.sh")
  # Two hundred starts to the first window with no session bus: a start-up
  # that can hang (a fork inside SDL_Init beside a thread of ours) shows here.
  add_test(NAME e2e_starts
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/e2e/start_loop.sh $<TARGET_FILE:brickwalk>
                   ${CMAKE_SOURCE_DIR} 200)
  set_tests_properties(e2e_starts PROPERTIES TIMEOUT 1500 ENVIRONMENT
    "GAME_WRAPPER=${CMAKE_SOURCE_DIR}/tools/sanitize/keep_gl_driver.sh")
endif()
