/*
 * Opens a path as something to play: a pack folder, or a single stage file or source treated as a
 * pack of one. The path is resolved first, then one of two openers fills the OpenedPack with the
 * text of its stages in playing order. Each text is checked before it is kept. The helpers give
 * only the bare reason, and the entry point puts the path in front of it.
 */
#include "content/stage_pack.h"

#include "content/content.h"
#include "content/stage_source.h"
#include "core/text_reader.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"

namespace {

constexpr size_t SHOWN_PATH_LIMIT = 200; // bytes of a path in a message

bool fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
}

// The codes themselves are thrown away; only the verdict counts. The game would turn an unknown
// code into free space, while here it refuses the file.
bool reads_cleanly(const std::string& text) {
    int32_t codes[BOARD_SIZE][BOARD_SIZE];
    return read_stage_codes(text.data(), text.size(), codes);
}

// A stage file of the pack, read and checked: false with `why`.
bool read_pack_stage(const std::string& folder, int number, std::string* text, std::string* why) {
    std::string name = pack_stage_file(number), reason;
    int32_t read = platform_read_pack_file(folder, name, TEXT_FILE_LIMIT, text, &reason);
    if (read == PackReadMissing) return fail(why, name + " is missing");
    if (read == PackReadRefused) return fail(why, name + ": " + reason);
    if (!reads_cleanly(*text))
        return fail(why, name + " is not a stage of this game (400 known cell codes)");
    return true;
}

// One stage file or source, as a pack of one stage.
bool open_lone_stage(const std::string& real, OpenedPack* out, std::string* why) {
    std::string text, reason, file = base_name(real);
    int32_t read =
        platform_read_pack_file(path_folder(real), file, TEXT_FILE_LIMIT, &text, &reason);
    if (read != PackReadDone) return fail(why, read == PackReadMissing ? "it is gone" : reason);
    out->lone_stage = true;
    out->real_path = real;
    out->pack.stages = 1;
    // "cave.txt" becomes "cave"; without a dot, rfind gives npos and substr keeps the whole name.
    out->pack.name = file.substr(0, file.rfind('.'));
    // A source is converted to stage file text, so stage_texts holds one format whichever kind was
    // opened.
    if (has_source_board(text)) {
        StageSource source;
        if (!parse_stage_source(text, file, source, reason)) return fail(why, reason);
        out->pack.name = source.name;
        out->stage_texts.push_back(stage_file_text(source.cells));
        return true;
    }
    if (!reads_cleanly(text))
        return fail(why, "neither a stage file (400 known cell codes) nor a stage source");
    out->stage_texts.push_back(text);
    return true;
}

bool open_pack_folder(const std::string& folder, OpenedPack* out, std::string* why) {
    out->real_path = folder;
    if (!read_pack_info(folder, &out->pack, why)) return false;
    // A count of 0 is valid in pack.txt, so it has to be refused here.
    if (out->pack.stages < 1) return fail(why, "it has no stages yet");
    // Stage n lands at index n - 1, and the first bad stage refuses the whole pack.
    for (int number = 1; number <= out->pack.stages; number++) {
        std::string text;
        if (!read_pack_stage(folder, number, &text, why)) return false;
        out->stage_texts.push_back(text);
    }
    return true;
}

} // namespace

bool open_pack_for_play(const std::string& path, OpenedPack* out, std::string* why) {
    *out = OpenedPack{};
    // Only the message uses this cleaned and shortened form; the look-up takes the path as given.
    std::string shown = printable_text(path, SHOWN_PATH_LIMIT);
    // A pack named by its pack.txt is its folder.
    std::string place = names_pack_file(path) ? path_folder(path) : path;
    std::string real, reason;
    int32_t kind = platform_look_at_path(place.c_str(), &real, &reason);
    bool opened = kind != PathRefused;
    if (kind == PathFile) opened = open_lone_stage(real, out, &reason);
    if (kind == PathFolder) opened = open_pack_folder(real, out, &reason);
    if (opened) return true;
    return fail(why, "Cannot play " + shown + ":\n" + reason);
}
