# The generators of the data folder (pictures, sound effects, music), the
# contact sheet, and the tests that keep date/ equal to what they make.
# `make art` runs the generators and rewrites the committed files.

add_executable(generate_art tools/art/generate_art.cpp tools/art/sprites.cpp tools/art/canvas.cpp)
target_link_libraries(generate_art PRIVATE PkgConfig::SDL2)

add_executable(art_contact_sheet tools/art/contact_sheet.cpp tools/art/canvas.cpp)
target_link_libraries(art_contact_sheet PRIVATE PkgConfig::SDL2)
