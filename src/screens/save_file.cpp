#include "screens/screens.h"

#include "shell/file_path.h"
#include "shell/game_state.h"
#include "shell/text_reader.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static const char* const SAVE_FILE = "date\\save.dat";

// The best score, a comma, the stage to continue from, as "%d,%d" reads
// them: reading stops at the first mismatch, and whatever was not read keeps
// its value. Anything after the second number is ignored.
static void read_save(TextReader* text) {
    int32_t value;
    if (!text_read_integer(text, &value)) return;
    game.hi_score = value;
    if (text_peek(text) != ',') return;
    text_skip_char(text);
    if (text_read_integer(text, &value)) game.continue_stage = value;
}

void read_save_text(const char* text, size_t size) {
    TextReader reader;
    text_reader_from_memory(&reader, text, size);
    read_save(&reader);
}

void read_save_file() {
    std::FILE* file = std::fopen(native_path(SAVE_FILE).c_str(), "r");
    if (!file) return; // no save yet: nothing read
    TextReader reader;
    text_reader_from_file(&reader, file);
    read_save(&reader);
    std::fclose(file);
}

// The new save goes to a temporary file beside the old one and only replaces
// it by a rename once it is complete on disk, so a crash or a full disk leaves
// either the old save or the new one, never a truncated file. Any failure
// leaves the old save as it was; the game goes on without a word. The
// temporary file has one fixed name, so a save cut off before its rename
// leaves at most that one file behind, which the next save reuses.
void write_save_file() {
    std::string path = native_path(SAVE_FILE);
    std::string temp = path + ".tmp";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return; // folder missing or not writable
    // Keep the old save's permissions, or the usual ones for a first save.
    struct stat old;
    fchmod(fd, stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(temp.c_str());
        return;
    }
    bool written = std::fprintf(file, "%d,%d", game.hi_score, game.continue_stage) > 0;
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return;
    }
    // Make the rename itself durable.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}
