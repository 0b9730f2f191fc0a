// The stage editor's extras on the host: files at the user's own paths, a
// scratch folder and the depth probe's child process.
#include "platform/host/host.h"
#include "platform/platform_editor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a child asked to end has before it is killed, and how often it
// is looked at meanwhile: the editor's close waits no longer than this.
constexpr std::chrono::milliseconds STOP_GRACE{500};
constexpr std::chrono::milliseconds STOP_LOOK{10};

constexpr mode_t ANY_WRITE_PERMISSION = 0222;

// The file a save at `path` replaces: the path itself, or for a link the
// file it points to, so that the link stays and what it names gets the
// edits (a designer who links a working copy into a pack edits through
// either name). "" with the reason in `why` when the save must not go on.
std::string save_target(const std::string& path, std::string* why) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return path; // a new file; a missing folder fails later
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved || stat(resolved, &info) != 0) {
            std::free(resolved);
            *why = "it is a link to a file that is not there";
            return "";
        }
        target = resolved;
        std::free(resolved);
    }
    if (!S_ISREG(info.st_mode)) {
        *why = "it is not a regular file";
        return "";
    }
    // Root may write anything: a file nobody may write was made read-only
    // on purpose, and is refused for root too.
    if ((info.st_mode & ANY_WRITE_PERMISSION) == 0 || access(target.c_str(), W_OK) != 0) {
        *why = "the file is read-only";
        return "";
    }
    return target;
}

constexpr const char* SCRATCH_PREFIX = "brickwalk-edit.";

// The process that made a scratch folder of ours, from its name; 0 for a
// name that is not one.
pid_t scratch_owner(const std::string& name) {
    std::string prefix = SCRATCH_PREFIX;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos || dot == prefix.size()) return 0;
    pid_t pid = 0;
    for (size_t i = prefix.size(); i < dot; i++) {
        if (name[i] < '0' || name[i] > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// Folders of ours in `base` whose editor is gone; only our own user's.
void remove_stale_scratch_folders(const std::string& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        pid_t owner = scratch_owner(entry.path().filename().string());
        struct stat info;
        if (owner <= 0 || lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != getuid())
            continue;
        if (kill(owner, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), error);
    }
}

} // namespace

// --- files at host paths ---

int platform_read_host_file(const char* path, std::string* bytes, int64_t limit) {
    std::vector<uint8_t> read;
    errno = 0;
    if (!read_whole_file(path, limit < 0 ? 0 : size_t(limit), &read))
        return errno == ENOENT ? 1 : -1;
    bytes->assign(read.begin(), read.end());
    return 0;
}

int platform_write_host_file(const char* path, const std::string& bytes, std::string* why) {
    file_size_limit_fails_writes(); // a size limit fails the save like a full disk
    std::string reason;
    std::string target = save_target(path, &reason);
    int error = target.empty() ? -1 : replace_file(target, bytes.data(), bytes.size());
    if (error > 0) reason = std::strerror(error);
    if (error && why) *why = reason;
    return error == 0 ? 0 : -1;
}

// The scratch folders are "brickwalk-edit.PID.XXXXXX" under TMPDIR: an
// editor killed outright (no close to clean up) leaves one behind, which the
// next editor to make one removes, its PID being no process any more.
std::string platform_make_scratch_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string folder = base && *base ? base : "/tmp";
    remove_stale_scratch_folders(folder);
    std::string pattern = folder + "/" + SCRATCH_PREFIX + std::to_string(getpid()) + ".XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void platform_remove_scratch_folder(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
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

// TERM first, for the child to clean up; a child that does not hear it (a
// probe stuck in a long search) is killed after a short grace.
void platform_stop_child(int child) {
    if (child <= 0) return;
    kill(child, SIGTERM);
    int status = 0;
    for (auto waited = std::chrono::milliseconds(0); waited < STOP_GRACE; waited += STOP_LOOK) {
        if (child_status(child, &status) != 0) return; // ended (or never ours)
        std::this_thread::sleep_for(STOP_LOOK);
    }
    end_child(Child{child, -1}, SIGKILL);
}
