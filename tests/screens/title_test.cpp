/*
 * Plays the title screen one frame at a time on a recording platform double and checks both the
 * drawing and the game state. A frame reads the save, lets the pad move the arrow, draws the menu,
 * and takes a confirm once title_delay has run out. Through title_started, the saved stage picks
 * the arrow's line only in the first frame of a visit. A confirm resets the game and moves the
 * phase to Ready; the last tests call that reset directly to tell the fields it sets from those it
 * leaves.
 */
#include "game_fixture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uint32_t red = platform_make_colour(255, 0, 0);
const uint32_t white = platform_make_colour(255, 255, 255);
// Two different handles let the draw record tell the picture from the arrow.
constexpr int32_t TITLE_IMAGE = 41;
constexpr int32_t CURSOR_IMAGE = 42;

class TitleTest : public GameTest {
  protected:
    void SetUp() override { program_start(); }
    // Tests also call this midway, to put the game back to its start state before another table
    // row or a second part. The save file is managed apart from it, by the tests themselves.
    static void program_start() {
        fresh_game();
        game.img_title = TITLE_IMAGE;
        game.img_cursor = CURSOR_IMAGE;
    }
    // One title frame with `pad` held, recording only that frame.
    void frame(int32_t pad) {
        // Without this, arrows() and text_at() would also find the drawing of earlier frames. The
        // pad goes straight into game.pad because title_screen() is called without the frame loop
        // that reads it from the platform.
        fake.calls.clear();
        game.pad = pad;
        title_screen();
    }
};

// The arrows drawn in the last frame, by their y.
std::vector<int> arrows() {
    // Kept in drawing order, and more than one entry is possible: a frame in which down moves the
    // arrow draws it on both lines.
    std::vector<int> ys;
    for (const auto& c : fake.of(FakeOp::DrawImage))
        if (c.handle == CURSOR_IMAGE) ys.push_back(c.y);
    return ys;
}

FakeCall text_at(int y) {
    for (const auto& c : fake.of(FakeOp::Text))
        if (c.y == y) return c;
    // Marks the test as failed but returns an empty call, so the caller's comparisons still run
    // and report.
    ADD_FAILURE() << "no text at y " << y;
    return {};
}

} // namespace

TEST_F(TitleTest, AFrameDrawsPictureArrowAndMenuInOrder) {
    // Stage 1 does not move the arrow to the continue line, so New Game is the red line here.
    folder.write("date/save.dat", "1500,1");
    frame(0);
    const auto& calls = fake.calls;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].op, FakeOp::DrawImage);
    EXPECT_EQ(calls[0].handle, TITLE_IMAGE);
    EXPECT_EQ(calls[0].x, 0);
    EXPECT_EQ(calls[0].y, 0);
    EXPECT_EQ(calls[0].transparent, 0);
    EXPECT_EQ(calls[1].op, FakeOp::DrawImage);
    EXPECT_EQ(calls[1].handle, CURSOR_IMAGE);
    EXPECT_EQ(calls[1].x, 210);
    EXPECT_EQ(calls[1].y, 200);
    EXPECT_EQ(calls[1].transparent, 1);
    struct Line {
        int x, y;
        uint32_t colour;
        const char* text;
    } lines[] = {
        {240, 200, red, "New Game"},
        {240, 230, white, "Countinue 1面から"},
        {240, 300, red, "HiScore 1500点"},
    };
    // The texts follow the two images, hence the offset of 2 into the record.
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(lines[i].text);
        EXPECT_EQ(calls[2 + i].op, FakeOp::Text);
        EXPECT_EQ(calls[2 + i].x, lines[i].x);
        EXPECT_EQ(calls[2 + i].y, lines[i].y);
        EXPECT_EQ(calls[2 + i].colour, lines[i].colour);
        EXPECT_EQ(calls[2 + i].text, lines[i].text);
    }
}

// A saved stage of 2 or more puts the arrow on the continue line; 1 or less leaves it on New Game.
// The stage shown is capped at 20, so 25 reads as 20, but it has no lower limit: -4 is shown as it
// is. Stage 1 stands in for 0 only when there is no save, which is why "1500" alone still shows
// stage 0.
TEST_F(TitleTest, SaveFileAtProgramStartDecidesArrowAndLines) {
    struct Case {
        const char* save; // nullptr: no save file
        int cursor;
        const char* continue_line;
        const char* hi_line;
    } cases[] = {
        {nullptr, 0, "Countinue 1面から", "HiScore 0点"}, // nothing to continue: stage 1
        {"0,0", 0, "Countinue 0面から", "HiScore 0点"},
        {"1500,25", 1, "Countinue 20面から", "HiScore 1500点"},
        {"1500", 0, "Countinue 0面から", "HiScore 1500点"},
        {"10,1", 0, "Countinue 1面から", "HiScore 10点"},
        {"10,2", 1, "Countinue 2面から", "HiScore 10点"},
        {"10,20", 1, "Countinue 20面から", "HiScore 10点"},
        {"10,-4", 0, "Countinue -4面から", "HiScore 10点"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save ? c.save : "no file");
        program_start();
        // The null row writes nothing, so it needs the folder to hold no save.
        folder.remove("date/save.dat");
        if (c.save) folder.write("date/save.dat", c.save);
        frame(0);
        EXPECT_EQ(game.title_cursor, c.cursor);
        EXPECT_EQ(game.title_started, 1);
        EXPECT_EQ(text_at(230).text, c.continue_line);
        EXPECT_EQ(text_at(300).text, c.hi_line);
        EXPECT_EQ(text_at(200).colour, c.cursor == 0 ? red : white);
        EXPECT_EQ(text_at(230).colour, c.cursor == 1 ? red : white);
        // Comparing the whole list also proves that the arrow is drawn once.
        EXPECT_EQ(arrows(), std::vector<int>{c.cursor == 0 ? 200 : 230});
    }
}

TEST_F(TitleTest, TheSaveIsReadEveryFrameButTheArrowRuleOnlyOnTheFirst) {
    folder.write("date/save.dat", "10,1");
    frame(0);
    EXPECT_EQ(game.title_cursor, 0);
    // Stage 9 would move the arrow to continue if the rule ran again; only the numbers and the
    // text may follow the new save.
    folder.write("date/save.dat", "30,9");
    frame(0);
    EXPECT_EQ(game.hi_score, 30);
    EXPECT_EQ(game.continue_stage, 9);
    EXPECT_EQ(game.title_cursor, 0); // the first-frame rule has run already
    EXPECT_EQ(text_at(230).text, "Countinue 9面から");
}

// The first-frame rule can move the arrow to the continue line but does not move it back, so a
// cursor of 1 outlives a saved stage of 1.
TEST_F(TitleTest, WithAStageOfOneOrLessTheArrowKeepsTheLastGamesLine) {
    folder.write("date/save.dat", "10,1");
    game.title_cursor = 1; // chosen when the last game started
    frame(0);
    EXPECT_EQ(game.title_cursor, 1);
}

// The rows follow from the order of work in a frame. The New Game line comes first: with the
// cursor on 0 it draws the arrow at 200 and lets down move the cursor to 1. The continue line then
// looks at the new cursor, draws at 230 and lets up move it back to 0. So down and up together
// from 0 draw both arrows and end on 0, with the colours of the continue line.
TEST_F(TitleTest, ArrowKeys) {
    struct Case {
        const char* name;
        int cursor_before;
        int32_t pad;
        int cursor_after;
        std::vector<int> arrows;
        bool continue_red;
    } cases[] = {
        {"nothing held on New Game", 0, 0, 0, {200}, false},
        {"nothing held on continue", 1, 0, 1, {230}, true},
        {"down moves and draws both arrows", 0, PAD_DOWN, 1, {200, 230}, true},
        {"down on continue stays", 1, PAD_DOWN, 1, {230}, true},
        {"up on continue moves, colours stay", 1, PAD_UP, 0, {230}, true},
        {"up on New Game stays", 0, PAD_UP, 0, {200}, false},
        {"down and up together from New Game", 0, PAD_DOWN | PAD_UP, 0, {200, 230}, true},
        {"down and up together from continue", 1, PAD_DOWN | PAD_UP, 0, {230}, true},
        {"left, right and X do nothing", 0, PAD_LEFT | PAD_RIGHT | PAD_X, 0, {200}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program_start();
        // Marks the first frame as past, so the cursor set for the row is not touched by the save
        // rule.
        game.title_started = 1;
        game.title_delay = 1000; // no confirm in these frames
        game.title_cursor = c.cursor_before;
        frame(c.pad);
        EXPECT_EQ(game.title_cursor, c.cursor_after);
        EXPECT_EQ(arrows(), c.arrows);
        EXPECT_EQ(game.continue_colour, c.continue_red ? red : white);
        EXPECT_EQ(game.new_game_colour, c.continue_red ? white : red);
        EXPECT_EQ(text_at(230).colour, game.continue_colour);
        EXPECT_EQ(text_at(200).colour, game.new_game_colour);
        EXPECT_EQ(game.phase, Title);
    }
}

TEST_F(TitleTest, DownAndUpHeldTogetherThenZStartsANewGame) {
    folder.write("date/save.dat", "10,5");
    frame(PAD_DOWN | PAD_UP); // the first-frame rule puts the arrow on continue
    EXPECT_EQ(game.title_cursor, 0);
    // In this frame the cursor goes from 0 to 1 and back to 0 before the confirm is looked at. A
    // confirm taken while it stood on 1 would start stage 5.
    frame(PAD_DOWN | PAD_UP | PAD_CONFIRM);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.stage, 1);
}

// Frame i leaves the delay at 50 - i. The 50th frame brings it to 0 and still refuses the confirm;
// the next one, which begins at 0, takes it.
TEST_F(TitleTest, ConfirmWaitsForTheDelayButTheArrowDoesNot) {
    game.title_started = 1;
    game.title_delay = 50; // as left by a game over
    for (int i = 1; i <= 50; i++) {
        frame(i == 1 ? (PAD_DOWN | PAD_CONFIRM) : PAD_CONFIRM);
        if (i == 1) {
            EXPECT_EQ(game.title_cursor, 1); // moved at once
        }
        // An assert rather than an expect, so one wrong frame ends the test instead of failing
        // again in all that follow.
        ASSERT_EQ(game.phase, Title) << "frame " << i;
        ASSERT_EQ(game.title_delay, 50 - i);
    }
    frame(PAD_CONFIRM); // the 51st frame
    EXPECT_EQ(game.phase, Ready);
}

TEST_F(TitleTest, DelayKeepsCountingBelowZeroWithoutOverflow) {
    game.title_started = 1;
    for (int i = 0; i < 3; i++) frame(0);
    EXPECT_EQ(game.title_delay, -3);
    // One less than this is signed overflow, which C++ leaves undefined, so the count has to stop
    // here.
    game.title_delay = INT32_MIN;
    frame(0);
    EXPECT_EQ(game.title_delay, INT32_MIN);
    frame(PAD_CONFIRM); // the confirm is still taken
    EXPECT_EQ(game.phase, Ready);
}

TEST_F(TitleTest, ZFromTheFirstFrameStartsANewGame) {
    folder.write("date/stages/brocks1.txt", "17");
    game.score = 900;
    // The value a lost game ends with; the new game must not start from it.
    game.lives = -1;
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    // Cleared so that the next visit to the title applies the first-frame rule again.
    EXPECT_EQ(game.title_started, 0);
    EXPECT_EQ(game.board[0][0].kind, Wall); // stage 1 set up
    auto music = fake.of(FakeOp::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].text, "date\\snow4.mid");
    // The menu is still drawn in the frame that starts the game.
    EXPECT_EQ(text_at(200).text, "New Game");
}

TEST_F(TitleTest, ContinueResetsTheGameAndTakesTheSavedStage) {
    folder.write("date/save.dat", "1500,7");
    folder.write("date/stages/brocks1.txt", "17");
    folder.write("date/stages/brocks7.txt", "5");
    game.score = 900;
    // No down key is needed: the saved stage 7 puts the arrow on continue in this same frame,
    // before the confirm is taken.
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.stage, 7);
    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.title_started, 0);
    EXPECT_EQ(game.hi_score, 1500);
    // The reset set up stage 1; stage 7 waits for the ready screen's confirm.
    EXPECT_EQ(game.board[0][0].kind, Wall);
    EXPECT_EQ(fake.of(FakeOp::PlayMusic).size(), 1u);
}

// Without a save, continuing starts stage 1 with every life, as a new game
// does; continuing "stage 0" would start an empty board and lose a life.
// Progress made since the program started stays offered when the save
// cannot be read back (a folder where saves fail).
TEST_F(TitleTest, WithoutASaveContinueStartsStageOne) {
    folder.write("date/stages/brocks1.txt", "17");
    // Without a save the arrow starts on New Game, so it has to be moved down before the confirm
    // can mean continue.
    frame(PAD_DOWN);
    EXPECT_EQ(text_at(230).text, "Countinue 1面から");
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.lives, 3);
    EXPECT_FALSE(folder.exists("date/save.dat")); // the title never writes

    program_start();
    game.continue_stage = 6; // reached in this run; the save was never written
    frame(0);
    EXPECT_EQ(text_at(230).text, "Countinue 6面から");
    EXPECT_EQ(game.title_cursor, 1);
}

TEST_F(TitleTest, ContinueUsesTheLimitedStage) {
    folder.write("date/save.dat", "1500,25");
    frame(PAD_CONFIRM);
    // The limit applies to the stage in memory, and the file keeps its 25.
    EXPECT_EQ(game.stage, 20);
    EXPECT_EQ(folder.read("date/save.dat"), "1500,25"); // the title never writes
}

TEST_F(TitleTest, NoConfirmNoStart) {
    folder.write("date/save.dat", "1500,7");
    // The pads follow one another in a single visit, so the confirm is refused with the arrow on
    // either line: it begins on continue and PAD_UP moves it to New Game.
    for (int32_t pad : {0, PAD_DOWN, PAD_UP, PAD_RETRY, PAD_LEFT | PAD_RIGHT | PAD_X}) {
        frame(pad);
        EXPECT_EQ(game.phase, Title);
        // A start plays music and loads the player's image, so neither call may appear.
        EXPECT_TRUE(fake.of(FakeOp::PlayMusic).empty());
        EXPECT_TRUE(fake.of(FakeOp::LoadImage).empty());
    }
}

TEST_F(TitleTest, ResetNewGameSetsTheGameAndLeavesTheCarryOvers) {
    folder.write("date/stages/brocks1.txt", "0 0 6"); // one enemy at column 0, row 2
    // Every slot gets values a fresh one would not have. That separates a slot merely freed, which
    // keeps its x of 33, from one wiped whole.
    for (Actor& e : game.enemies) {
        e.alive = 1;
        e.kind = 2;
        e.x = 33.0f;
    }
    for (Particle& p : game.particles) {
        p.life = 9;
        p.x = 12.0f;
    }
    game.stage = 14;
    game.dead = 1;
    game.block_stock = 0;
    game.hi_score = 4000;
    game.continue_stage = 9;
    // The values from here to glow_angle are not zero, so a reset that cleared them would be
    // noticed.
    game.keys = 2;
    game.pickaxes = 3;
    game.second_timer = 77;
    game.miss_timer = 5;
    game.glow_angle = 30.0f;
    game.player = Actor{};
    game.player.x = 120.0f;
    game.player.y = 300.0f;
    game.player.vy = -3.0f;
    game.player.vx = -1.0f;
    game.player.ceiling = 1;
    game.player.saved_vx = -1.0f;
    game.player.flip_charge = 20;
    game.player.grounded = 1;

    reset_new_game();

    EXPECT_EQ(game.lives, 3);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.stage, 1);
    EXPECT_EQ(game.block_stock, 3);
    EXPECT_EQ(game.dead, 0);
    const Actor& p = game.player;
    EXPECT_EQ(p.ceiling, 0);
    EXPECT_EQ(p.x, 0.0f); // no Start cell in stage 1: the reset's position stands
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.vy, 0.0f);
    // The walking direction is set to the right while saved_vx below keeps its -1, so the two
    // fields are independent in the reset.
    EXPECT_EQ(p.vx, 1.0f);
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 20);
    EXPECT_EQ(p.hit_width, 20);
    EXPECT_EQ(p.hit_height, 20);
    EXPECT_EQ(p.kind, 99);
    EXPECT_EQ(p.image, fake.image_handles["date\\char.png"]);
    // Carried over.
    EXPECT_EQ(p.saved_vx, -1.0f);
    EXPECT_EQ(p.flip_charge, 20);
    EXPECT_EQ(p.grounded, 1);
    EXPECT_EQ(game.hi_score, 4000);
    EXPECT_EQ(game.continue_stage, 9);
    EXPECT_EQ(game.keys, 2);
    EXPECT_EQ(game.pickaxes, 3);
    EXPECT_EQ(game.second_timer, 77);
    EXPECT_EQ(game.miss_timer, 5);
    EXPECT_EQ(game.glow_angle, 30.0f);
    // Slots freed before stage 1 spawned into slot 0; freed slots keep the rest.
    EXPECT_EQ(game.enemies[0].alive, 1);
    EXPECT_EQ(game.enemies[0].kind, 1);
    // Row 2 times the cell size of 20.
    EXPECT_EQ(game.enemies[0].y, 40.0f);
    // Starts at 1 because the stage's one enemy has taken slot 0.
    for (int i = 1; i < ENEMY_COUNT; i++) {
        ASSERT_EQ(game.enemies[i].alive, 0);
        ASSERT_EQ(game.enemies[i].kind, 0);
        ASSERT_EQ(game.enemies[i].x, 33.0f);
    }
    for (const Particle& q : game.particles) {
        ASSERT_EQ(q.life, 0);
        ASSERT_EQ(q.x, 12.0f);
    }
}

TEST_F(TitleTest, ThePlayerImageIsLoadedAtEveryNewGameAndTheStartCellPlacesThePlayer) {
    folder.write("date/stages/brocks1.txt", "0 0 0 4");
    reset_new_game();
    reset_new_game();
    // Two resets give two loads: the handle from the first is not reused.
    EXPECT_EQ(fake.image_loads["date\\char.png"], 2);
    EXPECT_EQ(game.player.x, 0.0f);
    // Code 4, the Start cell, is fourth in column 0, so its row is 3 and y is 3 * 20 = 60.
    EXPECT_EQ(game.player.y, 60.0f);
}
