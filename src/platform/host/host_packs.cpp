// A pack's files on the host, read as untrusted input: never through a link
// that leads out of the pack's folder, never from a pipe or a device, never
// more than asked for. And the game's files while a pack is played: its
// stages served from memory, its saves in a folder of the pack's own.
#include "platform/host/host.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"
#include "platform/rules/pack_paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PackLayer {
    // Data files that read as these bytes (by host-style name, "date/...").
    std::map<std::string, std::string, std::less<>> served;
    bool own_saves = false;  // a pack is played: its saves are kept apart
    std::string save_folder; // where they are kept; "" when nowhere (no HOME)
};

PackLayer packs;

std::string reason(int error) {
    return std::strerror(error);
}

// Reads the open descriptor `fd` of a file of `size` bytes into `bytes`;
// a file that shrinks while read keeps what there was.
bool read_descriptor(int fd, int64_t size, std::string* bytes) {
    bytes->resize(size_t(size));
    size_t total = 0;
    while (total < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + total, bytes->size() - total);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        total += size_t(n);
    }
    bytes->resize(total);
    return true;
}

int32_t refuse(std::string* why, const std::string& what) {
    *why = what;
    return PackReadRefused;
}

// The real path of `name` inside the real folder `inside`: "" with `*result`
// set when there is nothing there or it leads elsewhere.
std::string confined_path(const std::string& inside, const std::string& name, int32_t* result,
                          std::string* why) {
    std::string path = path_under(inside, name.c_str());
    struct stat link;
    if (lstat(path.c_str(), &link) != 0) {
        *result =
            errno == ENOENT || errno == ENOTDIR ? PackReadMissing : refuse(why, reason(errno));
        return "";
    }
    std::string real = resolved(path);
    if (real.empty()) {
        *result = refuse(why, S_ISLNK(link.st_mode) ? "a link that leads nowhere" : reason(errno));
        return "";
    }
    if (!is_path_below(inside, real)) {
        *result = refuse(why, "a link that leads out of the pack's folder");
        return "";
    }
    return real;
}

} // namespace

// The absolute path of `path` with every link resolved; "" (errno set) when
// it cannot be told.
std::string resolved(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return "";
    std::string result = real;
    std::free(real);
    return result;
}

int32_t platform_look_at_path(const char* path, std::string* real_path, std::string* why) {
    struct stat info;
    if (!path || !*path) {
        *why = "no path given";
        return PathRefused;
    }
    if (stat(path, &info) != 0) {
        *why = errno == ENOENT ? "there is no such file or folder" : reason(errno);
        return PathRefused;
    }
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
        *why = "not a folder or a regular file (a pipe or a device?)";
        return PathRefused;
    }
    *real_path = resolved(path);
    if (real_path->empty()) {
        *why = reason(errno);
        return PathRefused;
    }
    return S_ISDIR(info.st_mode) ? PathFolder : PathFile;
}

int32_t platform_read_pack_file(const std::string& folder, const std::string& name, int64_t limit,
                                std::string* bytes, std::string* why) {
    bytes->clear();
    if (!is_name_inside_folder(name)) return refuse(why, "a name that leaves the pack's folder");
    std::string inside = resolved(folder);
    if (inside.empty()) return refuse(why, "the pack's folder: " + reason(errno));
    int32_t result = PackReadDone;
    std::string real = confined_path(inside, name, &result, why);
    if (real.empty()) return result;
    int64_t size = 0;
    int fd = open_regular_file(real, &size);
    if (fd < 0) return refuse(why, "not a regular file (a folder, a pipe or a device)");
    if (size > limit) {
        close(fd);
        return refuse(why, "larger than " + std::to_string(limit) + " bytes");
    }
    bool read_all = read_descriptor(fd, size, bytes);
    int error = errno;
    close(fd);
    return read_all ? PackReadDone : refuse(why, reason(error));
}

void platform_serve_data_file(const char* game_name, const std::string& bytes) {
    packs.served[native_path(game_name)] = bytes;
}

bool platform_use_pack_saves(const std::string& key) {
    if (!is_plain_folder_name(key)) return false;
    packs.own_saves = true;
    packs.save_folder = pack_save_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), key);
    return true;
}

int32_t platform_find_missing_data(const std::vector<std::string>& game_names, std::string* why) {
    if (!data_folder_found()) return 1;
    for (const std::string& name : game_names) {
        int fd = open_regular_file(data_file_path(name.c_str()), nullptr);
        if (fd >= 0) {
            close(fd);
            continue;
        }
        // Shown as found inside the data folder, with the host's slashes.
        std::string shown = native_path(name.c_str());
        *why = missing_data_message(shown_data_folder(), shown.substr(shown.find('/') + 1));
        return -1;
    }
    return 0;
}

// --- shared with the rest of the platform (host.h) ---

const std::string* served_data_file(const char* file_name) {
    if (packs.served.empty()) return nullptr;
    auto it = packs.served.find(std::string_view(native_path(file_name)));
    return it == packs.served.end() ? nullptr : &it->second;
}

bool pack_saves_in_use(std::string* folder) {
    if (!packs.own_saves) return false;
    *folder = packs.save_folder;
    return true;
}
