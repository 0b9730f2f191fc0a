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
#include <sys/inotify.h>
#include <unistd.h>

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

// Counts the complete saves that land on date/save.dat: each one is a file
// renamed onto that name (or, for a writer without a temporary file, a close
// after writing).
struct SaveWatch {
    int fd;
    SaveWatch() {
        fd = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd, "date", IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveWatch() { close(fd); }
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;

    int saves() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) return count;
            for (char* p = buffer; p < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(p);
                if (event->len && std::string(event->name) == "save.dat") count++;
                p += sizeof(inotify_event) + event->len;
            }
        }
    }
};
