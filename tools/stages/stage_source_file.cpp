// Reading stage sources from disk, for the command-line tools; the parser
// itself works on text so that the editor can use it through the platform.
#include "stage_source_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string stage_source_path(const std::string& folder, int number) {
    return folder + "/" + stage_source_name(number);
}

std::string stage_file_path(const std::string& folder, int number) {
    return folder + "/" + stage_file_name(number);
}

bool read_stage_source(const std::string& path, StageSource& out, std::string& error) {
    // Binary mode passes the bytes on unchanged; the parser strips carriage returns itself. A file
    // that cannot be opened leaves `out` untouched.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    // An empty file yields empty text, which the parser refuses for its missing board.
    text << file.rdbuf();
    return parse_stage_source(text.str(), path, out, error);
}

bool read_stage_sources(const std::string& sources, const std::string& files,
                        const std::vector<int>& numbers, std::vector<StageSource>& stages) {
    // The absolute folder makes parse errors show the full path.
    std::string folder = fs::absolute(sources).string();
    for (int n : numbers) {
        std::string path = stage_source_path(folder, n);
        // A number without a source is skipped, so a range may have gaps, whereas a source without
        // its stage file stops the whole read.
        if (!fs::exists(path)) continue;
        StageSource s;
        std::string error;
        if (!read_stage_source(path, s, error)) {
            std::printf("%s\n", error.c_str());
            return false;
        }
        if (!fs::exists(stage_file_path(files, n))) {
            std::printf("stage %2d: no stage file %s\n", n, stage_file_path(files, n).c_str());
            return false;
        }
        stages.push_back(s);
    }
    // Stages are appended, so the caller must pass an empty list for this check to work. Success
    // then guarantees at least one stage.
    if (stages.empty()) {
        std::printf("no stage sources under %s\n", sources.c_str());
        return false;
    }
    return true;
}

bool read_stage_sources(const std::string& sources, const std::string& files, int first, int last,
                        std::vector<StageSource>& stages) {
    std::vector<int> numbers;
    // When first is above last the list stays empty, and the call below reports that no sources
    // were found.
    for (int n = first; n <= last; n++) numbers.push_back(n);
    return read_stage_sources(sources, files, numbers, stages);
}
