/*
 * Gives tests a throwaway working directory, whole-file reads and writes, a way to shed root's
 * file powers, and a strict parser for two comma-separated integers. WorkingFolder changes the
 * current directory of the whole process, so while one is alive the relative paths in
 * plant_required_data land in the temporary folder. source_data_folder is built from
 * starting_folder instead, so it keeps pointing at the original place.
 */
#include "trust_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fs = std::filesystem;

WorkingFolder::WorkingFolder() {
    char pattern[] = "/tmp/brickwalk-trust-XXXXXX";
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array; afterwards it
    // holds the real folder name.
    if (!mkdtemp(pattern)) abort();
    path = pattern;
    previous = fs::current_path();
    fs::current_path(path);
}

WorkingFolder::~WorkingFolder() {
    // Step out first, so the process does not sit in a directory that is about to be deleted.
    fs::current_path(previous);
    std::error_code ignored;
    // A test may have left the folder read-only.
    for (auto& entry : fs::recursive_directory_iterator(path, ignored))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Taken before any test changes the working directory.
static const fs::path starting_folder = fs::current_path();

fs::path source_data_folder() {
    return starting_folder / "date";
}

void plant_required_data() {
    fs::create_directories("date/stages");
    write_file("date/stages/brocks1.txt", "4");
    write_file("date/title.png", "stand-in");
}

bool obey_file_permissions() {
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const int dropped[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    for (int cap : dropped) {
        // Capability sets are split into 32-bit words: word cap / 32, bit cap % 32. Clearing the
        // permitted bit as well stops the process from raising the capability again.
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

static bool parse_int(const std::string& text, size_t* at, long* value) {
    size_t i = *at;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        i++;
    }
    size_t digits_from = i;
    long v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot overflow however long the text is. 2147483648
        // itself passes here because it is valid after a minus sign; the range check below rejects
        // it when positive.
        if (v > 2147483648L) return false;
        i++;
    }
    if (i == digits_from) return false;
    v = negative ? -v : v;
    if (v > 2147483647L || v < -2147483648L) return false;
    *value = v;
    *at = i;
    return true;
}

bool parse_exact_pair(const std::string& text, long* first, long* second) {
    size_t at = 0;
    if (!parse_int(text, &at, first)) return false;
    if (at >= text.size() || text[at] != ',') return false;
    at++;
    if (!parse_int(text, &at, second)) return false;
    // Trailing text fails: "7919,1" ends at 6 of 6, but with a newline added at stays 6 of 7.
    return at == text.size();
}
