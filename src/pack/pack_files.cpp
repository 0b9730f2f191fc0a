/*
 * Gives the pack commands their shared way to a pack's files and to stderr. Reads and writes of
 * members go through read_member and write_member to the platform's pack calls, and what fails is
 * worded by tool_failure. read_tool_pack and write_member print their own failure and return
 * false, so a caller need not explain it again. read_member and read_stage_source_of print
 * nothing: they hand back a PackRead* value and `why`, and the caller decides whether a missing
 * member is an error.
 */
#include "pack/pack_tool.h"

#include "content/stage_source.h"
#include "core/text_reader.h"
#include "platform/platform_packs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t SHOWN_LIMIT = 200; // bytes of a value or path in a message

} // namespace

int tool_failure(const std::string& what) {
    std::fprintf(stderr, "brickwalk-pack: %s\n", what.c_str());
    return PACK_TOOL_FAILED;
}

std::string shown(const std::string& text) {
    return printable_text(text, SHOWN_LIMIT);
}

bool read_tool_pack(const std::string& folder, StagePack* pack, std::string* text) {
    std::string why;
    int32_t read = read_member(folder, PACK_FILE_NAME, PACK_TEXT_LIMIT, text, &why);
    if (read == PackReadMissing) why = "there is no pack.txt in it (make one with 'new')";
    if (read == PackReadRefused) why = std::string(PACK_FILE_NAME) + ": " + why;
    if (read == PackReadDone && read_pack_text(*text, pack, &why)) {
        for (const std::string& note : pack->notes)
            std::printf("note: pack.txt: %s\n", note.c_str());
        return true;
    }
    // PackReadDone here means the bytes were read but read_pack_text refused them, so `why` is the
    // parser's reason and still needs the file's name in front.
    if (read == PackReadDone) why = std::string(PACK_FILE_NAME) + ": " + why;
    tool_failure("the pack " + shown(folder) + ": " + why);
    return false;
}

int32_t read_member(const std::string& folder, const std::string& name, int64_t limit,
                    std::string* bytes, std::string* why) {
    return platform_read_pack_file(folder, name, limit, bytes, why);
}

bool write_member(const std::string& folder, const std::string& name, const std::string& bytes) {
    // The answer is an errno value, 0 for success, which is why strerror can word it.
    int error = platform_write_pack_file(folder, name, bytes);
    if (error == 0) return true;
    // The platform refuses a write whose folder is a link out of the pack.
    std::string why = error == EXDEV ? "its folder leads out of the pack" : std::strerror(error);
    tool_failure("cannot write " + name + " in " + shown(folder) + ": " + why);
    return false;
}

int32_t read_stage_source_of(const std::string& folder, int number, StageSource* source,
                             std::string* text, std::string* why) {
    std::string name = pack_source_file(number);
    int32_t read = read_member(folder, name, TEXT_FILE_LIMIT, text, why);
    if (read != PackReadDone) {
        if (read == PackReadRefused) *why = name + ": " + *why;
        return read;
    }
    // A text that was read but does not parse also counts as refused, so a caller can rely on
    // `source` whenever it gets PackReadDone.
    if (!parse_stage_source(*text, name, *source, *why)) return PackReadRefused;
    return PackReadDone;
}
