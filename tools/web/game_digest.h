// A digest of the whole game record, field by field (never the padding
// between fields, which nothing promises to keep equal), so that two builds
// of the game can be compared frame by frame.
#pragma once

#include "core/game_state.h"

#include <cstdint>

uint64_t game_digest(const GameState& state);
