# The generators of the data folder (pictures, sound effects, music), the
# contact sheet, and the tests that keep date/ equal to what they make.
# `make art` runs the generators and rewrites the committed files.

# Tests and developer tools only.
if(NOT BRICKWALK_TESTS)
  return()
endif()

# The data folder as the game names and draws it, the sounds and the music.
add_executable(art_data_test tests/tools/data_files_test.cpp tests/tools/sound_music_test.cpp)
target_link_libraries(art_data_test PRIVATE brickwalk_game brickwalk_fake_platform PkgConfig::SDL2
                      GTest::gtest GTest::gtest_main)
add_test(NAME art_data COMMAND art_data_test WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(art_data PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

if(NOT BRICKWALK_TOOLS)
  return()
endif()

add_executable(generate_art tools/art/generate_art.cpp tools/art/sprites.cpp tools/art/canvas.cpp)
target_link_libraries(generate_art PRIVATE PkgConfig::SDL2)

add_executable(art_contact_sheet tools/art/contact_sheet.cpp tools/art/canvas.cpp)
target_link_libraries(art_contact_sheet PRIVATE PkgConfig::SDL2)

add_executable(generate_sounds tools/sound/generate_sounds.cpp)
add_executable(generate_music tools/music/generate_music.cpp)

# The committed files equal what the generators make.
add_executable(art_regenerate_test tests/tools/regenerate_test.cpp)
target_link_libraries(art_regenerate_test PRIVATE PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
target_compile_definitions(art_regenerate_test PRIVATE
  GENERATE_ART="$<TARGET_FILE:generate_art>"
  GENERATE_SOUNDS="$<TARGET_FILE:generate_sounds>"
  GENERATE_MUSIC="$<TARGET_FILE:generate_music>"
  SCRATCH_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(art_regenerate_test generate_art generate_sounds generate_music)
add_test(NAME art_regenerate COMMAND art_regenerate_test WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
