# The installed copy of the data, the last place the game looks for it: the
# folder that holds date/, <prefix>/share/brickwalk. Install rules put the
# data there.
include(GNUInstallDirs)
set(BRICKWALK_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/brickwalk")
target_compile_definitions(brickwalk_platform_host PRIVATE
  BRICKWALK_DATA_DIR="${BRICKWALK_DATA_DIR}")

if(NOT BRICKWALK_TESTS)
  return()
endif()

# The layer's tests write PNG files of any declared size with zlib.
find_package(ZLIB REQUIRED)
if(TARGET integration_platform)
  target_link_libraries(integration_platform PRIVATE ZLIB::ZLIB)
endif()
