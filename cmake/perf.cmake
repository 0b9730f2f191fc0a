# Benchmarks of the frame costs (`make bench`) and the resource tests that
# keep long play flat (perf_resources, run by ctest).
#
# The bench reads the game's draws from the SDL layer's own list of the
# frame's draws (platform_tools.h; tools/bench/draw_list.cpp).

# Tests and developer tools only.
if(NOT BRICKWALK_TESTS)
  return()
endif()

set(PERF_BENCH_DIR ${CMAKE_SOURCE_DIR}/tools/bench)

find_package(benchmark QUIET)
if(benchmark_FOUND AND BRICKWALK_TOOLS)
  add_executable(brickwalk_bench
    ${PERF_BENCH_DIR}/bench_main.cpp ${PERF_BENCH_DIR}/draw_list.cpp
    ${PERF_BENCH_DIR}/sdl_floor.cpp ${PERF_BENCH_DIR}/worst_case.cpp
    ${PERF_BENCH_DIR}/bench_tools.cpp)
  target_link_libraries(brickwalk_bench PRIVATE brickwalk_game brickwalk_platform_sdl
                        benchmark::benchmark PkgConfig::SDL2)

  # The game's own main with time stamps: the platform's tracer for loads,
  # messages and presents, and --wrap on the library calls of the start-up
  # (C names) for its steps and the renderer (tools/bench/traced_main.cpp).
  add_executable(brickwalk_traced ${PERF_BENCH_DIR}/traced_main.cpp)
  target_link_libraries(brickwalk_traced PRIVATE brickwalk_game brickwalk_platform_sdl)
  target_link_options(brickwalk_traced PRIVATE
    -Wl,--wrap=SDL_Init -Wl,--wrap=SDL_InitSubSystem -Wl,--wrap=SDL_CreateWindow
    -Wl,--wrap=SDL_CreateRenderer -Wl,--wrap=IMG_Init -Wl,--wrap=TTF_Init
    -Wl,--wrap=FcInitLoadConfigAndFonts -Wl,--wrap=FcFontSort -Wl,--wrap=TTF_OpenFontIndex
    -Wl,--wrap=Mix_Init -Wl,--wrap=Mix_OpenAudio)

  # The frame loop over the headless platform.
  add_executable(brickwalk_headless ${PERF_BENCH_DIR}/headless_main.cpp)
  target_link_libraries(brickwalk_headless PRIVATE brickwalk_game brickwalk_platform_headless)

  # The real display path: the driver, and the floor it holds the game's CPU
  # share against.
  add_executable(brickwalk_minimal_loop ${PERF_BENCH_DIR}/minimal_loop.cpp)
  target_link_libraries(brickwalk_minimal_loop PRIVATE PkgConfig::SDL2)
  pkg_check_modules(PERF_X11 QUIET IMPORTED_TARGET x11)
  if(PERF_X11_FOUND)
    add_executable(brickwalk_realbench ${PERF_BENCH_DIR}/real_main.cpp
      ${PERF_BENCH_DIR}/bench_tools.cpp)
    target_link_libraries(brickwalk_realbench PRIVATE PkgConfig::PERF_X11)
    set_target_properties(brickwalk_realbench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()

  set_target_properties(brickwalk_bench brickwalk_traced brickwalk_headless brickwalk_minimal_loop PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

  # Costs of the SDL layer's hot paths against raw SDL (run by hand:
  # build/bench_platform).
  add_executable(bench_platform ${PERF_BENCH_DIR}/platform_bench.cpp)
  target_link_libraries(bench_platform PRIVATE brickwalk_platform_sdl benchmark::benchmark)
elseif(BRICKWALK_TOOLS)
  message(STATUS "perf: Google Benchmark not found; no bench")
endif()

# Counts, not times: image files read once however often they are asked
# for, memory flat over an hour of play, texts rasterised once.
file(GLOB PERF_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/perf/*.cpp)
if(PERF_TESTS)
  add_executable(perf_resources ${PERF_TESTS} ${PERF_BENCH_DIR}/worst_case.cpp)
  target_include_directories(perf_resources PRIVATE ${PERF_BENCH_DIR} tests)
  target_link_libraries(perf_resources PRIVATE brickwalk_game brickwalk_platform_sdl
                        GTest::gtest GTest::gtest_main)
  add_test(NAME perf_resources COMMAND perf_resources WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(perf_resources PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 600)
endif()
