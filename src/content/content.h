// Start-up assets and stage files.
#pragma once

// --- assets.cpp ---
void load_assets(); // every start-up image and sound, in the fixed order

// --- stage.cpp ---
void load_stage(); // sets up the board for game.stage
