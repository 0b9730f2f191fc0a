// The depth meter: the stages probe run on the board in the background, and
// its verdict block (probe_stages --verdict) read back into the panel.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "platform/platform_editor.h"
#include "platform/platform_packs.h"

#include <sstream>

namespace {

// The depth meter's run: enough attempts for a rate, few enough to answer
// within a minute beside the editor.
constexpr const char* PROBE_ATTEMPTS = "400";
constexpr const char* PROBE_NAME = "probe_stages";
constexpr int64_t LARGEST_PROBE_OUTPUT = 1 << 20;

// The verdict's fields by the key the probe prints them under.
struct VerdictField {
    const char* key;
    std::string ProbeVerdict::*field;
};
const VerdictField verdict_fields[] = {
    {"actions", &ProbeVerdict::actions},   {"min_actions", &ProbeVerdict::min_actions},
    {"shortest", &ProbeVerdict::shortest}, {"windows", &ProbeVerdict::windows},
    {"random", &ProbeVerdict::random},     {"naive", &ProbeVerdict::naive},
    {"needs", &ProbeVerdict::needs},       {"breaks", &ProbeVerdict::breaks},
};

// "key: value" split at the first ": "; false for any other line.
bool key_and_value(const std::string& line, std::string* key, std::string* value) {
    size_t colon = line.find(": ");
    if (colon == std::string::npos) return false;
    *key = line.substr(0, colon);
    *value = line.substr(colon + 2);
    return true;
}

// Reads the block that starts at a "verdict:" line; found only with its "end".
ProbeVerdict read_block(std::istringstream& lines, const std::string& verdict_value) {
    ProbeVerdict verdict;
    verdict.pass = verdict_value == "pass";
    std::string key, value;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "end") {
            verdict.found = true;
            return verdict;
        }
        if (!key_and_value(line, &key, &value)) break;
        for (const VerdictField& f : verdict_fields)
            if (key == f.key) verdict.*f.field = value;
    }
    return verdict;
}

} // namespace

ProbeVerdict parse_probe_verdict(const std::string& probe_output) {
    std::istringstream lines(probe_output);
    ProbeVerdict last;
    std::string key, value;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!key_and_value(line, &key, &value) || key != "verdict") continue;
        if (value != "pass" && value != "fail") continue;
        ProbeVerdict block = read_block(lines, value);
        if (block.found) last = block; // the probe prints it after everything else
    }
    return last;
}

std::vector<std::string> verdict_lines(const ProbeVerdict& v, int exit_status) {
    if (!v.found) return {"Depth meter failed (status " + std::to_string(exit_status) + ")"};
    std::vector<std::string> lines = {
        std::string("Depth: ") + (v.pass ? "pass" : "FAIL"),
        "Actions " + v.actions + ", search's least " + v.min_actions,
    };
    if (!v.shortest.empty() && v.shortest != "-") lines.push_back("Shortest: " + v.shortest);
    lines.push_back("Windows: " + v.windows);
    lines.push_back("Random: " + v.random);
    lines.push_back("Naive clearing: " + v.naive);
    lines.push_back("Needs: " + v.needs);
    lines.push_back("Breaks: " + v.breaks);
    return lines;
}

std::string depth_probe_program() {
    return platform_helper_program(PROBE_NAME);
}

void start_depth_probe(Editor* editor) {
    if (!editor->probe_lines.empty() && editor->probed_revision == editor->board_revision &&
        editor->probe_child <= 0) {
        editor->verdict_shown = true;
        return;
    }
    if (editor->probe_child > 0) {
        say(editor, "The depth meter is still measuring");
        return;
    }
    std::string program = depth_probe_program();
    if (program.empty()) {
        say_problem(editor, std::string("The depth meter needs ") + PROBE_NAME +
                                ", beside the editor or among the installed helpers");
        return;
    }
    std::string folder = platform_make_scratch_folder();
    int number = editor->test.stage_number;
    // The probe reads a source and its stage file; both come from the board,
    // the source with the document's own needs, idea and solution if it has them.
    StageDocument copy = editor->doc;
    copy.path = folder + "/" + stage_source_name(number);
    std::string source =
        copy.format == StageFormat::StageSource ? document_bytes(&copy) : board_source_text(&copy);
    std::string file_path = folder + "/" + stage_file_name(number);
    bool ok = !folder.empty() && platform_write_host_file(copy.path.c_str(), source) == 0 &&
              platform_write_host_file(file_path.c_str(), stage_file_text(editor->doc.cells)) == 0;
    if (ok)
        editor->probe_child =
            platform_start_child(program,
                                 {std::to_string(number), "--sources", folder, "--files", folder,
                                  "--attempts", PROBE_ATTEMPTS, "--jobs", "1", "--verdict"},
                                 folder + "/probe.txt");
    if (!ok || editor->probe_child <= 0) {
        platform_remove_scratch_folder(folder);
        editor->probe_child = -1;
        say_problem(editor, "The depth meter needs " + program);
        return;
    }
    editor->probe_folder = folder;
    editor->probe_lines = {"Measuring depth..."};
    editor->probed_revision = editor->board_revision;
}

void poll_depth_probe(Editor* editor) {
    if (editor->probe_child <= 0) return;
    int status = 0;
    if (platform_child_done(editor->probe_child, &status) == 0) return;
    std::string output;
    platform_read_host_file((editor->probe_folder + "/probe.txt").c_str(), &output,
                            LARGEST_PROBE_OUTPUT);
    editor->probe_lines = verdict_lines(parse_probe_verdict(output), status);
    editor->verdict_shown = true;
    platform_remove_scratch_folder(editor->probe_folder);
    editor->probe_folder.clear();
    editor->probe_child = -1;
}

void stop_depth_probe(Editor* editor) {
    if (editor->probe_child > 0) platform_stop_child(editor->probe_child);
    editor->probe_child = -1;
    platform_remove_scratch_folder(editor->probe_folder);
    editor->probe_folder.clear();
}
