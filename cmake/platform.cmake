# The SDL layer resolves the game's file names with native_path() from the
# shell, so it links after the game library.
target_link_libraries(brickwalk_platform_sdl PUBLIC brickwalk_game)
