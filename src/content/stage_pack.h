// A stage pack: stages a designer makes and a player plays in place of the
// game's twenty, with the game's own pictures, sounds, music and rules. A pack
// is a folder:
//
//   pack.txt                    what the pack is (below)
//   stages/brocks1.txt ...      the game's stage files of stages 1 to N
//   src/stage01.txt ...         optional: the readable sources, with solutions
//   preview.png                 optional: a picture of the pack
//
// pack.txt is UTF-8 text, one "key: value" a line; blank lines and lines
// whose first character is '#' are skipped:
//
//   name: Three Small Rooms     required: the pack's name
//   author: A. Designer
//   licence: zlib               ("license" is read as the same key)
//   version: 1.0
//   stages: 3                   required: N, from 0 (a pack just begun) to 20
//   preview: preview.png        the picture's file name in the pack's folder
//
// Keys are read without regard to case, each at most once. A key this game
// does not know is skipped with a note, so that later versions may add keys.
// A pack comes from anyone, so its text is held to bounds: pack.txt at most
// PACK_TEXT_LIMIT bytes, a value at most PACK_VALUE_LIMIT bytes of printable
// UTF-8 (no control or direction-changing characters), and the preview a
// plain file name in the pack's own folder: no '/', no '\', no leading '.'.
//
// Everything here is text in, record out; reading the files is
// pack_files.cpp's, through the platform.
#pragma once

#include "core/game_state.h"

#include <cstddef>
#include <string>
#include <vector>

// --- stage_pack.cpp ---

constexpr size_t PACK_TEXT_LIMIT = 4096;     // bytes of pack.txt
constexpr size_t PACK_VALUE_LIMIT = 64;      // bytes of one value
constexpr int PACK_MOST_STAGES = LAST_STAGE; // as many as the game's own
constexpr size_t PACK_NOTES_KEPT = 8;        // notes on skipped keys, then one "more" note

extern const char* const PACK_FILE_NAME;       // "pack.txt"
extern const char* const PACK_PREVIEW_DEFAULT; // "preview.png"

struct StagePack {
    std::string name;   // never empty in a pack that reads
    std::string author; // "" when not given, as the three below
    std::string licence;
    std::string version;
    int stages = 0;                             // N: stages 1 to N
    std::string preview = PACK_PREVIEW_DEFAULT; // a file name in the folder
    std::vector<std::string> notes;             // what was skipped, and where
};

// Reads pack.txt's text. False with `why` ("line 4: ...") when it is not a
// pack's text; `pack` then holds what was read before the fault.
bool read_pack_text(const std::string& text, StagePack* pack, std::string* why);
// A pack.txt that reads back as `pack` (its notes aside).
std::string pack_text(const StagePack& pack);
// `text` (a pack.txt) with its stages line saying `stages`; every other line
// keeps its bytes. A text without a stages line gets one at its end.
std::string with_stage_count(const std::string& text, int stages);

// The files of stage `number` inside a pack's folder.
std::string pack_stage_file(int number);  // "stages/brocks3.txt"
std::string pack_source_file(int number); // "src/stage03.txt"
// Whether `path` names a pack by its pack.txt (its last part is that name).
bool names_pack_file(const std::string& path);

// The name a pack's saves are kept under: its name in lower-case letters,
// digits and '-' (at most 32 of them, "pack" when none is left), a '-' and
// eight hex digits of a hash of `real_path`, the pack's folder with links
// resolved; so two packs of one name keep two saves, and a moved pack
// starts afresh.
std::string pack_save_key(const std::string& name, const std::string& real_path);

// `text` as it may be shown on a terminal or in a window: at most `limit`
// bytes, every control character, direction-changing character or byte
// that is not UTF-8 shown as '?'.
std::string printable_text(const std::string& text, size_t limit);

// --- pack_files.cpp: a pack's files read through the platform ---

// Reads a pack's pack.txt from its folder: false with `why` ("pack.txt:
// line 4: ...", "there is no pack.txt in it") when it does not read.
bool read_pack_info(const std::string& folder, StagePack* pack, std::string* why);

// --- pack_play.cpp: a pack opened to be played ---

// Everything checked and read before the first frame, so that play never
// meets a missing stage.
struct OpenedPack {
    StagePack pack;
    std::string real_path;   // the pack's folder, or the lone stage's file, links resolved
    bool lone_stage = false; // one stage file or source, played as a pack of one stage
    std::vector<std::string> stage_texts; // stage 1 first: the stage file's text
};

// Opens what a player named to play: a pack's folder, its pack.txt, or a lone
// stage file (the game's format) or stage source (played from its board).
// False with `why`, a message for the player, when it cannot be played: a
// pack without stages, or a stage file missing, unreadable, or not a stage
// of this game (every one of its 400 cells a known kind).
bool open_pack_for_play(const std::string& path, OpenedPack* out, std::string* why);
