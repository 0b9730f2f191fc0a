// The game's files on the host: finding the data folder, reading small files
// without ever blocking, and replacing the save so that no crash, full disk,
// link or second copy of the game can leave a broken one.
#include "platform/host/host.h"
#include "platform/platform.h"
#include "platform/platform_packs.h"
#include "platform/platform_tools.h"
#include "platform/platform_web.h"
#include "platform/rules/file_path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef BRICKWALK_DATA_DIR
#define BRICKWALK_DATA_DIR ""
#endif

namespace {

struct FileLayer {
    bool located = false;
    bool found = false;             // a candidate held the required files
    std::string data_root;          // holds date/; "" is the working directory
    std::string save_folder;        // "" when there is nowhere to save
    bool save_beside_data = false;  // else the player's own folder, made on first save
    std::vector<std::string> tried; // the data folders looked at, for the message
    bool save_failure_told = false; // one line per run, not per save
    // The host path of each saved file asked for ("" where there is nowhere to
    // save), worked out once: the title reads the save every frame. Its stale
    // temporaries are swept when it is first asked for.
    std::map<std::string, std::string, std::less<>> saved_paths;
};

FileLayer files;

// Tries per save to find a free temporary name; only leftovers or a hostile
// folder can take them all.
constexpr unsigned TEMPORARY_ATTEMPTS = 64;
// A temporary this old belongs to a run that died while saving.
constexpr time_t STALE_TEMPORARY_SECONDS = 60;
// Folders made for saves are the player's alone.
constexpr mode_t SAVE_FOLDER_MODE = 0700;
constexpr mode_t SAVE_FILE_MODE = 0644;

std::string shown_folder(const std::string& root) {
    if (!root.empty()) return path_under(root, "date");
    char cwd[PATH_MAX];
    return path_under(getcwd(cwd, sizeof cwd) ? cwd : ".", "date");
}

int32_t read_regular_file(const std::string& path, char* buffer, int32_t capacity) {
    int64_t size = 0;
    int fd = open_regular_file(path, &size);
    if (fd < 0) return -1;
    int32_t total = 0;
    while (total < capacity) {
        ssize_t n = read(fd, buffer + total, size_t(capacity - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return -1;
        }
        if (n == 0) break;
        total += int32_t(n);
        // Once the size the file had at opening is read, no further read is
        // made only to hear that it ends: the title reads the save every frame.
        if (total >= size) break;
    }
    close(fd);
    return total;
}

bool holds_data(const std::string& root) {
    for (const char* name : REQUIRED_DATA_FILES) {
        int fd = open_regular_file(path_under(root, name), nullptr);
        if (fd < 0) return false;
        close(fd);
    }
    return true;
}

// A folder the player may create files in (as the user, not as root's
// override of permissions where the mode says read-only).
bool is_writable_folder(const std::string& folder) {
    struct stat info;
    if (stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void locate() {
    if (files.located) return;
    files.located = true;
    const std::string installed = BRICKWALK_DATA_DIR;
    const std::string program_folder = executable_folder();
    std::vector<std::string> candidates = data_root_candidates(program_folder, installed);
    for (const std::string& root : candidates) files.tried.push_back(shown_folder(root));
    const std::string* root = first_data_root(candidates, holds_data);
    files.found = root != nullptr;
    files.data_root = root ? *root : ""; // without data, names resolve as they always did
    std::string data_folder = path_under(files.data_root, "date");
    bool installed_copy = root && is_installed_root(*root, program_folder, installed);
    files.save_folder =
        save_folder_for(data_folder, is_writable_folder(data_folder), installed_copy,
                        std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    files.save_beside_data = files.save_folder == data_folder;
}

// Creates `folder` and any missing folders above it.
bool make_folders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); at++) {
        if (at != folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), SAVE_FOLDER_MODE) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporaries that runs which died while saving left beside
// `path`: regular files of our own naming, over a minute old (a younger one
// may belong to a second copy saving right now).
void sweep_stale_temporaries(const std::string& path) {
    std::string folder = folder_of(path), name = base_name(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    time_t now = time(nullptr);
    while (dirent* entry = readdir(dir)) {
        if (!is_save_temporary_name(entry->d_name, name)) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || now - info.st_mtime <= STALE_TEMPORARY_SECONDS) continue;
        unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

// Says once per run that progress is not being kept, and why.
void tell_save_failure(const std::string& path, const char* reason) {
    if (files.save_failure_told) return;
    files.save_failure_told = true;
    if (path.empty())
        log_message(LogRepeat::Always, "brickwalk: cannot save: %s; progress is not kept", reason);
    else
        log_message(LogRepeat::Always, "brickwalk: cannot save to %s: %s; progress is not kept",
                    path.c_str(), reason);
}

// Where saves go: the folder chosen beside the data or in the player's own
// folder, or the folder of the pack being played.
std::string save_folder(bool* beside_data) {
    std::string folder;
    *beside_data = false;
    if (pack_saves_in_use(&folder)) return folder;
    *beside_data = files.save_beside_data;
    return files.save_folder;
}

// The host path of a saved file; "" when there is nowhere to save.
const std::string& saved_path(const char* file_name) {
    locate();
    auto known = files.saved_paths.find(std::string_view(file_name));
    if (known != files.saved_paths.end()) return known->second;
    bool beside_data = false;
    std::string folder = save_folder(&beside_data);
    std::string path = folder.empty() ? "" : saved_file_path(folder, file_name);
    if (!path.empty()) sweep_stale_temporaries(path);
    return files.saved_paths.emplace(file_name, std::move(path)).first->second;
}

} // namespace

bool files_open(std::string* why) {
    file_size_limit_fails_writes();
    files = FileLayer{};
    locate();
    if (files.found) return true;
    *why = no_data_message(files.tried);
    log_message(LogRepeat::Always, "brickwalk: %s", why->c_str());
    return false;
}

int platform_find_data() {
    file_size_limit_fails_writes();
    files = FileLayer{};
    locate();
    return files.found ? 1 : 0;
}

std::string data_file_path(const char* file_name) {
    locate();
    return path_under(files.data_root, file_name);
}

int32_t platform_read_file(const char* file_name, char* buffer, int32_t capacity) {
    if (!file_name || capacity < 0) return -1;
    if (const std::string* served = served_data_file(file_name)) {
        int32_t size = int32_t(std::min<size_t>(served->size(), size_t(capacity)));
        std::memcpy(buffer, served->data(), size_t(size));
        return size;
    }
    return read_regular_file(data_file_path(file_name), buffer, capacity);
}

int32_t platform_read_saved_file(const char* file_name, char* buffer, int32_t capacity) {
    if (!file_name || capacity < 0) return -1;
    const std::string& path = saved_path(file_name);
    if (path.empty()) return -1;
    return read_regular_file(path, buffer, capacity);
}

int platform_write_saved_file(const char* file_name, const char* bytes, int32_t size) {
    if (!file_name || size < 0) return -1;
    const std::string& path = saved_path(file_name);
    if (path.empty()) {
        tell_save_failure("", "no folder for saves (HOME is not set)");
        return -1;
    }
    errno = 0;
    int error = 0;
    bool beside_data = false;
    save_folder(&beside_data);
    if (!beside_data && !make_folders(folder_of(path))) error = errno ? errno : EIO;
    if (!error) error = replace_file(path, bytes, size_t(size));
#ifdef __EMSCRIPTEN__
    if (error == 0) platform_web_save_written(); // the page's storage keeps it only once synced
#endif
    if (error == 0) return 0;
    tell_save_failure(path, std::strerror(error));
    return -1;
}

std::string platform_saved_file_path(const char* game_name) {
    return game_name ? saved_path(game_name) : "";
}

// --- shared with the rest of the platform (host.h) ---

bool data_folder_found() {
    locate();
    return files.found;
}

std::string shown_data_folder() {
    locate();
    return shown_folder(files.data_root);
}

std::string executable_folder() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    std::string path(buffer, size_t(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash == 0 ? 1 : slash);
}

int open_regular_file(const std::string& path, int64_t* size) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    if (size) *size = info.st_size;
    return fd;
}

bool read_whole_file(const std::string& path, size_t limit, std::vector<uint8_t>* bytes) {
    bytes->clear();
    int64_t size = 0;
    int fd = open_regular_file(path, &size);
    if (fd < 0) return false;
    if (size < 0 || uint64_t(size) > limit) {
        close(fd);
        errno = EFBIG;
        return false;
    }
    bytes->resize(size_t(size));
    size_t total = 0;
    while (total < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + total, bytes->size() - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // shrunk while read: keep what there is
        total += size_t(n);
    }
    close(fd);
    bytes->resize(total);
    return true;
}

static bool write_all(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The temporary goes under a name no other writer uses at the same time, is
// created fresh (never through a link or over a file already there), synced,
// and only then renamed over the file; the folder is synced so that the
// rename itself survives a power cut.
int replace_file(const std::string& path, const char* bytes, size_t size) {
    std::string folder = folder_of(path);
    int fd = -1;
    std::string temporary;
    for (unsigned attempt = 0; attempt < TEMPORARY_ATTEMPTS && fd < 0; attempt++) {
        temporary =
            path_under(folder, save_temporary_name(base_name(path), getpid(), attempt).c_str());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  SAVE_FILE_MODE);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    if (fd < 0) return EEXIST;
    // A file the player gave other permissions keeps them; a link, a device
    // or anything else at the name says nothing about them.
    struct stat old;
    if (lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 0777);
    int error = 0;
    if (!write_all(fd, bytes, size)) error = errno ? errno : EIO;
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}
