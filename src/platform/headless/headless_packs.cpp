// The pack part of the seam (platform_packs.h) played from the headless
// record: packs are read from the record's disk, where a folder is the
// names below it; what a pack serves and where its saves go last one run.
#include "platform/headless/headless.h"
#include "platform/rules/file_path.h"
#include "platform/rules/pack_paths.h"

namespace {

// The map is sorted, so the first name not below "a/" is inside folder "a" if anything is. With
// "a-b/x" and "a/pack.txt" held, lower_bound passes "a-b/x" ('-' sorts before '/') and finds
// "a/pack.txt". The slash in the prefix keeps "ab/x" from making "a" a folder. An empty folder
// cannot exist here.
bool is_folder(const std::string& path) {
    std::string prefix = path + "/";
    auto it = headless.files.lower_bound(prefix);
    return it != headless.files.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Slashes at the end are cut before the lookup, so "mypack/" and "mypack" are the same, but a lone
// "/" stays. `real_path` is filled even when the path is refused.
int32_t platform_look_at_path(const char* path, std::string* real_path, std::string* why) {
    std::string name = path ? path : "";
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    *real_path = name;
    if (headless.files.count(name)) return PathFile;
    if (!name.empty() && is_folder(name)) return PathFolder;
    *why = "there is no such file or folder";
    return PathRefused;
}

int32_t platform_read_pack_file(const std::string& folder, const std::string& name, int64_t limit,
                                std::string* bytes, std::string* why) {
    bytes->clear();
    // Checked before the lookup, so a name that leaves the folder is refused even if the record
    // holds a file there.
    if (!is_name_inside_folder(name)) {
        *why = "a name that leaves the pack's folder";
        return PackReadRefused;
    }
    auto it = headless.files.find(path_under(folder, name.c_str()));
    // `why` is left as it was: a missing file is told by the return value alone.
    if (it == headless.files.end()) return PackReadMissing;
    if (int64_t(it->second.size()) > limit) {
        *why = "larger than " + std::to_string(limit) + " bytes";
        return PackReadRefused;
    }
    *bytes = it->second;
    return PackReadDone;
}

void platform_serve_data_file(const char* game_name, const std::string& bytes) {
    // Stored under the same native_path key that platform_read_file looks up, where served bytes
    // come before the record's own file.
    headless.served[native_path(game_name)] = bytes;
}

bool platform_use_pack_saves(const std::string& key) {
    // The key becomes part of every saved file's name, so it must be one plain folder name; a
    // refused key leaves the earlier prefix in force.
    if (!is_plain_folder_name(key)) return false;
    headless.pack_saves = "packs/" + key + "/";
    return true;
}

int32_t platform_find_missing_data(const std::vector<std::string>& game_names, std::string* why) {
    for (const std::string& name : game_names) {
        // Stops at the first name not held. The message drops the key's first folder:
        // "date/img/a.png" is reported as "img/a.png", and a key without a slash stays whole,
        // since npos + 1 is 0.
        std::string key = native_path(name.c_str());
        if (headless.files.count(key)) continue;
        *why = missing_data_message("date", key.substr(key.find('/') + 1));
        return -1;
    }
    return 0;
}

void platform_tell_start_failure(const char* text) {
    headless.start_failures.push_back(text ? text : "");
}
