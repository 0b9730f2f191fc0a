# The layers of src/ (tools/check_layers.sh): the platform includes none of
# the game's rooms; the game opens no file and includes no SDL header itself.
add_test(NAME layer_rules_catch_breaches
         COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_layers.sh --self-test)
add_test(NAME layer_rules COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check_layers.sh ${CMAKE_SOURCE_DIR}/src)
