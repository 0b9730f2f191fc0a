/*
 * Builds small game states, draws them with draw_play_screen(), and checks both the calls recorded
 * in the shared fake and what the frame leaves in game. Each test starts its state with fresh(),
 * which gives the images distinct handles; label() relies on those handles to turn a recorded call
 * back into a name. The order test folds the names into one sequence, while the others select
 * calls by operation, handle or position. Recordings pile up from frame to frame, so a test that
 * inspects one later frame calls fake_reset() first, which clears the recording but leaves game
 * running on.
 */
#include "render/render.h"

#include "game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pi rounded to float and widened back to double. Recorded angles are doubles and are compared
// exactly, so the closer double value of pi would not match.
constexpr double PI_AS_FLOAT = 3.1415927410125732;

// Handles that tell every image apart in the recording.
constexpr int32_t BACKGROUND1 = 501;
constexpr int32_t BACKGROUND2 = 502;
constexpr int32_t GLOW = 503;
constexpr int32_t PANEL = 504;
constexpr int32_t LIFE = 505;
constexpr int32_t KEY_ICON = 506;
constexpr int32_t BLOCK_ICON = 507;
constexpr int32_t PLAYER_IMAGE = 508;
constexpr int32_t ENEMY_IMAGE = 509;
constexpr int32_t PARTICLE_IMAGE = 510;
// Starts well above the handles 501 to 510, so no tile, up to TILE_BASE + 105 = 1105, can be
// mistaken for another image.
constexpr int32_t TILE_BASE = 1000; // tile of kind k is TILE_BASE + k

// Empty board, handles set, an alive player standing at (100, 100).
void fresh() {
    fresh_game();
    game.img_background1 = BACKGROUND1;
    game.img_background2 = BACKGROUND2;
    game.img_glow = GLOW;
    game.img_status_panel = PANEL;
    game.img_life = LIFE;
    game.img_key = KEY_ICON;
    game.img_block_icon = BLOCK_ICON;
    // Slot 0 is skipped on purpose: the order test expects an Empty cell to be drawn with handle
    // 0.
    for (int k = 1; k < TILE_IMAGE_COUNT; k++) game.tile_images[k] = TILE_BASE + k;
    game.stage = 1;
    game.phase = Play;
    Actor& p = game.player;
    p.x = 100;
    p.y = 100;
    p.vx = 1;
    // Actors are drawn around their centre, so a size of 20 adds 10 to each expected coordinate: x
    // 100 is drawn at 110.
    p.width = p.height = p.hit_width = p.hit_height = 20;
    p.kind = PLAYER_KIND;
    p.image = PLAYER_IMAGE;
}

// Gives a living enemy of kind 1 in the 20 by 20 size the expected positions assume. Tests that
// need another kind or alive value overwrite the field afterwards.
Actor enemy_at(float x, float y, float vx, uint8_t ceiling) {
    Actor e{};
    e.x = x;
    e.y = y;
    e.vx = vx;
    e.ceiling = ceiling;
    e.alive = 1;
    e.kind = 1;
    e.width = e.height = e.hit_width = e.hit_height = 20;
    e.image = ENEMY_IMAGE;
    return e;
}

// The recorded frame as a list of labels, one per call, that name what was
// drawn; empty tiles and text are named too, so order is fully visible.
std::string label(const FakeCall& c) {
    switch (c.op) {
    case FakeOp::DrawImage:
        if (c.handle == BACKGROUND1 || c.handle == BACKGROUND2) return "background";
        if (c.handle == GLOW) return "glow";
        if (c.handle == PANEL) return "panel";
        if (c.handle == LIFE || c.handle == KEY_ICON || c.handle == BLOCK_ICON) return "icon";
        // The pickaxe icon reuses a tile image, so its handle cannot tell it from a board cell.
        // Its position can: the board's last column is at x 380, and board tiles are drawn
        // transparent while icons are not.
        if (c.y == 210 && c.x >= 430 && c.transparent == 0) return "icon";
        // Whatever is left counts as a tile, including the handle 0 of Empty cells. An image with
        // a new handle would land here too unless it gets a check above.
        return "tile";
    case FakeOp::DrawRotated:
        if (c.handle == PLAYER_IMAGE) return "player";
        if (c.handle == ENEMY_IMAGE) return "enemy";
        return "particle";
    // A blend call carries its mode in the handle field: blend2 switches the glow on and blend0
    // returns to plain drawing.
    case FakeOp::Blend: return "blend" + std::to_string(c.handle);
    case FakeOp::Text: return "text";
    case FakeOp::LoadImage: return "load";
    default: return "other";
    }
}

// Labels with runs of the same label folded into one.
std::vector<std::string> folded_labels() {
    std::vector<std::string> out;
    for (const FakeCall& c : fake.calls) {
        std::string l = label(c);
        // Only neighbours are folded, so a label comes back once something else has been drawn in
        // between. This is how the expected order can show "tile" twice.
        if (out.empty() || out.back() != l) out.push_back(l);
    }
    return out;
}

// Turned draws of one image, in the order drawn.
std::vector<FakeCall> rotated_draws_of(int32_t image) {
    std::vector<FakeCall> out;
    for (const FakeCall& c : fake.of(FakeOp::DrawRotated))
        if (c.handle == image) out.push_back(c);
    return out;
}

// How an actor standing on the floor or the ceiling, facing by vx, is turned.
struct TurnCase {
    uint8_t ceiling;
    float vx;
    // Radians, compared exactly: 0 when upright and PI_AS_FLOAT when on the ceiling.
    double angle;
    int32_t mirror;
};

std::vector<int32_t> blend_strengths() {
    std::vector<int32_t> out;
    // Only mode 2 carries a glow strength. The mode 0 call after each glow is left out, since its
    // 255 would otherwise sit between the values.
    for (const FakeCall& c : fake.of(FakeOp::Blend))
        if (c.handle == 2) out.push_back(c.strength);
    return out;
}

} // namespace

TEST(PlayScreen, DrawsBackToFrontInTheFixedOrder) {
    fresh();
    game.board[0][1].kind = PlacedBlock; // the second tile drawn
    game.board[19][19].kind = Goal;      // the last tile drawn
    game.enemies[7] = enemy_at(200, 200, 1, 0);
    Particle p{};
    p.x = 50;
    p.y = 50;
    p.scale = 1;
    p.life = 5;
    p.image = PARTICLE_IMAGE;
    game.particles[0] = p;
    game.lives = 1;

    draw_play_screen();

    // The first "tile" run is cells [0][0] and [0][1], cut off by the placed block's glow. The
    // second is the other 398 cells and ends at the goal, which glows in turn. The life icon
    // splits the panel text because it is drawn after the stage line and before the time and
    // score.
    const std::vector<std::string> expected = {
        "background", "particle", "tile",  "blend2", "glow",  "blend0", "tile", "blend2",
        "glow",       "blend0",   "enemy", "player", "panel", "text",   "icon", "text",
    };
    EXPECT_EQ(folded_labels(), expected);

    // Board cells go column by column, top to bottom within a column.
    std::vector<FakeCall> tiles;
    for (const FakeCall& c : fake.of(FakeOp::DrawImage))
        if (label(c) == "tile") tiles.push_back(c);
    ASSERT_EQ(tiles.size(), 400u);
    EXPECT_EQ(tiles[1].x, 0);
    EXPECT_EQ(tiles[1].y, 20);
    EXPECT_EQ(tiles[1].handle, TILE_BASE + PlacedBlock);
    // Tile n is board[n / 20][n % 20], so tiles[20] is the top of column 1 and tiles[399] is the
    // bottom right cell.
    EXPECT_EQ(tiles[20].x, 20);
    EXPECT_EQ(tiles[20].y, 0);
    EXPECT_EQ(tiles[399].x, 380);
    EXPECT_EQ(tiles[399].y, 380);
    EXPECT_EQ(tiles[399].handle, TILE_BASE + Goal);
    EXPECT_EQ(tiles[5].handle, 0); // an Empty cell draws the empty slot
    EXPECT_EQ(tiles[5].transparent, 1);

    // The glow sits on its cell, transparent, and plain drawing follows it.
    const auto glows = fake.of(FakeOp::Blend);
    // Two glowing cells, each with one call to switch blending on and one to switch it off.
    ASSERT_EQ(glows.size(), 4u);
    EXPECT_EQ(glows[1].handle, 0);
    EXPECT_EQ(glows[1].strength, 255);
    for (const FakeCall& c : fake.of(FakeOp::DrawImage)) {
        if (c.handle != GLOW) continue;
        EXPECT_TRUE((c.x == 0 && c.y == 20) || (c.x == 380 && c.y == 380)) << c.x << "," << c.y;
        EXPECT_EQ(c.transparent, 1);
    }
}

// Stages 10 and 11 lie on either side of the change. Reading call 0 also proves that nothing is
// drawn before the background.
TEST(PlayScreen, BackgroundChangesFromStageEleven) {
    struct Case {
        int32_t stage, background;
    } cases[] = {{1, BACKGROUND1}, {10, BACKGROUND1}, {11, BACKGROUND2}, {20, BACKGROUND2}};
    for (const Case& c : cases) {
        fresh();
        game.stage = c.stage;
        draw_play_screen();
        const FakeCall& first = fake.calls.at(0);
        EXPECT_EQ(first.op, FakeOp::DrawImage);
        EXPECT_EQ(first.handle, c.background) << c.stage;
        EXPECT_EQ(first.x, 0);
        EXPECT_EQ(first.y, 0);
        EXPECT_EQ(first.transparent, 0);
    }
}

// The angle steps by 10 before any glow; these strengths were worked out by
// hand from sin of the float radians, times 40 or 20, truncated.
TEST(PlayScreen, GlowStrengthFollowsTheAngle) {
    // Truncation goes toward zero on both sides: 20 degrees gives 40 * 0.342 = 13.68, so 13, and
    // 190 degrees gives -6.9, so -6 and not -7. The 90 row also needs rounding to float: the float
    // angle is a little above pi / 2, so a sine kept in double falls just short of 1 and 40 times
    // it would truncate to 39.
    struct Case {
        int degrees; // angle used in the frame
        int32_t placed, goal;
    } cases[] = {
        {10, 6, 3},  {20, 13, 6}, {30, 20, 10},  {90, 40, 20},    {150, 20, 10},
        {170, 6, 3}, {180, 0, 0}, {190, -6, -3}, {270, -40, -20}, {350, -6, -3},
        {360, 0, 0}, {370, 6, 3}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        fresh();
        game.board[3][4].kind = PlacedBlock;
        game.board[8][2].kind = Goal;
        game.board[12][0].kind = PlacedBlock;
        // The frame adds 10 before it uses the angle, so the start is 10 lower: 80 for the 90
        // degree case and -10 for the 0 degree case.
        game.glow_angle = static_cast<float>(c.degrees - 10);
        draw_play_screen();
        EXPECT_EQ(game.glow_angle, static_cast<float>(c.degrees));
        // Column order: the placed block in column 3, the goal, the other block.
        const std::vector<int32_t> expected = {c.placed, c.goal, c.placed};
        EXPECT_EQ(blend_strengths(), expected) << c.degrees << " degrees";
    }
}

TEST(PlayScreen, NoGlowIsVisibleFromOneHundredEightyToThreeSixty) {
    fresh();
    game.board[0][0].kind = PlacedBlock;
    game.board[1][0].kind = Goal;
    game.glow_angle = 170; // the next frame is 180
    // Nineteen frames, from 180 to 360 in steps of 10. The sine is zero or negative over this half
    // turn, apart from a tiny rounding excess at 360 that truncates to 0.
    for (int degrees = 180; degrees <= 360; degrees += 10) {
        // Without this, blend_strengths() would also return the strengths of earlier frames. The
        // angle lives in game and carries on.
        fake_reset();
        draw_play_screen();
        for (int32_t s : blend_strengths()) EXPECT_LE(s, 0) << degrees;
    }
    // The angle runs on without wrapping.
    EXPECT_EQ(game.glow_angle, 360.0f);
    draw_play_screen();
    EXPECT_EQ(game.glow_angle, 370.0f);
}

TEST(PlayScreen, FirstFrameAfterStartGlowsSixAndThree) {
    fresh(); // glow_angle 0, as at program start
    game.board[5][5].kind = Goal;
    game.board[6][6].kind = PlacedBlock;
    draw_play_screen();
    // At 10 degrees the sine is 0.1736, giving 20 * 0.1736 = 3.47 for the goal and 6.9 for the
    // block. The goal's 3 comes first because column 5 is drawn before column 6.
    EXPECT_EQ(blend_strengths(), (std::vector<int32_t>{3, 6}));
}

TEST(PlayScreen, EnemiesTurnAndMirrorByCeilingAndDirection) {
    // On the floor an enemy is mirrored only while vx is above 0. The half turn on the ceiling
    // also swaps left and right, so there the flag is the opposite for the same vx. Standing still
    // counts as moving left.
    const TurnCase cases[] = {
        {0, 1.0f, 0, 1},           {0, 0.0f, 0, 0},           {0, -1.0f, 0, 0},
        {1, 1.0f, PI_AS_FLOAT, 0}, {1, 0.0f, PI_AS_FLOAT, 1}, {1, -1.0f, PI_AS_FLOAT, 1},
    };
    for (const TurnCase& c : cases) {
        fresh();
        // Chosen to tell roundings apart: 20.7 would round to 21 but truncates to 20, and
        // truncating -0.5 before adding the half size would give 10 where 9 is expected.
        game.enemies[3] = enemy_at(10.7f, -0.5f, c.vx, c.ceiling);
        draw_play_screen();
        std::vector<FakeCall> enemies = rotated_draws_of(ENEMY_IMAGE);
        ASSERT_EQ(enemies.size(), 1u);
        const FakeCall& e = enemies[0];
        SCOPED_TRACE(std::to_string(c.ceiling) + " " + std::to_string(c.vx));
        EXPECT_EQ(e.angle, c.angle);
        EXPECT_EQ(e.mirror, c.mirror);
        EXPECT_EQ(e.x, 20); // trunc(10.7 + 10)
        EXPECT_EQ(e.y, 9);  // trunc(-0.5 + 10)
        EXPECT_EQ(e.scale, 1.0);
        EXPECT_EQ(e.transparent, 0);
    }
}

TEST(PlayScreen, OnlyLivingEnemiesOfTheThreeKindsAreDrawn) {
    fresh();
    struct Slot {
        int32_t alive, kind;
        bool drawn;
    } slots[] = {
        {1, 1, true},   {1, 2, true},  {1, 3, true},  {0, 1, false},
        {-1, 2, false}, {1, 0, false}, {1, 4, false}, {2, 3, true},
    };
    for (int i = 0; i < 8; i++) {
        // Slots 0, 20, up to 140 spread the enemies over the array, and each gets its own x, so a
        // drawn x tells which slot it came from.
        game.enemies[i * 20] = enemy_at(static_cast<float>(i * 40), 200, 1, 0);
        game.enemies[i * 20].alive = slots[i].alive;
        game.enemies[i * 20].kind = slots[i].kind;
    }
    game.enemies[199] = enemy_at(300, 300, 1, 0); // the last slot counts too
    draw_play_screen();
    std::vector<int32_t> drawn_x;
    for (const FakeCall& c : rotated_draws_of(ENEMY_IMAGE)) drawn_x.push_back(c.x);
    std::vector<int32_t> expected;
    for (int i = 0; i < 8; i++)
        if (slots[i].drawn) expected.push_back(i * 40 + 10);
    // Slot 199 comes last because enemies are drawn in slot order; 300 plus half its width is 310.
    expected.push_back(310);
    EXPECT_EQ(drawn_x, expected);
}

TEST(PlayScreen, PlayerTurnsAndMirrorsByCeilingAndDirection) {
    // The player's picture faces the other way from the enemies': on the floor it is mirrored only
    // while vx is below 0, and standing still counts as moving right. The ceiling again inverts
    // the flag.
    const TurnCase cases[] = {
        {0, 1.0f, 0, 0},           {0, 0.0f, 0, 0},           {0, -1.0f, 0, 1},
        {1, 1.0f, PI_AS_FLOAT, 1}, {1, 0.0f, PI_AS_FLOAT, 1}, {1, -1.0f, PI_AS_FLOAT, 0},
    };
    for (const TurnCase& c : cases) {
        fresh();
        game.player.ceiling = c.ceiling;
        game.player.vx = c.vx;
        game.player.x = 39.5f;
        game.player.y = 0.25f;
        draw_play_screen();
        std::vector<FakeCall> players = rotated_draws_of(PLAYER_IMAGE);
        ASSERT_EQ(players.size(), 1u);
        const FakeCall& p = players[0];
        SCOPED_TRACE(std::to_string(c.ceiling) + " " + std::to_string(c.vx));
        EXPECT_EQ(p.angle, c.angle);
        EXPECT_EQ(p.mirror, c.mirror);
        EXPECT_EQ(p.x, 49);
        EXPECT_EQ(p.y, 10);
        EXPECT_EQ(p.scale, 1.0);
        EXPECT_EQ(p.transparent, 1);
    }
}

TEST(PlayScreen, ReversedPlayerLeavesATrailFirstSeenNextFrame) {
    fresh();
    game.player.ceiling = 1;
    game.player.x = 150; // centre (160, 110)
    game.player.y = 100;
    // With a spread of 60 the start is the centre plus 30 minus the draw, so 30 cancels out: 160 +
    // 30 - 30 = 160.
    fake.randoms = {30, 30, 2, 1}; // start on the centre, speed 3, scale 1.3

    draw_play_screen();
    // Spawned after this frame's particle pass, before the player is drawn.
    EXPECT_EQ(folded_labels()[1], "tile");
    const auto labels = folded_labels();
    const auto player_at = std::find(labels.begin(), labels.end(), "player");
    ASSERT_NE(player_at, labels.end());
    // A new particle is not drawn in the frame that spawns it, so loading its image is the only
    // sign in the recording of when the spawn happened.
    EXPECT_EQ(*(player_at - 1), "load");
    EXPECT_EQ(fake.random_limits, (std::vector<int32_t>{60, 60, 3, 1}));
    const Particle& t = game.particles[0];
    EXPECT_EQ(t.life, 10);
    EXPECT_EQ(t.x, 160.0f);
    EXPECT_EQ(t.y, 110.0f);
    EXPECT_EQ(t.vy, -3.0f);
    EXPECT_EQ(fake.image_loads["date\\chip4.png"], 1);

    fake_reset();
    game.player.ceiling = 0; // no new trail this frame
    draw_play_screen();
    const auto particles = fake.of(FakeOp::DrawRotated);
    ASSERT_EQ(particles.size(), 2u); // the trail, then the player
    // Call 0 is the background, so the trail is drawn straight after it and before the board.
    EXPECT_EQ(label(fake.calls[1]), "particle");
    EXPECT_EQ(particles[0].x, 160);
    EXPECT_EQ(particles[0].y, 107); // 110 - 3 + 0.01
    EXPECT_EQ(game.particles[0].life, 9);
    EXPECT_EQ(game.particles[1].life, 0);
}

TEST(PlayScreen, ReversedPlayerStandingStillStillLeavesATrailEachFrame) {
    fresh();
    game.player.ceiling = 1;
    game.player.vx = 0;
    for (int i = 0; i < 3; i++) draw_play_screen();
    int used = 0;
    for (const Particle& p : game.particles) used += p.life > 0;
    // One particle per frame even at vx 0. A trail particle lives 10 frames, so the first is still
    // in use after three.
    EXPECT_EQ(used, 3);
}

TEST(PlayScreen, DeadPlayerIsNotDrawnAndLeavesNoTrail) {
    fresh();
    game.dead = 1;
    // On the ceiling a living player would leave a trail, so this shows that dead suppresses it.
    game.player.ceiling = 1;
    game.enemies[0] = enemy_at(40, 40, 1, 0);
    draw_play_screen();
    for (const FakeCall& c : fake.of(FakeOp::DrawRotated)) EXPECT_NE(c.handle, PLAYER_IMAGE);
    EXPECT_EQ(fake.of(FakeOp::DrawRotated).size(), 1u); // the enemy only
    EXPECT_TRUE(fake.of(FakeOp::LoadImage).empty());
    EXPECT_EQ(game.particles[0].life, 0);
}

TEST(PlayScreen, PanelShowsTheCountersInBlack) {
    fresh();
    game.stage = 3;
    game.time_left = 42;
    game.score = 1234;
    draw_play_screen();
    const auto texts = fake.of(FakeOp::Text);
    ASSERT_EQ(texts.size(), 3u);
    struct Expected {
        int32_t x, y;
        const char* text;
    } expected[] = {{430, 30, "Stage3"}, {430, 120, "42秒"}, {430, 150, "1234点"}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].colour, 0u);
    }
    // Index 0 is the background and 1 to 400 are the board cells. With no glowing cell adding
    // images, the panel is number 401.
    const FakeCall panel = fake.of(FakeOp::DrawImage).at(401);
    EXPECT_EQ(panel.handle, PANEL);
    EXPECT_EQ(panel.x, 400);
    EXPECT_EQ(panel.y, 0);
    EXPECT_EQ(panel.transparent, 0);
}

// Icon rows have no upper bound: from the seventh icon on (x 610) they lie
// past the window's right edge, and a count of 0 or below draws none.
TEST(PlayScreen, IconRowsDrawOneIconPerCount) {
    struct Case {
        int32_t lives, keys, pickaxes, stock;
    } cases[] = {{7, 0, 0, 0}, {-1, 1, 2, 3}, {0, -5, 8, 0}, {3, 2, 0, -1}};
    for (const Case& c : cases) {
        fresh();
        game.lives = c.lives;
        game.keys = c.keys;
        game.pickaxes = c.pickaxes;
        game.block_stock = c.stock;
        draw_play_screen();
        struct Row {
            int32_t count, y, handle;
        } rows[] = {{c.lives, 60, LIFE},
                    {c.keys, 180, KEY_ICON},
                    {c.pickaxes, 210, TILE_BASE + Pickaxe},
                    {c.stock, 240, BLOCK_ICON}};
        std::vector<FakeCall> icons;
        // The panel is drawn at x 400 and the board ends at x 380, so this picks out the icons
        // alone, including those past the right edge.
        for (const FakeCall& call : fake.of(FakeOp::DrawImage))
            if (call.x >= 430 && call.y >= 60) icons.push_back(call);
        // Runs on across the rows, so the order of the rows is checked along with the order inside
        // each one.
        size_t k = 0;
        for (const Row& r : rows) {
            for (int32_t i = 0; i < r.count; i++, k++) {
                ASSERT_LT(k, icons.size());
                EXPECT_EQ(icons[k].x, 430 + 30 * i);
                EXPECT_EQ(icons[k].y, r.y);
                EXPECT_EQ(icons[k].handle, r.handle);
                EXPECT_EQ(icons[k].transparent, 0);
            }
        }
        // By now k is the sum of the counts above 0, 6 for {-1, 1, 2, 3}, so an icon drawn for a
        // negative count would show up here.
        EXPECT_EQ(icons.size(), k) << c.lives << " " << c.keys;
    }
}

TEST(PlayScreen, SevenLivesShowSixIconsInsideTheWindow) {
    fresh();
    game.lives = 7;
    draw_play_screen();
    int inside = 0, outside = 0;
    for (const FakeCall& c : fake.of(FakeOp::DrawImage)) {
        // Icons start at x 430 and are 30 apart: the sixth is at 580, the seventh at 610.
        if (c.handle != LIFE) continue;
        (c.x < 600 ? inside : outside)++;
    }
    EXPECT_EQ(inside, 6);
    EXPECT_EQ(outside, 1);
}

TEST(PlayScreen, CodesOutsideTheTileTableDrawNoTile) {
    fresh();
    // 106 is the first code past the table, -1 lies just before it, and 1 << 30 would index far
    // outside it.
    game.board[2][2].kind = 106;
    game.board[3][3].kind = -1;
    game.board[4][4].kind = 1 << 30;
    game.board[5][5].kind = 105; // the last valid code still draws
    draw_play_screen();
    int tiles = 0;
    bool saw_last = false;
    for (const FakeCall& c : fake.of(FakeOp::DrawImage)) {
        if (label(c) != "tile") continue;
        tiles++;
        EXPECT_FALSE((c.x == 40 && c.y == 40) || (c.x == 60 && c.y == 60) ||
                     (c.x == 80 && c.y == 80));
        saw_last |= c.x == 100 && c.y == 100 && c.handle == TILE_BASE + 105;
    }
    // All 400 cells minus the three with invalid codes. These are skipped outright, not drawn with
    // handle 0 as Empty cells are.
    EXPECT_EQ(tiles, 397);
    EXPECT_TRUE(saw_last);
}

TEST(PlayScreen, OnlyTheGlowAngleChangesWhenNoParticleIsInvolved) {
    fresh();
    game.board[1][1].kind = Brick;
    game.board[2][1].kind = PlacedBlock;
    game.enemies[0] = enemy_at(40, 40, -1, 1);
    game.lives = 2;
    game.block_stock = 3;
    game.glow_angle = 40;
    // A byte copy of the whole state, so a change to any field is caught without naming the
    // fields. The player is on the floor here; on the ceiling the frame would spawn a trail
    // particle and change the pool.
    std::vector<unsigned char> before(sizeof game);
    std::memcpy(before.data(), &game, sizeof game);
    draw_play_screen();
    EXPECT_EQ(game.glow_angle, 50.0f);
    // Undoes the one expected change, so the comparison below must find no difference at all.
    game.glow_angle = 40;
    EXPECT_EQ(std::memcmp(before.data(), &game, sizeof game), 0);
}
