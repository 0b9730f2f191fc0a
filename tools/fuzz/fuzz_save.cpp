// libFuzzer target for the save-file reader: any bytes as the save text.
// After every input the two fields are compared with a small reader written
// here from the "%d,%d" reading rule: each field read, or kept when the text
// stops matching before it.
#include "core/game_state.h"
#include "reference_int.h"
#include "screens/screens.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what, long got, long want) {
    fprintf(stderr, "save reader invariant broken: %s: got %ld, want %ld\n", what, got, want);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Values from before the read, different for every input length.
    const int32_t old_hi = int32_t(0x5A5A0000u + uint32_t(size));
    const int32_t old_stage = -int32_t(size % 1000) - 7;
    game.hi_score = old_hi;
    game.continue_stage = old_stage;
    int32_t other_before = game.score = 4242;

    read_save_text(reinterpret_cast<const char*>(data), size);

    int32_t hi = old_hi, stage = old_stage;
    size_t pos = 0;
    if (read_int(data, size, &pos, &hi) && pos < size && data[pos] == ',') {
        pos++;
        read_int(data, size, &pos, &stage);
    }
    if (game.hi_score != hi) broken("hi_score", game.hi_score, hi);
    if (game.continue_stage != stage) broken("continue_stage", game.continue_stage, stage);
    if (game.score != other_before) broken("a field the save does not hold", game.score, 4242);
    return 0;
}
