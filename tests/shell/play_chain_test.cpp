// Screen chains that start in a play step: a fall, the goal.
#include "game_fixture.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Starts directly in play on stage 3, runs one frame through run_frame() and checks the state it
// leaves along with what it drew, because a single frame can pass through several screens. Each
// test sets up game first, then calls frame(), then reads game and fake.
constexpr int32_t GAME_OVER_IMAGE = 62;

class PlayChainTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        game.img_game_over = GAME_OVER_IMAGE;
        game.phase = Play;
        game.stage = 3;
        Actor& p = game.player;
        p.kind = PLAYER_KIND;
        p.vx = 1.0f;
        p.width = p.height = p.hit_width = p.hit_height = 20;
    }
    // Dropping the earlier recorded calls first means shown() and fake.of() see this frame's
    // drawing alone.
    void frame(int32_t pad) {
        fake.calls.clear();
        fake.pad = pad;
        run_frame();
    }
};

// Matches a whole drawn string, not a part of one.
bool shown(const std::string& text) {
    auto texts = fake.texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

} // namespace

// At y 385 the 20-pixel player's bottom edge is at 405, past the 400-pixel board. The fall takes
// lives from 0 to -1, which ends the game.
TEST_F(PlayChainTest, ALastLifeLostByAFallGoesToGameOverWithoutTheReadyScreen) {
    game.lives = 0;
    game.player.y = 385.0f; // bottom edge already below the board
    game.score = 70;
    frame(0);
    EXPECT_EQ(game.lives, -1);
    EXPECT_EQ(game.phase, GameOver);
    EXPECT_TRUE(shown("Score 70点(Hi 70点)"));
    EXPECT_FALSE(shown("push zkey"));
    EXPECT_FALSE(shown("・Stage3"));
}

TEST_F(PlayChainTest, AFallWithLivesLeftShowsTheReadyScreenInTheSameFrame) {
    game.lives = 1;
    game.player.y = 385.0f;
    frame(0);
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.phase, Ready);
    EXPECT_TRUE(shown("・Stage3"));
    EXPECT_TRUE(shown("push zkey"));
    auto draws = fake.of(FakeOp::DrawImage);
    EXPECT_TRUE(std::none_of(draws.begin(), draws.end(),
                             [](const FakeCall& c) { return c.handle == GAME_OVER_IMAGE; }));
}

// The 37 time units pay 10 each, so 500 + 370 = 870. The stage file's 4 is its 20th number: column
// 0, row 19, hence y 19 * 20 = 380.
TEST_F(PlayChainTest, HoldingZAtTheGoalClearsSavesAndSetsUpTheNextStageInOneFrame) {
    folder.write("date/stages/brocks4.txt", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 4");
    game.lives = 2;
    game.time_left = 37;
    game.score = 500;
    game.board[5][5].kind = Goal;
    game.board[5][6] = Cell{Wall, 1};
    game.player.x = 100.0f; // centre (110, 110): the goal cell
    game.player.y = 100.0f;
    frame(PAD_CONFIRM);
    EXPECT_EQ(game.stage, 4);
    EXPECT_EQ(game.score, 870);
    EXPECT_TRUE(shown("500点+タイムボーナス370点"));
    EXPECT_EQ(folder.read("date/save.dat"), "0,4");
    EXPECT_EQ(game.phase, Play);
    EXPECT_EQ(game.clear_bonus_pending, 1);
    EXPECT_EQ(game.player.y, 380.0f); // stage 4's start cell
}
