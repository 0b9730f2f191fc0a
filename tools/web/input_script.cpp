/*
 * Turns an InputScript into its line-based text and back. script_text folds equal neighbouring
 * frames into one counted line, and parse_script expands the counts again. The save passes through
 * escaped on the way out and unescaped on the way in, so its raw bytes can't break the line
 * structure.
 */
#include "input_script.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sstream>

// Space and backslash are escaped as well as unprintable bytes: "a b" becomes a\x20b. The loop
// variable is unsigned so that a byte such as 0xff prints as \xff and not as a sign-extended
// number.
static std::string escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c > ' ' && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out;
}

// On false, out keeps the bytes decoded before the bad escape.
static bool unescaped(const std::string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // "\xHH": the three characters after the backslash must be there.
        if (i + 3 >= text.size() || text[i + 1] != 'x' || !std::isxdigit(uint8_t(text[i + 2])) ||
            !std::isxdigit(uint8_t(text[i + 3])))
            return false;
        // Both digits were checked above, so stoi can't throw here.
        out += char(std::stoi(text.substr(i + 2, 2), nullptr, 16));
        // Three here and one from the loop step pass the four characters of the escape.
        i += 3;
    }
    return true;
}

std::string script_text(const InputScript& script) {
    std::string out = "brickwalk-input 1\nname " + script.name + "\n";
    // An empty save still gets its line, which keeps it distinct from having no save.
    if (script.has_save) out += "save " + escaped(script.save) + "\n";
    // Frames 5, 5, 5, 7 give a run of 3 and then a run of 1; i jumps by the run, which is at least
    // 1.
    for (size_t i = 0; i < script.frames.size();) {
        size_t run = 1;
        while (i + run < script.frames.size() && script.frames[i + run] == script.frames[i]) run++;
        const FrameInput& f = script.frames[i];
        char line[96];
        std::snprintf(line, sizeof line, "%zu %d %d %d %d\n", run, f.pad, f.mouse_x, f.mouse_y,
                      f.buttons);
        out += line;
        i += run;
    }
    return out;
}

// Clears out first, but a failure further down leaves in it what was read up to that line.
bool parse_script(const std::string& text, InputScript& out, std::string& error) {
    out = InputScript{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool headed = false;
    while (std::getline(lines, line)) {
        number++;
        // getline drops only the newline, so text with CRLF endings still has a carriage return
        // here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (!headed) {
            if (line != "brickwalk-input 1") return fail("not a brickwalk input script");
            headed = true;
        } else if (line.rfind("name ", 0) == 0) {
            out.name = line.substr(5);
        } else if (line.rfind("save ", 0) == 0) {
            if (!unescaped(line.substr(5), out.save)) return fail("bad escape in the save");
            out.has_save = true;
        } else {
            // The sixth conversion catches trailing text: a good line converts exactly five items,
            // while "3 0 0 0 0 x" converts six and is refused.
            long count = 0;
            FrameInput f;
            char rest = 0;
            if (std::sscanf(line.c_str(), "%ld %d %d %d %d %c", &count, &f.pad, &f.mouse_x,
                            &f.mouse_y, &f.buttons, &rest) != 5 ||
                count < 1 || count > 1000000)
                return fail("expected COUNT PAD X Y BUTTONS");
            out.frames.insert(out.frames.end(), size_t(count), f);
        }
    }
    // Reached without a header when the text holds nothing but blank and comment lines.
    if (!headed) {
        error = "empty script";
        return false;
    }
    return true;
}
