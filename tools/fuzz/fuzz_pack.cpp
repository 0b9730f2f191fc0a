// libFuzzer target for the pack.txt reader: any bytes as a pack's text. What
// it accepts must keep every bound the game shows a pack's text under, write
// back to the same record, and take a new stage count without losing
// anything else; whatever it is given, the shown text and the save key made
// of it stay safe.
#include "content/stage_pack.h"
#include "platform/rules/pack_paths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void broken(const char* what, const std::string& text = "") {
    std::fprintf(stderr, "pack reader invariant broken: %s [%s]\n", what,
                 printable_text(text, 200).c_str());
    std::abort();
}

constexpr size_t SHOWN_LIMIT = 200;

bool shows_unchanged(const std::string& text) {
    return printable_text(text, text.size()) == text;
}

void check_value(const std::string& value) {
    if (value.size() > PACK_VALUE_LIMIT) broken("a value longer than the limit", value);
    if (!shows_unchanged(value)) broken("a value that does not show as it is", value);
}

bool same_pack(const StagePack& a, const StagePack& b) {
    return a.name == b.name && a.author == b.author && a.licence == b.licence &&
           a.version == b.version && a.stages == b.stages && a.preview == b.preview;
}

void check_accepted(const std::string& text, const StagePack& pack) {
    if (text.size() > PACK_TEXT_LIMIT) broken("a text longer than the limit was read");
    if (pack.name.empty()) broken("a pack without a name");
    for (const std::string* value :
         {&pack.name, &pack.author, &pack.licence, &pack.version, &pack.preview})
        check_value(*value);
    if (pack.stages < 0 || pack.stages > PACK_MOST_STAGES) broken("a stage count out of range");
    if (pack.preview.empty() || pack.preview[0] == '.' ||
        pack.preview.find_first_of("/\\") != std::string::npos)
        broken("a preview that is not a plain name", pack.preview);
    if (pack.notes.size() > PACK_NOTES_KEPT + 1) broken("notes without bound");
    for (const std::string& note : pack.notes)
        if (!shows_unchanged(note)) broken("a note that does not show as it is", note);
}

void check_written_back(const std::string& text, const StagePack& pack) {
    StagePack back;
    std::string why;
    if (!read_pack_text(pack_text(pack), &back, &why) || !same_pack(back, pack))
        broken("a pack written does not read back", why);
    int count = int(text.size()) % (PACK_MOST_STAGES + 1);
    std::string recounted = with_stage_count(text, count);
    if (recounted.size() > PACK_TEXT_LIMIT) return; // a digit more than the limit holds
    StagePack again = pack;
    again.stages = count;
    if (!read_pack_text(recounted, &back, &why) || !same_pack(back, again))
        broken("a new stage count changed the rest of the pack", why);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    StagePack pack;
    std::string why;
    if (read_pack_text(text, &pack, &why)) {
        check_accepted(text, pack);
        check_written_back(text, pack);
    } else if (why.empty()) {
        broken("a refusal that says nothing");
    }
    std::string shown = printable_text(text, SHOWN_LIMIT);
    if (shown.size() > SHOWN_LIMIT || !shows_unchanged(shown)) broken("shown text unsafe", shown);
    if (!is_plain_folder_name(pack_save_key(text, text)))
        broken("a save key that is no plain name");
    return 0;
}
