# The installed copy of the data, the last place the game looks for it: the
# folder that holds date/, <prefix>/share/brickwalk. Install rules put the
# data there.
include(GNUInstallDirs)
set(BRICKWALK_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/brickwalk")
target_compile_definitions(brickwalk_platform_sdl PRIVATE
  BRICKWALK_DATA_DIR="${BRICKWALK_DATA_DIR}")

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
