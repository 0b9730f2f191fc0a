/*
 * Makes a stage pack, adds stages to it and rebuilds its stage files, for the pack tool's command
 * line. The stage count in pack.txt says which numbers exist; a stage file is made by
 * stage_file_text from the cells of the stage's source. make_new_pack writes a pack.txt without
 * stages, add_stage writes the next number's files and then raises the count, and build_pack goes
 * from 1 to the count. A step that fails makes its command return a failed result.
 */
#include "pack/pack_tool.h"

#include "content/stage_format.h"
#include "content/stage_source.h"
#include "core/text_reader.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const NEW_PACK_VERSION = "1.0";
const char* const PACK_FOLDERS[] = {"stages", "src"};

// add_stage calls this too, so a missing stages/ or src/ is made then. After the first error no
// further folder is tried.
bool make_pack_folders(const std::string& folder) {
    int error = platform_make_folders(folder);
    for (const char* inside : PACK_FOLDERS)
        if (!error) error = platform_make_folders(path_under(folder, inside));
    if (!error) return true;
    tool_failure("cannot make the folders of " + shown(folder) + ": " + std::strerror(error));
    return false;
}

// Trailing slashes go first, so that "packs/castle/" is named after its last part, castle. A lone
// "/" is left whole.
std::string folder_name(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return base_name(folder);
}

// A stage source named on the command line, with a solution to prove it.
bool read_source_to_add(const std::string& path, StageSource* source, std::string* text) {
    std::string real, why;
    int32_t kind = platform_look_at_path(path.c_str(), &real, &why);
    if (kind == PathFolder) why = "a folder, not a stage source";
    std::string file = base_name(real);
    if (kind != PathFile ||
        read_member(path_folder(real), file, TEXT_FILE_LIMIT, text, &why) != PackReadDone) {
        tool_failure(shown(path) + ": " + (why.empty() ? "it is gone" : why));
        return false;
    }
    if (!parse_stage_source(*text, file, *source, why)) {
        tool_failure(shown(why) + " (a stage source, as brickwalk-edit saves one, is needed)");
        return false;
    }
    // add_stage copies this source into the pack, so one without a recording is turned away.
    // Whether the recording clears the stage is not tried here.
    if (source->solution.empty()) {
        tool_failure(shown(path) + " has no solution: play-test it in brickwalk-edit (F5) and "
                                   "keep the clear with K");
        return false;
    }
    return true;
}

// Stage `number` from its source: "written", "unchanged", "kept" (no source,
// the stage file stays), or "" after saying what failed.
std::string build_stage(const std::string& folder, int number) {
    StageSource source;
    std::string text, why, current;
    std::string file = pack_stage_file(number), source_name = pack_source_file(number);
    int32_t read = read_stage_source_of(folder, number, &source, &text, &why);
    int32_t held = read_member(folder, file, TEXT_FILE_LIMIT, &current, &why);
    // A stage file without a source cannot be rebuilt, so it counts as kept, not as a problem. A
    // source that is there but refused is a problem even beside a readable stage file.
    if (read == PackReadMissing && held == PackReadDone) return "kept";
    if (read == PackReadMissing) {
        tool_failure("stage " + std::to_string(number) + ": neither " + source_name + " nor " +
                     file);
        return "";
    }
    if (read == PackReadRefused) {
        tool_failure("stage " + std::to_string(number) + ": " + shown(why));
        return "";
    }
    std::string built = stage_file_text(source.cells);
    // Equal bytes are not written again, so building an untouched pack twice leaves its files
    // alone. A stage file that could not be read is written.
    if (held == PackReadDone && current == built) return "unchanged";
    return write_member(folder, file, built) ? "written" : "";
}

} // namespace

int make_new_pack(const std::string& folder, const PackOptions& options) {
    if (!make_pack_folders(folder)) return PACK_TOOL_FAILED;
    std::string old, why;
    // Any result but Missing stops here, a pack.txt that cannot be read included, so an existing
    // one is not written over.
    if (read_member(folder, PACK_FILE_NAME, PACK_TEXT_LIMIT, &old, &why) != PackReadMissing)
        return tool_failure(shown(folder) + " already holds a pack.txt");
    StagePack pack;
    pack.name = options.name.empty() ? folder_name(folder) : options.name;
    pack.author = options.author;
    pack.licence = options.licence;
    pack.version = NEW_PACK_VERSION;
    // What the reader would refuse is refused here, before it is written.
    StagePack check;
    if (!read_pack_text(pack_text(pack), &check, &why)) return tool_failure("pack.txt: " + why);
    if (!write_member(folder, PACK_FILE_NAME, pack_text(pack))) return PACK_TOOL_FAILED;
    std::printf("made the pack '%s' in %s: pack.txt, stages/ and src/, no stages yet\n"
                "add a stage: brickwalk-pack add %s STAGE_SOURCE\n",
                shown(pack.name).c_str(), shown(folder).c_str(), shown(folder).c_str());
    return PACK_TOOL_DONE;
}

int add_stage(const std::string& folder, const std::string& source_path) {
    StagePack pack;
    std::string pack_bytes, source_bytes;
    if (!read_tool_pack(folder, &pack, &pack_bytes)) return PACK_TOOL_FAILED;
    if (pack.stages >= PACK_MOST_STAGES)
        return tool_failure("the pack already holds " + std::to_string(PACK_MOST_STAGES) +
                            " stages, as many as a pack may");
    StageSource source;
    // The source is read and checked before any folder or file is made.
    if (!read_source_to_add(source_path, &source, &source_bytes)) return PACK_TOOL_FAILED;
    int number = pack.stages + 1;
    if (!make_pack_folders(folder)) return PACK_TOOL_FAILED;
    // pack.txt last: a write that fails leaves the pack as it was.
    bool written = write_member(folder, pack_stage_file(number), stage_file_text(source.cells)) &&
                   write_member(folder, pack_source_file(number), source_bytes) &&
                   write_member(folder, PACK_FILE_NAME, with_stage_count(pack_bytes, number));
    // The writes above stop at the first failure. With 4 stages, a failed add may leave a file for
    // stage 5 behind, but while the count says 4 build_pack does not look at it, and the next add
    // writes stage 5 again.
    if (!written) return PACK_TOOL_FAILED;
    std::printf("added '%s' as stage %d: %s and %s\n", shown(source.name).c_str(), number,
                pack_source_file(number).c_str(), pack_stage_file(number).c_str());
    return PACK_TOOL_DONE;
}

int build_pack(const std::string& folder) {
    StagePack pack;
    std::string text;
    if (!read_tool_pack(folder, &pack, &text)) return PACK_TOOL_FAILED;
    if (pack.stages == 0) return tool_failure("the pack has no stages yet: add one with 'add'");
    int written = 0, unchanged = 0, kept = 0, problems = 0;
    // A stage that fails is counted and the loop goes on, so one run reports the problems of the
    // whole pack.
    for (int number = 1; number <= pack.stages; number++) {
        std::string done = build_stage(folder, number);
        written += done == "written";
        unchanged += done == "unchanged";
        kept += done == "kept";
        problems += done.empty();
        if (done == "kept")
            std::printf("stage %2d: no source; %s stays as it is\n", number,
                        pack_stage_file(number).c_str());
    }
    std::printf("%d stage file(s) written, %d unchanged, %d kept without a source, %d problem(s)\n",
                written, unchanged, kept, problems);
    if (problems) return PACK_TOOL_FAILED;
    // A pack whose stages are all kept gives 0 + 0 and fails here, even with no problems counted;
    // one unchanged stage is enough to succeed.
    if (written + unchanged == 0) return tool_failure("no stage of the pack has a source to build");
    return PACK_TOOL_DONE;
}
