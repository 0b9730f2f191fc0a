/*
 * Turns the game's backslashed names into host paths and picks folders for its data and saves by
 * string work alone; what depends on the disk comes in as flags or through the holds_data
 * callback. data_root_candidates lists the roots, first_data_root tries them in that order, and
 * is_installed_root answers what save_folder_for takes as data_is_installed. As a root, an empty
 * string means the working directory, but as the result of player_data_folder it means no folder
 * at all, so test for it before joining paths.
 */
#include "platform/rules/file_path.h"

#include <algorithm>

std::string native_path(const char* game_name) {
    std::string path = game_name ? game_name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string path_under(const std::string& root, const char* name) {
    std::string path = native_path(name);
    if (root.empty() || (!path.empty() && path[0] == '/')) return path;
    if (root.back() == '/') return root + path;
    return root + "/" + path;
}

// Trailing slashes are skipped first, so "/opt/game/bin/" and "/opt/game/bin" both give
// "/opt/game". "/bin" gives "/", while "/", "" and a bare "bin" give "", meaning no parent.
static std::string parent_of(const std::string& folder) {
    size_t end = folder.find_last_not_of('/');
    if (end == std::string::npos) return "";
    size_t slash = folder.find_last_of('/', end);
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return folder.substr(0, slash);
}

static constexpr const char* INSTALLED_BESIDE_PROGRAM = "share/brickwalk";

static std::string installed_beside(const std::string& executable_folder) {
    std::string prefix = parent_of(executable_folder);
    // An empty prefix must stay empty: path_under would read it as the working directory and
    // return a relative share/brickwalk. "/usr/bin" gives "/usr/share/brickwalk".
    return prefix.empty() ? "" : path_under(prefix, INSTALLED_BESIDE_PROGRAM);
}

std::vector<std::string> data_root_candidates(const std::string& executable_folder,
                                              const std::string& installed_root) {
    // Put in ahead of the loop, which drops empty strings.
    std::vector<std::string> roots = {""};
    for (const std::string& root : {executable_folder, parent_of(executable_folder),
                                    installed_beside(executable_folder), installed_root}) {
        if (root.empty()) continue;
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    return roots;
}

bool is_installed_root(const std::string& root, const std::string& executable_folder,
                       const std::string& installed_root) {
    // Comes first because either installed path may itself be empty and would then equal the
    // working directory.
    if (root.empty()) return false;
    return root == installed_root || root == installed_beside(executable_folder);
}

// The result points into `candidates`, so that vector must outlive it and stay unchanged.
const std::string* first_data_root(const std::vector<std::string>& candidates,
                                   const std::function<bool(const std::string&)>& holds_data) {
    for (const std::string& root : candidates)
        if (holds_data(root)) return &root;
    return nullptr;
}

const char* const REQUIRED_DATA_FILES[2] = {"date\\stages\\brocks1.txt", "date\\title.png"};

std::string no_data_message(const std::vector<std::string>& folders_tried) {
    std::string text = "No data folder found.\nIt needs";
    const char* joint = " ";
    for (const char* name : REQUIRED_DATA_FILES) {
        // Shown as found inside the data folder, with the host's slashes.
        std::string shown = native_path(name);
        // Cuts through the first slash: "date/stages/brocks1.txt" is shown as
        // "stages/brocks1.txt".
        text += joint + shown.substr(shown.find('/') + 1);
        joint = " and ";
    }
    text += "; folders tried:";
    std::vector<std::string> listed;
    for (const std::string& folder : folders_tried) {
        if (std::find(listed.begin(), listed.end(), folder) != listed.end()) continue;
        listed.push_back(folder);
        text += "\n  " + folder;
    }
    return text;
}

static constexpr const char* SAVE_SUBFOLDER = "brickwalk";

std::string player_data_folder(const char* xdg_data_home, const char* home) {
    // Relative values are invalid by the XDG rules and would depend on
    // where the game was started.
    if (xdg_data_home && xdg_data_home[0] == '/') return path_under(xdg_data_home, SAVE_SUBFOLDER);
    if (home && home[0] == '/') return path_under(home, ".local/share/brickwalk");
    return "";
}

std::string save_folder_for(const std::string& data_folder, bool data_folder_writable,
                            bool data_is_installed, const char* xdg_data_home, const char* home) {
    if (data_folder_writable && !data_is_installed) return data_folder;
    return player_data_folder(xdg_data_home, home);
}

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string path_folder(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Backslashes are converted before base_name looks for '/', so "date\save.txt" ends up as
// "save.txt" in the save folder.
std::string saved_file_path(const std::string& save_folder, const char* game_name) {
    return path_under(save_folder, base_name(native_path(game_name)).c_str());
}

static constexpr const char* TEMPORARY_SUFFIX = ".tmp";

// "a.txt", process 812 and attempt 0 give "a.txt.tmp.812.0". is_save_temporary_name parses this
// form, so change both together.
std::string save_temporary_name(const std::string& file_name, long process_id, unsigned attempt) {
    return file_name + TEMPORARY_SUFFIX + "." + std::to_string(process_id) + "." +
           std::to_string(attempt);
}

// Moves `at` past a run of digits and fails on an empty run; the caller checks what follows.
static bool is_number_at(const std::string& text, size_t* at) {
    size_t from = *at;
    while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9') (*at)++;
    return *at > from;
}

bool is_save_temporary_name(const std::string& entry, const std::string& file_name) {
    std::string fixed = file_name + TEMPORARY_SUFFIX;
    if (entry.compare(0, fixed.size(), fixed) != 0) return false;
    if (entry.size() == fixed.size()) return true;
    size_t at = fixed.size();
    // The entry is longer than the fixed part here, so this read is in range. The digits may reach
    // the end, so the second separator needs its own bound check: "a.txt.tmp.812" fails there.
    if (entry[at++] != '.' || !is_number_at(entry, &at)) return false;
    if (at >= entry.size() || entry[at++] != '.' || !is_number_at(entry, &at)) return false;
    return at == entry.size();
}
