// The game's two values of pi: the one its degrees are turned into radians
// with, and the half turn its images are drawn upside down with.
#pragma once

#include <numbers>

constexpr double PI_APPROX = 3.1415926535;       // degrees * PI_APPROX / 180 gives radians
constexpr double HALF_TURN = 3.1415927410125732; // pi as the nearest 32-bit float
static_assert(HALF_TURN == static_cast<float>(std::numbers::pi));
