# An installed game in a real X window: `make install` into a scratch prefix
# made read-only, started from elsewhere, saving under $XDG_DATA_HOME. Apart
# from e2e_window because it builds the game afresh for that prefix.
if(NOT BRICKWALK_TESTS OR BRICKWALK_SANITIZE OR BRICKWALK_FUZZ)
  return()
endif()

add_test(NAME e2e_install
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/e2e/run_e2e.sh $<TARGET_FILE:brickwalk>
                 $<TARGET_FILE:e2e_helper> ${CMAKE_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/e2e-artifacts installed)
set_tests_properties(e2e_install PROPERTIES TIMEOUT 900)
