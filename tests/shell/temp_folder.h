// A fresh working directory for tests that read or write the game's files:
// it holds an empty date/ and date/stages/, becomes the current directory for
// the test's lifetime, and is removed afterwards with the old directory
// restored. Keeps tests away from the repository's own date/save.dat.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TempFolder {
    std::filesystem::path previous;
    std::filesystem::path root;

    TempFolder() {
        previous = std::filesystem::current_path();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickwalk-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        root = made;
        std::filesystem::create_directories(root / "date" / "stages");
        std::filesystem::current_path(root);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        // A test may have left date/ read-only.
        std::filesystem::permissions(root / "date", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Paths are relative to the folder, with '/' ("date/save.dat").
    static void write(const std::string& path, const std::string& contents) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }
};
