// The pack tool's extras on the host: writing a pack's files inside its own
// folder, making folders, a scratch folder for the stage tools, and running
// those tools. Only brickwalk-pack calls these.
#include "platform/host/host.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"
#include "platform/rules/pack_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// The helpers' folder under the install prefix ("lib/brickwalk"), and that
// folder under the prefix the build was configured for.
#ifndef BRICKWALK_HELPER_SUBDIR
#define BRICKWALK_HELPER_SUBDIR ""
#endif
#ifndef BRICKWALK_HELPER_DIR
#define BRICKWALK_HELPER_DIR ""
#endif

namespace {

// Folders the tool makes are the designer's, readable by others as a
// shared pack is.
constexpr mode_t PACK_FOLDER_MODE = 0755;
// How often a running helper is asked after.
constexpr useconds_t HELPER_POLL_MICROSECONDS = 20000;

bool is_executable_file(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

} // namespace

int platform_write_pack_file(const std::string& folder, const std::string& name,
                             const std::string& bytes) {
    if (!is_name_inside_folder(name)) return EINVAL;
    std::string inside = resolved(folder);
    if (inside.empty()) return errno ? errno : ENOENT;
    std::string path = path_under(inside, name.c_str());
    // The file's own folder must be the pack's or lie below it: a folder
    // that is a link to elsewhere would carry the write out of the pack. A
    // link at the file's own name is replaced, never written through.
    std::string parent = resolved(path_folder(path));
    if (parent.empty()) return errno ? errno : ENOENT;
    if (parent != inside && !is_path_below(inside, parent)) return EXDEV;
    return replace_file(path_under(parent, base_name(path).c_str()), bytes.data(), bytes.size());
}

int platform_make_folders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); at++) {
        if (at != path.size() && path[at] != '/') continue;
        std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), PACK_FOLDER_MODE) != 0 && errno != EEXIST) return errno;
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : EEXIST;
}

std::string platform_make_pack_scratch() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/brickwalk-pack.XXXXXX";
    if (!mkdtemp(pattern.data())) return "";
    return pattern;
}

void platform_remove_pack_scratch(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

namespace {

// Where the helpers may be: beside the program (a build folder), in the
// helpers' folder of the prefix the program lies in (an install moved
// elsewhere, or unpacked to look at), and where the build put them.
std::vector<std::string> helper_folders() {
    std::string program = executable_folder();
    std::string beside_prefix;
    if (!program.empty() && program != "/" && *BRICKWALK_HELPER_SUBDIR)
        beside_prefix = path_under(path_folder(program), BRICKWALK_HELPER_SUBDIR);
    return {program, beside_prefix, BRICKWALK_HELPER_DIR};
}

} // namespace

std::string platform_helper_program(const char* name) {
    for (const std::string& folder : helper_folders()) {
        if (folder.empty()) continue;
        std::string path = path_under(folder, name);
        if (is_executable_file(path)) return path;
    }
    return "";
}

int platform_run_helper(const std::string& program, const std::vector<std::string>& args,
                        const std::string& output_path) {
    std::fflush(nullptr); // what we said comes before what it says
    ChildSpawn spawn;
    spawn.program = program;
    spawn.args = args;
    spawn.output_path = output_path;
    Child child = start_child(spawn);
    if (child.pid <= 0) return -1;
    int status = 0;
    int done = 0;
    while ((done = child_status(child.pid, &status)) == 0) usleep(HELPER_POLL_MICROSECONDS);
    return done == 1 ? status : -1;
}
