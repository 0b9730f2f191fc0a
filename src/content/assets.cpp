/*
 * Fills the game record with its start-up images and sounds from three tables. Two of them pair a
 * file with the address of the handle that receives it, and the third pairs a file with the cell
 * kind that indexes game.tile_images. One function walks the tables in turn and stores what the
 * platform loaders return, so a new asset of these sorts needs only a new row.
 */
#include "content/content.h"

#include "core/game_state.h"
#include "platform/platform.h"

// Start-up loads, in the order they run; each result goes straight into its
// place in the game record.
namespace {
struct LoadedFile {
    const char* file;
    int32_t* handle;
};
} // namespace

static const LoadedFile screen_images[] = {
    {"date\\title.png", &game.img_title},        {"date\\stat.png", &game.img_status_panel},
    {"date\\back.png", &game.img_back},          {"date\\over.png", &game.img_game_over},
    {"date\\meta1.png", &game.img_life},         {"date\\key.png", &game.img_key},
    {"date\\jinkou.png", &game.img_block_icon},  {"date\\jinkou2.png", &game.img_glow},
    {"date\\haikei.png", &game.img_background1}, {"date\\haikei2.png", &game.img_background2},
    {"date\\yajirusi.png", &game.img_cursor},
};

static const LoadedFile sounds[] = {
    {"date\\wav\\doar.wav", &game.snd_door_open},    {"date\\wav\\door.wav", &game.snd_goal},
    {"date\\wav\\get.wav", &game.snd_get},           {"date\\wav\\dmage.wav", &game.snd_damage},
    {"date\\wav\\brock.wav", &game.snd_break},       {"date\\wav\\brock_oku.wav", &game.snd_place},
    {"date\\wav\\brock_kesu.wav", &game.snd_remove}, {"date\\wav\\up.wav", &game.snd_flip},
    {"date\\wav\\warp.wav", &game.snd_warp},
};

// Not every cell kind has a row: Empty, the ceiling spawns and Enemy3Spawn are absent, and loading
// leaves their entries in game.tile_images untouched.
static const struct {
    const char* file;
    CellKind slot;
} cell_images[] = {
    {"date\\brock.png", Brick},
    {"date\\brock2.png", HardBrick},
    {"date\\toge.png", Spike},
    {"date\\st.png", Start},
    {"date\\gl.png", Goal},
    {"date\\enemy1.png", Enemy1Spawn},
    {"date\\enemy2.png", Enemy2Spawn},
    {"date\\key.png", Key},
    {"date\\doar.png", Door},
    {"date\\juel.png", Jewel},
    {"date\\jinkou.png", PlacedBlock},
    {"date\\bane.png", Spring},
    {"date\\turuhasi.png", Pickaxe},
    {"date\\warpin.png", WarpIn},
    {"date\\warpout.png", WarpOut},
    {"date\\brock3.png", Wall},
    {"date\\kinsi.png", NoFlipZone},
    {"date\\idou_brock.png", MovableBlock},
    {"date\\idousaki.png", MoveTarget},
    {"date\\kaiten.png", Rotator},
    {"date\\orb.png", BlueRedSwitchA},
    {"date\\orb2.png", BlueRedSwitchB},
    {"date\\ao2.png", BlueGhost},
    {"date\\aka2.png", RedGhost},
    {"date\\ao.png", BlueBlock},
    {"date\\aka.png", RedBlock},
    {"date\\orb3.png", GreenYellowSwitchA},
    {"date\\orb4.png", GreenYellowSwitchB},
    {"date\\midori2.png", GreenGhost},
    {"date\\kiro2.png", YellowGhost},
    {"date\\midori.png", GreenBlock},
    {"date\\kiro.png", YellowBlock},
};

// The files key.png and jinkou.png stand in both image tables, so each is requested twice and each
// result is kept in its own place.
void load_assets() {
    for (const auto& s : screen_images) *s.handle = platform_load_image(s.file);
    for (const auto& s : sounds) *s.handle = platform_load_sound(s.file, 3);
    // The kind's code is itself the index, so tile_images must reach past the highest kind listed.
    for (const auto& c : cell_images) game.tile_images[c.slot] = platform_load_image(c.file);
}
