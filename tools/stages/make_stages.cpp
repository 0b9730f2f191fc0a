// Writes the game's stage files from the readable sources, or with --check
// proves that the committed stage files are exactly what the sources give.
//
//   make_stages SOURCE_DIR STAGE_DIR           write brocksN.txt for every stageNN.txt
//   make_stages --check SOURCE_DIR STAGE_DIR   exit 1 if any file differs or lacks a source
//
// A folder with no source at all, or with a source the game would never play
// (stage21.txt, stage7.txt), is a failure: nothing made is never a success.
#include "stage_source_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

static bool file_exists(const std::string& path) {
    return std::ifstream(path).good();
}

static std::string read_all(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Files of `folder` named like sources ("stage...txt") that are none of
// stage01.txt to stage20.txt; each is said. How many there are, or -1 (said)
// when the folder cannot be listed.
static int sources_out_of_range(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        std::printf("%s: %s\n", folder.c_str(), error.message().c_str());
        return -1;
    }
    int found = 0;
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        bool source_like = has_source_name_start(name) && name.size() > 4 &&
                           name.compare(name.size() - 4, 4, ".txt") == 0;
        int number = stage_number_of_name(name);
        bool playable =
            number >= FIRST_STAGE && number <= LAST_STAGE && name == stage_source_name(number);
        if (!source_like || playable) continue;
        std::printf("%s: not one of %s to %s; the game plays stages %d to %d only\n", name.c_str(),
                    stage_source_name(FIRST_STAGE).c_str(), stage_source_name(LAST_STAGE).c_str(),
                    FIRST_STAGE, LAST_STAGE);
        found++;
    }
    return found;
}

int main(int argc, char** argv) {
    bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    int first_arg = check ? 2 : 1;
    if (argc != first_arg + 2) {
        std::fprintf(stderr, "usage: %s [--check] SOURCE_DIR STAGE_DIR\n", argv[0]);
        return 2;
    }
    std::string source_dir = argv[first_arg], stage_dir = argv[first_arg + 1];
    int failures = 0, stages = 0;
    int strays = sources_out_of_range(source_dir);
    if (strays < 0) return 1;
    failures += strays;
    for (int n = FIRST_STAGE; n <= LAST_STAGE; n++) {
        std::string source_path = stage_source_path(source_dir, n);
        std::string stage_path = stage_file_path(stage_dir, n);
        if (!file_exists(source_path)) {
            if (file_exists(stage_path)) {
                std::printf("stage %2d: %s has no source %s\n", n, stage_path.c_str(),
                            source_path.c_str());
                failures++;
            }
            continue;
        }
        StageSource stage;
        std::string error;
        if (!read_stage_source(source_path, stage, error)) {
            std::printf("stage %2d: %s\n", n, error.c_str());
            failures++;
            continue;
        }
        stages++;
        std::string text = stage_file_text(stage.cells);
        if (check) {
            if (!file_exists(stage_path)) {
                std::printf("stage %2d: %s is missing\n", n, stage_path.c_str());
                failures++;
            } else if (read_all(stage_path) != text) {
                std::printf("stage %2d: %s differs from %s; run make_stages\n", n,
                            stage_path.c_str(), source_path.c_str());
                failures++;
            }
            continue;
        }
        std::ofstream out(stage_path, std::ios::binary);
        out << text;
        if (!out) {
            std::printf("stage %2d: cannot write %s\n", n, stage_path.c_str());
            failures++;
        }
    }
    if (stages == 0) {
        std::printf("no stage source (%s to %s) in %s: nothing to %s\n",
                    stage_source_name(FIRST_STAGE).c_str(), stage_source_name(LAST_STAGE).c_str(),
                    source_dir.c_str(), check ? "check" : "make");
        failures++;
    }
    std::printf("%d stage source(s) %s, %d problem(s)\n", stages, check ? "checked" : "written",
                failures);
    return failures ? 1 : 0;
}
