# Whole-program checks: the real window driven from outside, the random-input
# soak, crash-safe saves and hostile surroundings, and the libFuzzer targets.

option(BRICKWALK_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(BRICKWALK_FUZZ)
  # The fuzz build holds only the fuzz targets and what they link; it is
  # configured with clang and BRICKWALK_SANITIZE=ON (make fuzz).
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BRICKWALK_FUZZ needs clang: CC=clang CXX=clang++")
  endif()
  foreach(lib brickwalk_game brickwalk_fake_platform)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  foreach(target fuzz_stage fuzz_save)
    add_executable(${target} tools/fuzz/${target}.cpp)
    target_link_libraries(${target} PRIVATE brickwalk_game brickwalk_fake_platform)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endforeach()
  return()
endif()

# Crash-safe saves and hostile surroundings, over the platform double.
file(GLOB TRUST_TESTS CONFIGURE_DEPENDS tests/trust/*.cpp)
if(TRUST_TESTS)
  add_executable(unit_trust ${TRUST_TESTS})
  target_link_libraries(unit_trust PRIVATE brickwalk_game brickwalk_fake_platform
                        GTest::gtest GTest::gtest_main)
  add_test(NAME unit_trust COMMAND unit_trust WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(unit_trust PROPERTIES TIMEOUT 300)
endif()
