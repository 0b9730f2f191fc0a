# The SDL layer resolves the game's file names with native_path() from the
# shell, so it links after the game library.
target_link_libraries(brickwalk_platform_sdl PUBLIC brickwalk_game)

if(NOT BRICKWALK_TESTS)
  return()
endif()

# The layer's tests write PNG files of any declared size with zlib.
find_package(ZLIB REQUIRED)
if(TARGET integration_platform)
  target_link_libraries(integration_platform PRIVATE ZLIB::ZLIB)
endif()
