# The SDL layer resolves the game's file names with native_path() from the
# shell, so it links after the game library.
target_link_libraries(brickwalk_platform_sdl PUBLIC brickwalk_game)

if(NOT BRICKWALK_TESTS)
  return()
endif()

# Costs of the layer's hot paths against raw SDL (run by hand:
# build/bench_platform); not a test.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(bench_platform tests/platform/bench/platform_bench.cpp)
  target_link_libraries(bench_platform PRIVATE brickwalk_platform_sdl benchmark::benchmark)
endif()

# The layer's tests write PNG files of any declared size with zlib.
find_package(ZLIB REQUIRED)
if(TARGET integration_platform)
  target_link_libraries(integration_platform PRIVATE ZLIB::ZLIB)
endif()
