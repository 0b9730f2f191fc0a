/*
 * Judges names and paths as text alone and builds the folder for a pack's saves, joining a key to
 * a path only once is_plain_folder_name accepts it.
 */
#include "platform/rules/pack_paths.h"

#include "platform/rules/file_path.h"

namespace {

constexpr size_t FOLDER_NAME_LIMIT = 64;
constexpr const char* PACK_SAVES_SUBFOLDER = "packs";

} // namespace

bool is_name_inside_folder(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "a/" the start reaches 2, the size, and
    // the empty last part is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool is_path_below(const std::string& folder, const std::string& path) {
    if (folder.empty() || folder[0] != '/') return false;
    // The closing slash keeps "/data/packs2/x" from counting as below "/data/packs".
    std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

bool is_plain_folder_name(const std::string& name) {
    if (name.empty() || name.size() > FOLDER_NAME_LIMIT || name[0] == '.') return false;
    for (char c : name) {
        bool allowed =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::string pack_save_folder(const char* xdg_data_home, const char* home, const std::string& key) {
    std::string player = player_data_folder(xdg_data_home, home);
    // An empty player folder must stop here, since path_under would take it as the working
    // directory and return a relative "packs/..." path.
    if (player.empty() || !is_plain_folder_name(key)) return "";
    return path_under(path_under(player, PACK_SAVES_SUBFOLDER), key.c_str());
}

std::string missing_data_message(const std::string& data_folder, const std::string& file) {
    return "The data folder is not whole.\nIt lacks " + file + ", found in\n  " + data_folder;
}
