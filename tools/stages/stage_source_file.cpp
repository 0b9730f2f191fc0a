// Reading a stage source from disk, for the command-line tools; the parser
// itself works on text so that the editor can use it through the platform.
#include "stage_source.h"

#include <fstream>
#include <sstream>

bool read_stage_source(const std::string& path, StageSource& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse_stage_source(text.str(), path, out, error);
}
