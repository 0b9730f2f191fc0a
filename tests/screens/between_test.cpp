/*
 * Runs ready_screen() and game_over_screen() one frame at a time and checks what they draw, how
 * they change game, and what reaches date/save.dat. The fixture's frame helpers clear the recorded
 * calls and set the pad first, so lines() and life_icons_x() see just the latest frame, while game
 * and the folder carry over. With cleared set, ready_screen() also adds the time bonus and moves
 * to the next stage, once, guarded by clear_bonus_pending. Confirm saves, raises that flag again
 * and moves on to Play, or to GameOver after the last stage.
 */
#include "game_fixture.h"
#include "platform/platform.h"
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Made during static initialisation, before any SetUp() has run, so platform_make_colour() must
// work without the fixture's preparation.
const uint32_t teal = platform_make_colour(0, 150, 150);
const uint32_t red = platform_make_colour(255, 0, 0);
constexpr int32_t LIFE_IMAGE = 51;
constexpr int32_t GAME_OVER_IMAGE = 52;

// Each test starts on the ready screen of stage 3 with two lives. The base SetUp() runs first, so
// these values are laid over its state. Tests change single fields before calling a frame helper.
class BetweenTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        game.img_life = LIFE_IMAGE;
        game.img_game_over = GAME_OVER_IMAGE;
        game.phase = Ready;
        game.stage = 3;
        game.lives = 2;
    }
    void ready_frame(int cleared, int32_t pad) {
        fake.calls.clear();
        game.pad = pad;
        ready_screen(cleared);
    }
    void game_over_frame(int32_t pad) {
        fake.calls.clear();
        game.pad = pad;
        game_over_screen();
    }
};

struct Line {
    int x, y;
    uint32_t colour;
    std::string text;
    // Lets a test compare whole lists of lines at once; the << operator below makes a mismatch
    // readable in the test output.
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& l) {
    return out << "(" << l.x << "," << l.y << "," << l.colour << ") " << l.text;
}

std::vector<Line> lines() {
    std::vector<Line> out;
    for (const auto& c : fake.of(FakeOp::Text)) out.push_back({c.x, c.y, c.colour, c.text});
    return out;
}

// Checks the image, row and transparency of every picture in the frame while collecting x. It
// therefore suits ready_screen() frames only: the game over picture would fail these checks.
std::vector<int> life_icons_x() {
    std::vector<int> xs;
    for (const auto& c : fake.of(FakeOp::DrawImage)) {
        EXPECT_EQ(c.handle, LIFE_IMAGE);
        EXPECT_EQ(c.y, 120);
        EXPECT_EQ(c.transparent, 1);
        xs.push_back(c.x);
    }
    return xs;
}

} // namespace

TEST_F(BetweenTest, ReadyScreenShowsStageLivesAndScore) {
    game.score = 1234;
    ready_frame(0, 0);
    std::vector<Line> expected = {
        {200, 90, teal, "・Stage3"},
        {200, 160, teal, "1234点"},
        {200, 220, teal, "push zkey"},
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(life_icons_x(), (std::vector<int>{200, 230}));
    // The stage line comes before the icons, the icons before the score.
    ASSERT_GE(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[0].op, FakeOp::Text);
    EXPECT_EQ(fake.calls[1].op, FakeOp::DrawImage);
    // With two lives, calls 1 and 2 are the icons, which puts the score text at index 3.
    EXPECT_EQ(fake.calls[3].op, FakeOp::Text);
}

TEST_F(BetweenTest, OneLifeIconPerLifeLeft) {
    struct Case {
        int lives;
        std::vector<int> xs;
    } cases[] = {{0, {}}, {-1, {}}, {1, {200}}, {4, {200, 230, 260, 290}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lives);
        game.lives = c.lives;
        ready_frame(0, 0);
        EXPECT_EQ(life_icons_x(), c.xs);
    }
}

TEST_F(BetweenTest, EveryReadyAndClearFrameResetsTheAttempt) {
    for (int cleared : {0, 1}) {
        SCOPED_TRACE(cleared);
        // Every field below gets a value that differs from the reset one, so a reset that is left
        // out shows up. The fields that must survive are set to recognisable values for the same
        // reason.
        for (Actor& e : game.enemies) {
            e.alive = 1;
            e.kind = 3;
            e.x = 44.0f;
        }
        game.blue_red_state = 1;
        game.green_yellow_state = 1;
        game.dead = 1;
        game.keys = 2;
        game.pickaxes = 5;
        game.block_stock = 0;
        game.player.vy = -2.0f;
        game.player.ceiling = 1;
        game.player.vx = -1.0f;
        game.player.saved_vx = -1.0f;
        game.player.flip_charge = 17;
        game.player.grounded = 1;
        game.player.x = 80.0f;
        game.particles[5].life = 30;
        // No button is pressed, so the resets come from the frame itself and not from setting up a
        // stage.
        ready_frame(cleared, 0);
        for (const Actor& e : game.enemies) {
            // ASSERT stops at the first wrong slot instead of reporting each enemy in turn.
            ASSERT_EQ(e.alive, 0);
            ASSERT_EQ(e.kind, 0);
            ASSERT_EQ(e.x, 44.0f); // a freed slot keeps its other fields
        }
        EXPECT_EQ(game.blue_red_state, 0);
        EXPECT_EQ(game.green_yellow_state, 0);
        EXPECT_EQ(game.dead, 0);
        EXPECT_EQ(game.keys, 0);
        EXPECT_EQ(game.pickaxes, 0);
        EXPECT_EQ(game.block_stock, 3);
        EXPECT_EQ(game.player.vy, 0.0f);
        EXPECT_EQ(game.player.ceiling, 0);
        // The next attempt keeps how the player ended the last one.
        EXPECT_EQ(game.player.vx, -1.0f);
        EXPECT_EQ(game.player.saved_vx, -1.0f);
        EXPECT_EQ(game.player.flip_charge, 17);
        EXPECT_EQ(game.player.grounded, 1);
        EXPECT_EQ(game.player.x, 80.0f);
        EXPECT_EQ(game.particles[5].life, 30);
        EXPECT_EQ(game.phase, Ready); // nothing times out
    }
}

TEST_F(BetweenTest, ClearScreenAddsTheBonusOnceAndShowsTheNextStage) {
    game.phase = Clear;
    game.stage = 3;
    game.time_left = 37;
    game.score = 500;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        ready_frame(1, 0);
        EXPECT_EQ(game.stage, 4);
        // The bonus is 10 points per unit of time left: 37 * 10 = 370, and 500 + 370 = 870. The
        // first frame clears the pending flag, so the later ones add nothing, yet the text still
        // shows 500 as the score before the bonus.
        EXPECT_EQ(game.score, 870);
        EXPECT_EQ(game.clear_bonus_pending, 0);
        std::vector<Line> expected = {
            {200, 90, teal, "・Stage4"},
            {200, 160, teal, "500点+タイムボーナス370点"},
            {200, 190, teal, "ステージクリア！！"},
            {200, 220, teal, "push zkey"},
        };
        EXPECT_EQ(lines(), expected);
    }
    // The old save names stage 1, so reading back "2000,4" shows that confirm replaced it with the
    // stage already advanced to.
    folder.write("date/save.dat", "2000,1");
    game.hi_score = 2000;
    ready_frame(1, PAD_CONFIRM);
    EXPECT_EQ(game.continue_stage, 4);
    EXPECT_EQ(folder.read("date/save.dat"), "2000,4");
    EXPECT_EQ(game.phase, Play);
    // Raised again for the next clear. This frame found it at 0, so the score stays at 870.
    EXPECT_EQ(game.clear_bonus_pending, 1);
    EXPECT_EQ(game.score, 870);
}

TEST_F(BetweenTest, ClearWithNoTimeLeftStillAdvances) {
    game.stage = 8;
    game.time_left = 0;
    game.score = 300;
    ready_frame(1, 0);
    // The step to the next stage depends on the pending flag and not on the size of the bonus, so
    // 0 * 10 points still advances.
    EXPECT_EQ(game.stage, 9);
    EXPECT_EQ(game.score, 300);
    EXPECT_EQ(lines()[1].text, "300点+タイムボーナス0点");
}

TEST_F(BetweenTest, ReadyScreenNeverAddsTheBonus) {
    game.time_left = 37;
    game.score = 500;
    ready_frame(0, 0);
    EXPECT_EQ(game.stage, 3);
    EXPECT_EQ(game.score, 500);
    // Still pending, so the bonus is there for the clear screen to add later.
    EXPECT_EQ(game.clear_bonus_pending, 1);
}

TEST_F(BetweenTest, ConfirmSavesAndSetsUpTheStage) {
    // The player.y of 80 expected below matches index 4 in this list times the cell height of 20.
    folder.write("date/stages/brocks3.txt", "0 0 0 0 4 6 23");
    game.hi_score = 700;
    game.continue_stage = 1;
    // Starts at 0 so that the 1 expected after confirm must have been set by it.
    game.clear_bonus_pending = 0;
    game.time_left = 12;
    ready_frame(0, PAD_CONFIRM);
    EXPECT_EQ(game.continue_stage, 3);
    EXPECT_EQ(folder.read("date/save.dat"), "700,3");
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(game.clear_bonus_pending, 1);
    // Stage 3 is set up after the frame's resets: its enemy and switch stay.
    EXPECT_EQ(game.time_left, 50);
    EXPECT_EQ(game.player.y, 80.0f);
    EXPECT_EQ(game.enemies[0].alive, 1);
    // The frame's own reset puts this to 0, so a 1 can only survive if the stage is set up
    // afterwards. The living enemy above shows the same.
    EXPECT_EQ(game.blue_red_state, 1);
}

TEST_F(BetweenTest, WithoutConfirmNothingIsSavedOrLoaded) {
    // If the stage were loaded without confirm, this code would fill board[0][0], which is
    // expected to stay Empty.
    folder.write("date/stages/brocks3.txt", "17");
    for (int cleared : {0, 1}) {
        ready_frame(cleared, PAD_DOWN | PAD_UP | PAD_RETRY | PAD_X);
        EXPECT_FALSE(folder.exists("date/save.dat"));
        EXPECT_EQ(game.board[0][0].kind, Empty);
        EXPECT_EQ(game.phase, Ready);
    }
}

TEST_F(BetweenTest, ConfirmAfterTheLastStageEndsTheGame) {
    game.phase = Clear;
    game.stage = 20;
    game.hi_score = 100;
    // One frame does both steps: the stage goes from 20 to 21 and is shown, then confirm finds no
    // stage left to play and ends the game. The save still gets 21.
    ready_frame(1, PAD_CONFIRM);
    EXPECT_EQ(game.stage, 21);
    EXPECT_EQ(lines()[0].text, "・Stage21");
    EXPECT_EQ(game.phase, GameOver);
    EXPECT_EQ(folder.read("date/save.dat"), "100,21");
}

TEST_F(BetweenTest, GameOverShowsScoreAndBestAndSavesOnConfirm) {
    struct Case {
        int score, hi_before, hi_after;
    } cases[] = {{900, 1200, 1200}, {1500, 1200, 1500}, {1200, 1200, 1200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // The previous case ended with a save, which would break the check that the first frame
        // writes none.
        folder.remove("date/save.dat");
        game.phase = GameOver;
        game.score = c.score;
        game.hi_score = c.hi_before;
        game.stage = 6;
        game.continue_stage = 2;
        // A value the screen would not produce itself, so the first frame can be shown to leave it
        // alone and confirm to set it to 50.
        game.title_delay = -40;
        game_over_frame(0);
        EXPECT_EQ(game.hi_score, c.hi_after); // from the first frame on
        // Updated in memory on the first frame, like the best score, while the file has to wait
        // for confirm.
        EXPECT_EQ(game.continue_stage, 6);
        ASSERT_EQ(fake.calls.size(), 2u);
        EXPECT_EQ(fake.calls[0].op, FakeOp::DrawImage);
        EXPECT_EQ(fake.calls[0].handle, GAME_OVER_IMAGE);
        EXPECT_EQ(fake.calls[0].x, 0);
        EXPECT_EQ(fake.calls[0].y, 0);
        EXPECT_EQ(fake.calls[0].transparent, 0);
        std::vector<Line> expected = {
            {180, 230, red,
             "Score " + std::to_string(c.score) + "点(Hi " + std::to_string(c.hi_after) + "点)"}};
        EXPECT_EQ(lines(), expected);
        EXPECT_FALSE(folder.exists("date/save.dat")); // only the confirm saves
        EXPECT_EQ(game.phase, GameOver);
        EXPECT_EQ(game.title_delay, -40);

        game_over_frame(PAD_CONFIRM);
        EXPECT_EQ(folder.read("date/save.dat"), std::to_string(c.hi_after) + ",6");
        EXPECT_EQ(game.title_delay, 50);
        EXPECT_EQ(game.phase, Title);
    }
}
