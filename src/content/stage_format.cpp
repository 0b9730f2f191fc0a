/*
 * Holds the table that ties each cell kind to its source character, code and name, and builds or
 * reads the names of stage files and sources. The three look-ups search this table from the top.
 * The stage file text is written here in the same column order that the game reads.
 */
#include "content/stage_format.h"

#include <charconv>
#include <cstdio>

namespace {

// Floor spawns are 1 2 3 and ceiling spawns 7 8 9: the row above on a keypad.
// Solid colour blocks are capitals, their passable ghosts lower case.
// Each kind is named once, as the game spells it: its code and its name
// both come from that.
#define KIND(kind) kind, #kind
// Look-ups return the first match, so each symbol and each code must appear only once. A new cell
// kind needs a row here to be found by any of them.
const std::vector<LegendEntry> legend = {
    {'.', KIND(Empty)},
    {'#', KIND(Brick)},
    {'%', KIND(HardBrick)},
    {'^', KIND(Spike)},
    {'S', KIND(Start)},
    {'@', KIND(Goal)},
    {'1', KIND(Enemy1Spawn)},
    {'2', KIND(Enemy2Spawn)},
    {'k', KIND(Key)},
    {'D', KIND(Door)},
    {'$', KIND(Jewel)},
    {'T', KIND(Spring)},
    {'P', KIND(Pickaxe)},
    {'7', KIND(Enemy1CeilingSpawn)},
    {'8', KIND(Enemy2CeilingSpawn)},
    {'w', KIND(WarpIn)},
    {'W', KIND(WarpOut)},
    {'X', KIND(Wall)},
    {'~', KIND(NoFlipZone)},
    {'M', KIND(MovableBlock)},
    {'3', KIND(Enemy3Spawn)},
    {'9', KIND(Enemy3CeilingSpawn)},
    {'o', KIND(BlueRedSwitchA)},
    {'O', KIND(BlueRedSwitchB)},
    {'b', KIND(BlueGhost)},
    {'r', KIND(RedGhost)},
    {'q', KIND(GreenYellowSwitchA)},
    {'Q', KIND(GreenYellowSwitchB)},
    {'g', KIND(GreenGhost)},
    {'y', KIND(YellowGhost)},
    {'*', KIND(Rotator)},
    {'+', KIND(PlacedBlock)},
    {'m', KIND(MoveTarget)},
    {'B', KIND(BlueBlock)},
    {'R', KIND(RedBlock)},
    {'G', KIND(GreenBlock)},
    {'Y', KIND(YellowBlock)},
};
#undef KIND

// brocks7.txt and stage07.txt: a start, the number, one ending.
const std::string FILE_NAME_START = "brocks";
const std::string SOURCE_NAME_START = "stage";
const std::string NAME_ENDING = ".txt";

// The number in `name` when it is `start`, decimal digits and the ending;
// else 0.
int number_after(const std::string& name, const std::string& start) {
    if (name.compare(0, start.size(), start) != 0) return 0;
    const char* digits = name.data() + start.size();
    const char* end = name.data() + name.size();
    int number = 0;
    auto [after, error] = std::from_chars(digits, end, number);
    // from_chars would take a minus sign and read "brocks-7.txt" as -7, so a sign is refused. A
    // number too big for an int sets the error and gives 0 as well.
    if (error != std::errc{} || *digits == '+' || *digits == '-') return 0;
    // What follows the digits must be exactly the ending: "stage07.txt" gives 7, "stage7b.txt"
    // gives 0.
    return std::string(after, end) == NAME_ENDING ? number : 0;
}

} // namespace

const std::vector<LegendEntry>& stage_legend() {
    return legend;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const LegendEntry* legend_by_symbol(char symbol) {
    for (const auto& e : legend)
        if (e.symbol == symbol) return &e;
    return nullptr;
}

const LegendEntry* legend_by_code(int32_t code) {
    for (const auto& e : legend)
        if (e.code == code) return &e;
    return nullptr;
}

const LegendEntry* legend_by_name(const std::string& name) {
    for (const auto& e : legend)
        if (name == e.name) return &e;
    return nullptr;
}

std::string stage_file_name(int number) {
    return FILE_NAME_START + std::to_string(number) + NAME_ENDING;
}

std::string stage_source_name(int number) {
    char digits[16];
    // Pads to at least two digits: 7 gives "07", 12 stays "12" and 100 stays "100".
    std::snprintf(digits, sizeof digits, "%02d", number);
    return SOURCE_NAME_START + digits + NAME_ENDING;
}

bool has_source_name_start(const std::string& name) {
    return name.compare(0, SOURCE_NAME_START.size(), SOURCE_NAME_START) == 0;
}

int stage_number_of_name(const std::string& name) {
    int number = number_after(name, FILE_NAME_START);
    // 0 means no match, so only then is the source form tried.
    return number ? number : number_after(name, SOURCE_NAME_START);
}

// The outer loop is the column: cell (2, 5) is the sixth number on the third line. Swapping the
// loops would transpose the board when the game reads it back.
std::string stage_file_text(const int32_t cells[BOARD_SIZE][BOARD_SIZE]) {
    std::string text;
    for (int col = 0; col < BOARD_SIZE; col++) {
        for (int row = 0; row < BOARD_SIZE; row++) {
            if (row) text += ' ';
            text += std::to_string(cells[col][row]);
        }
        text += '\n';
    }
    return text;
}
