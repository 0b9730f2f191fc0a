// The depth meter: the stages probe run on the board in the background,
// and its table row read back into one line for the panel.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "platform/platform_editor.h"

#include <sstream>

namespace {

// The depth meter's run: enough attempts for a rate, few enough to answer
// within a minute beside the editor.
constexpr const char* PROBE_ATTEMPTS = "400";

// The single-minded players, in the probe's column order after the random
// clicker; the first counts clears out of its attempts, the others say yes/no.
const char* const naive_players[] = {"flips", "held", "breaker", "filler"};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace

std::string depth_summary(const std::string& probe_output, int exit_status) {
    std::istringstream lines(probe_output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = words_of(line);
        // The row: stage, actions, windows..., "C/N", "(R%)", flips "C/N", held, breaker, filler.
        size_t rate = 0;
        while (rate < w.size() && !(w[rate].front() == '(' && w[rate].back() == ')' &&
                                    w[rate].find('%') != std::string::npos))
            rate++;
        if (rate == 0 || rate + 4 >= w.size()) continue;
        std::string naive;
        const std::string& flips = w[rate + 1];
        if (flips.compare(0, 2, "0/") != 0) naive += std::string(naive_players[0]) + " ";
        for (int p = 1; p < 4; p++)
            if (w[rate + 1 + p] != "no") naive += std::string(naive_players[p]) + " ";
        std::string rate_text = w[rate].substr(1, w[rate].size() - 2);
        return "Depth: random clicks clear " + rate_text + " cleanly; naive players clearing: " +
               (naive.empty() ? std::string("none") : naive.substr(0, naive.size() - 1));
    }
    return "Depth meter failed (status " + std::to_string(exit_status) + ")";
}

void start_depth_probe(Editor* editor) {
    if (editor->probe_child > 0) {
        editor->message = "The depth meter is still measuring";
        return;
    }
    std::string program = platform_program_folder() + "/probe_stages";
    std::string folder = platform_make_scratch_folder();
    int number = document_play_stage(&editor->doc);
    // The probe reads a source and its stage file; both come from the board.
    StageDocument copy = editor->doc;
    copy.path = folder + "/" + stage_source_name(number);
    std::string file_path = folder + "/" + stage_file_name(number);
    bool ok = !folder.empty() &&
              platform_write_host_file(copy.path.c_str(), board_source_text(&copy)) == 0 &&
              platform_write_host_file(file_path.c_str(), stage_file_text(editor->doc.cells)) == 0;
    if (ok)
        editor->probe_child =
            platform_start_child(program,
                                 {std::to_string(number), "--sources", folder, "--files", folder,
                                  "--attempts", PROBE_ATTEMPTS, "--jobs", "1"},
                                 folder + "/probe.txt");
    if (!ok || editor->probe_child <= 0) {
        platform_remove_scratch_folder(folder);
        editor->probe_child = -1;
        editor->message = "The depth meter needs " + program;
        return;
    }
    editor->probe_folder = folder;
    editor->probe_result = "Measuring depth...";
}

void poll_depth_probe(Editor* editor) {
    if (editor->probe_child <= 0) return;
    int status = 0;
    if (platform_child_done(editor->probe_child, &status) == 0) return;
    std::string output;
    platform_read_host_file((editor->probe_folder + "/probe.txt").c_str(), &output, 1 << 20);
    editor->probe_result = depth_summary(output, status);
    platform_remove_scratch_folder(editor->probe_folder);
    editor->probe_child = -1;
}
