// verify: every stage of the pack is whole (its source, with a solution, and
// the stage file the source gives), and then the stage tools play it: the
// verifier proves each solution clears under its rules (no life lost, enough
// of the clock left, nothing cleared without input), and the depth probe
// prints its table of how players who have not found the idea fare. They
// play copies in a scratch folder, so they read only files checked here.
#include "pack/pack_tool.h"

#include "content/stage_format.h"
#include "content/stage_source.h"
#include "core/text_reader.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const VERIFIER = "verify_stages";
const char* const PROBE = "probe_stages";
// The probe's last line, which it prints only once its table is done.
const char* const PROBE_SUMMARY = "breaking a rule";
const char* const PROBE_OUTPUT = "probe.txt";
constexpr int64_t PROBE_OUTPUT_LIMIT = 1 << 20;
constexpr size_t PNG_SIGNATURE_BYTES = 8;
const char* const PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

// Stage `number`'s source and stage file, checked and copied into the
// scratch folder; false after saying what is wrong.
bool check_stage(const std::string& folder, int number, const std::string& scratch) {
    StageSource source;
    std::string text, why, file_text, file_why;
    std::string source_name = pack_source_file(number), file = pack_stage_file(number);
    int32_t read = read_stage_source_of(folder, number, &source, &text, &why);
    int32_t held = read_member(folder, file, TEXT_FILE_LIMIT, &file_text, &file_why);
    if (read == PackReadMissing)
        why = source_name + " is missing: a pack to verify keeps its sources";
    else if (read == PackReadDone && source.solution.empty())
        why = source_name + " has no solution";
    else if (read == PackReadDone && held == PackReadMissing)
        why = file + " is missing: run 'build'";
    else if (read == PackReadDone && held == PackReadRefused)
        why = file + ": " + file_why;
    else if (read == PackReadDone && file_text != stage_file_text(source.cells))
        why = file + " is not what " + source_name + " gives: run 'build'";
    if (!why.empty()) {
        tool_failure("stage " + std::to_string(number) + ": " + shown(why));
        return false;
    }
    return write_member(scratch, source_name, text) && write_member(scratch, file, file_text);
}

// An optional picture; when there, it must be a PNG file.
bool check_preview(const std::string& folder, const StagePack& pack) {
    std::string bytes, why;
    int32_t read = read_member(folder, pack.preview, TEXT_FILE_LIMIT, &bytes, &why);
    if (read == PackReadMissing) return true;
    if (read == PackReadDone && bytes.compare(0, PNG_SIGNATURE_BYTES, PNG_SIGNATURE) == 0)
        return true;
    tool_failure("the preview " + shown(pack.preview) + ": " +
                 (read == PackReadDone ? std::string("not a PNG picture") : why));
    return false;
}

std::string helper(const char* name) {
    std::string path = platform_helper_program(name);
    if (path.empty())
        tool_failure(std::string(name) + " is neither beside brickwalk-pack nor among the "
                                         "installed helpers");
    return path;
}

bool run_verifier(int stages, const std::string& scratch) {
    std::string program = helper(VERIFIER);
    if (program.empty()) return false;
    std::vector<std::string> args = {"--stages",  "1-" + std::to_string(stages),
                                     "--sources", path_under(scratch, "src"),
                                     "--files",   path_under(scratch, "stages")};
    int status = platform_run_helper(program, args);
    if (status == 0) return true;
    tool_failure("the verifier finds stages that its rules do not let pass (status " +
                 std::to_string(status) + ")");
    return false;
}

// The probe's verdicts on depth are the game's own stages' rules: a pack is
// shown them, not held to them. Only a probe that could not finish fails.
bool run_probe(int stages, const std::string& scratch, const PackOptions& options) {
    std::string program = helper(PROBE);
    if (program.empty()) return false;
    std::vector<std::string> args;
    for (int number = 1; number <= stages; number++) args.push_back(std::to_string(number));
    args.insert(args.end(), {"--sources", path_under(scratch, "src"), "--files",
                             path_under(scratch, "stages")});
    if (!options.attempts.empty()) args.insert(args.end(), {"--attempts", options.attempts});
    std::printf("depth probe (%s), which plays each stage many times...\n", program.c_str());
    int status = platform_run_helper(program, args, path_under(scratch, PROBE_OUTPUT));
    std::string output, why;
    read_member(scratch, PROBE_OUTPUT, PROBE_OUTPUT_LIMIT, &output, &why);
    std::fwrite(output.data(), 1, output.size(), stdout);
    bool finished = (status == 0 || status == 1) && output.find(PROBE_SUMMARY) != std::string::npos;
    if (!finished)
        tool_failure("the depth probe did not finish (status " + std::to_string(status) + ")");
    else if (status == 1)
        std::printf("note: the probe reports the game's own depth rules broken (BREAKS above); "
                    "they are shown, not required of a pack\n");
    return finished;
}

bool play_stages(const StagePack& pack, const std::string& scratch, const PackOptions& options) {
    bool verified = run_verifier(pack.stages, scratch);
    if (options.no_depth) return verified;
    return run_probe(pack.stages, scratch, options) && verified;
}

} // namespace

int verify_pack(const std::string& folder, const PackOptions& options) {
    StagePack pack;
    std::string text;
    if (!read_tool_pack(folder, &pack, &text)) return PACK_TOOL_FAILED;
    std::printf("pack '%s' by %s, licence %s, version %s: %d stage(s)\n", shown(pack.name).c_str(),
                pack.author.empty() ? "(no author)" : shown(pack.author).c_str(),
                pack.licence.empty() ? "(none given)" : shown(pack.licence).c_str(),
                pack.version.empty() ? "(none)" : shown(pack.version).c_str(), pack.stages);
    if (pack.stages == 0) return tool_failure("the pack has no stages yet: add one with 'add'");
    std::string scratch = platform_make_pack_scratch();
    if (scratch.empty()) return tool_failure("cannot make a scratch folder");
    bool whole = platform_make_folders(path_under(scratch, "src")) == 0 &&
                 platform_make_folders(path_under(scratch, "stages")) == 0;
    for (int number = 1; number <= pack.stages; number++)
        whole = check_stage(folder, number, scratch) && whole;
    whole = check_preview(folder, pack) && whole;
    bool played = whole && play_stages(pack, scratch, options);
    platform_remove_pack_scratch(scratch);
    if (!played) return tool_failure("the pack " + shown(folder) + " does not verify");
    std::printf("the pack verifies: each of its %d stage(s) is cleared by its solution\n",
                pack.stages);
    return PACK_TOOL_DONE;
}
