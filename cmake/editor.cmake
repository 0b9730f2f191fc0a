# The stage editor: a second program over the same platform layer, images,
# drawing and rules as the game.

file(GLOB EDITOR_SOURCES CONFIGURE_DEPENDS src/editor/*.cpp)
list(FILTER EDITOR_SOURCES EXCLUDE REGEX "src/editor/editor_main\\.cpp$")
add_library(brickwalk_editor STATIC ${EDITOR_SOURCES})
target_include_directories(brickwalk_editor PUBLIC src)
target_link_libraries(brickwalk_editor PUBLIC brickwalk_game)

if(EXISTS ${CMAKE_SOURCE_DIR}/src/editor/editor_main.cpp)
  add_executable(brickwalk-edit src/editor/editor_main.cpp)
  target_link_libraries(brickwalk-edit PRIVATE brickwalk_editor brickwalk_platform_sdl)
  set_target_properties(brickwalk-edit PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Beside the game, wherever the game goes (bin/, or games/ in the package).
  include(GNUInstallDirs)
  install(TARGETS brickwalk-edit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

if(NOT BRICKWALK_TESTS)
  return()
endif()

# The editor's model and play-test on the recording double.
file(GLOB EDITOR_TESTS CONFIGURE_DEPENDS tests/editor/*.cpp)
add_executable(unit_editor ${EDITOR_TESTS})
target_include_directories(unit_editor PRIVATE tests/editor)
target_link_libraries(unit_editor PRIVATE brickwalk_editor brickwalk_stage_play
                      brickwalk_fake_platform GTest::gtest GTest::gtest_main)
add_test(NAME unit_editor COMMAND unit_editor WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

# The editor in a real X window with real input: paint, save, undo, and a
# play-test whose kept recording the verifier proves.
if(NOT BRICKWALK_SANITIZE AND EXISTS ${CMAKE_SOURCE_DIR}/src/editor/editor_main.cpp)
  add_test(NAME e2e_editor
           COMMAND bash ${CMAKE_SOURCE_DIR}/tools/e2e/editor_e2e.sh $<TARGET_FILE:brickwalk-edit>
                   $<TARGET_FILE:e2e_helper> $<TARGET_FILE:make_stages>
                   $<TARGET_FILE:verify_stages> ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/e2e-editor-artifacts)
  set_tests_properties(e2e_editor PROPERTIES TIMEOUT 600)
endif()
