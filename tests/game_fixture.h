// The start every test over the game record shares: the record as at program
// start and a clean platform double.
#pragma once

#include "fake_platform.h"
#include "core/game_state.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

inline void fresh_game() {
    game_state_init();
    fake_reset();
}

// Also runs each test in its own empty working directory, so that saves and
// stage files stay away from the repository's date/.
class GameTest : public ::testing::Test {
  protected:
    FakeFiles folder;
    void SetUp() override { fresh_game(); }
};
