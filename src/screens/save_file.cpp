#include "screens/screens.h"

#include "core/game_state.h"
#include "core/text_reader.h"
#include "platform/platform.h"

#include <cstdint>
#include <cstdio>

static const char* const SAVE_FILE = "date\\save.dat";

// The best score, a comma, the stage to continue from, as "%d,%d" reads
// them: reading stops at the first mismatch, and whatever was not read keeps
// its value. Anything after the second number is ignored.
static void read_save(TextReader* text) {
    int32_t value;
    if (!text_read_integer(text, &value)) return;
    game.hi_score = value;
    if (text_peek(text) != ',') return;
    text_skip_char(text);
    if (text_read_integer(text, &value)) game.continue_stage = value;
}

void read_save_text(const char* text, size_t size) {
    TextReader reader;
    text_reader_from_memory(&reader, text, size);
    read_save(&reader);
}

// Read on every title frame, so the buffer is kept rather than made afresh.
static char save_bytes[TEXT_FILE_LIMIT];

void read_save_file() {
    int32_t size = platform_read_saved_file(SAVE_FILE, save_bytes, TEXT_FILE_LIMIT);
    if (size < 0) {
        // No save to open: nothing is read, but continuing must not start the
        // empty stage 0 and cost a life, so the continue line offers stage 1.
        // A save that holds 0 or less still reads as it says.
        if (game.continue_stage < FIRST_STAGE) game.continue_stage = FIRST_STAGE;
        return;
    }
    read_save_text(save_bytes, size_t(size));
}

// The platform replaces the old save whole, so a crash, a full disk or a
// second copy of the game leaves the old save or the new one, never a mix.
// A failure leaves the old save as it was, and play goes on.
void write_save_file() {
    char text[32]; // two 32-bit integers and a comma
    int length = std::snprintf(text, sizeof text, "%d,%d", game.hi_score, game.continue_stage);
    platform_write_saved_file(SAVE_FILE, text, length);
}
