// The stage editor's extras on the host: files at the user's own paths, a
// scratch folder, the program's folder, and the depth probe's child process.
#include "platform/host/host.h"
#include "platform/platform_editor.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>

// --- files at host paths ---

int platform_read_host_file(const char* path, std::string* bytes, int64_t limit) {
    std::vector<uint8_t> read;
    errno = 0;
    if (!read_whole_file(path, limit < 0 ? 0 : size_t(limit), &read))
        return errno == ENOENT ? 1 : -1;
    bytes->assign(read.begin(), read.end());
    return 0;
}

int platform_write_host_file(const char* path, const std::string& bytes) {
    return replace_file(path, bytes.data(), bytes.size()) == 0 ? 0 : -1;
}

std::string platform_make_scratch_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brickwalk-edit.XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void platform_remove_scratch_folder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string platform_program_folder() {
    return executable_folder();
}

// --- child processes ---

int platform_start_child(const std::string& program, const std::vector<std::string>& args,
                         const std::string& output_path) {
    ChildSpawn spawn;
    spawn.program = program;
    spawn.args = args;
    spawn.output_path = output_path;
    Child child = start_child(spawn);
    return child.pid > 0 ? child.pid : -1;
}

int platform_child_done(int child, int* status) {
    return child_status(child, status);
}

void platform_stop_child(int child) {
    end_child(Child{child, -1}, SIGTERM);
}
