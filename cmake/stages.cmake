# Stage tools: the generator of the stage files from their readable sources,
# the verifier that plays every stage's solution through the real frame loop,
# and the preview renderer.

# The source's legend and parser work on text and also serve the stage
# editor, which the game's own build installs.
add_library(brickwalk_stage_source STATIC tools/stages/stage_source.cpp)
target_include_directories(brickwalk_stage_source PUBLIC tools/stages PRIVATE src)

# Tests and developer tools only.
if(NOT BRICKWALK_TESTS)
  return()
endif()

# The tools read sources straight from disk.
target_sources(brickwalk_stage_source PRIVATE tools/stages/stage_source_file.cpp)

add_executable(make_stages tools/stages/make_stages.cpp)
target_link_libraries(make_stages PRIVATE brickwalk_stage_source)

# Playing stages headless through the real frame loop, shared by the verifier
# and the depth probe.
add_library(brickwalk_stage_play STATIC tools/stages/stage_play.cpp)
target_link_libraries(brickwalk_stage_play PUBLIC brickwalk_stage_source brickwalk_game
                      brickwalk_fake_platform)

add_executable(verify_stages tools/stages/verify_stages.cpp)
target_link_libraries(verify_stages PRIVATE brickwalk_stage_play)

# How deep each stage is: a random clicker, single-minded players, each needed
# kind taken away, and the window of every action. It plays some hundred
# million frames, so it builds the game's own sources once more, optimised
# across files (twice as fast); the rules are the same code.
if(BRICKWALK_TOOLS)
  add_executable(probe_stages tools/stages/probe_stages.cpp tools/stages/stage_play.cpp
                              tools/stages/stage_search.cpp tools/stages/naive_players.cpp
                              tools/stages/stage_source.cpp tools/stages/stage_source_file.cpp
                              tests/platform/fake_platform.cpp
                              ${GAME_SOURCES})
  target_include_directories(probe_stages PRIVATE src tests/platform tools/stages)
  target_link_libraries(probe_stages PRIVATE brickwalk_paths)
  target_compile_options(probe_stages PRIVATE -O3)
  set_target_properties(probe_stages PROPERTIES INTERPROCEDURAL_OPTIMIZATION ON)
endif()

# The committed stage files must be exactly what their sources give.
add_test(NAME stage_files_match_sources
         COMMAND make_stages --check tools/stages/src date/stages
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# Preview of a stage with the real art and drawing, through the SDL layer.
if(BRICKWALK_TOOLS)
  add_executable(preview_stage tools/stages/preview_stage.cpp)
  target_link_libraries(preview_stage PRIVATE brickwalk_game brickwalk_platform_sdl)
endif()

# Every stage is cleared by its solution and not by doing nothing.
add_test(NAME stage_solutions COMMAND verify_stages WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# The same solutions played as one game, stage after stage.
add_test(NAME stage_solutions_in_one_game COMMAND verify_stages --chain
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# The stage source reader and the file layout it writes.
add_executable(stage_source_test tests/tools/stage_source_test.cpp)
target_link_libraries(stage_source_test PRIVATE brickwalk_stage_source brickwalk_game
                      GTest::gtest GTest::gtest_main)
add_test(NAME stage_source_test COMMAND stage_source_test WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})


# The probe plays tens of millions of frames: too slow under the sanitizers.
if(NOT BRICKWALK_SANITIZE)
  # Every rule on all twenty stages: random clicking, the single-minded
  # players, the needed kinds, the action windows and the verifier's checks.
  add_test(NAME stage_depth COMMAND probe_stages WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(stage_depth PROPERTIES TIMEOUT 1200)
  # The probe must refuse a shallow stage: the fixture is cleared by random
  # clicking and by the brick breaker, and names a kind that decides nothing;
  # all three must be reported on the stage's line.
  add_test(NAME stage_probe_refuses_a_shallow_stage
           COMMAND sh -c "mkdir -p probe_fixture_files && \
             '$<TARGET_FILE:make_stages>' '${CMAKE_SOURCE_DIR}/tools/stages/probe_fixtures' probe_fixture_files && \
             '$<TARGET_FILE:probe_stages>' 5 --attempts 100 \
               --sources '${CMAKE_SOURCE_DIR}/tools/stages/probe_fixtures' --files probe_fixture_files"
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(stage_probe_refuses_a_shallow_stage PROPERTIES PASS_REGULAR_EXPRESSION
    "BREAKS: Jewel decides nothing; random clicking clears [1-9][0-9]* of 100; the breaker clears it")
endif()
