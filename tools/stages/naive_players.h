// The naive players beyond the probe's random clicker and its four
// single-minded players: a random clicker for each kind of cell in turn, and
// the single-minded players paired with random flips and with random stop and
// go. None of them knows the stage; from stage 5 on none may clear one, and a
// teaching stage may fall only to players whose clicks carry its lesson.
#pragma once

#include "stage_play.h"

#include <cstdint>
#include <functional>
#include <vector>

// splitmix64: small, fast, and the same numbers on every machine.
struct Random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int between(int low, int high) { // inclusive
        return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
    }
};

// Every attempt's numbers come from the stage, the player and the attempt's index.
Random seeded(int stage, int player, int attempt);

// The rhythm of every random left clicker: a click every 15 to 60 frames,
// held 2 to 6 frames.
constexpr int CLICK_GAP_MIN = 15, CLICK_GAP_MAX = 60;
constexpr int CLICK_HOLD_MIN = 2, CLICK_HOLD_MAX = 6;

// What a player's clicks do, as the lessons of the teaching stages.
enum Lesson : int {
    BreakLesson = 1,  // a click breaks a brick
    PlaceLesson = 2,  // a click places or takes back a block
    FlipLesson = 4,   // the right button turns gravity
    StopGoLesson = 8, // a click on the walker stops it or sets it going
    MoveLesson = 16,  // a movable block selected and moved
};

// The lesson stage `stage` teaches, 0 when it teaches none alone.
int lesson_taught(int stage);

enum FamilyPlayer {
    ClickBricks,
    ClickHardBricks,
    ClickMovables,
    ClickPlaced,
    ClickEmpty,
    ClickWalker,
    BreakerFlips,
    FillerFlips,
    FlipsWalker,
    HeldWalker,
    BreakerWalker,
    FillerWalker,
    FAMILY_COUNT
};
extern const char* const FAMILY_NAMES[FAMILY_COUNT];
constexpr int FAMILY_ATTEMPTS = 100;
constexpr int FAMILY_SEED_BASE = 16; // seeds apart from the probe's own players

// The lessons a family player's clicks may carry.
int family_lessons(int player);

// The probe's single-minded players, to be paired.
struct SingleMinded {
    std::function<InputDriver(Random&)> flips;
    std::function<InputDriver()> held, breaker, filler;
};

InputDriver family_player(int player, Random& rng, const SingleMinded& singles);

// The lessons a solution's inputs carry on the stage's starting board.
int solution_lessons(const StageSource& s, const std::vector<StageInput>& inputs);
