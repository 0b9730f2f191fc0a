// brickwalk-pack: makes a stage pack (content/stage_pack.h), adds stages to
// it from their sources, builds its stage files and verifies that every
// stage is cleared by its solution under the stage verifier's rules, with
// the depth probe's table. Each command says what it did on stdout and what
// failed on stderr; the exit status is 0 only when nothing failed.
#pragma once

#include "content/stage_pack.h"
#include "content/stage_source.h"

#include <string>

constexpr int PACK_TOOL_DONE = 0;
constexpr int PACK_TOOL_FAILED = 1; // a command line refused is 2 (core/command_line.h)

// What the options of the command line set.
struct PackOptions {
    std::string name, author, licence; // new: the pack's text
    std::string attempts;              // verify: the depth probe's random attempts
    bool no_depth = false;             // verify: without the depth probe
};

// --- pack_commands.cpp ---
int make_new_pack(const std::string& folder, const PackOptions& options);
// Adds the source as the pack's next stage: its source and stage file.
int add_stage(const std::string& folder, const std::string& source_path);
// Writes every stage file that differs from what its source gives.
int build_pack(const std::string& folder);

// --- pack_verify.cpp ---
int verify_pack(const std::string& folder, const PackOptions& options);

// --- pack_files.cpp: what the commands share ---
// Says `what` on stderr after the program's name; returns PACK_TOOL_FAILED.
int tool_failure(const std::string& what);
// A value of the pack or of the command line, made safe to print.
std::string shown(const std::string& text);
// The pack's pack.txt, read and its text kept in `text`; false after saying why.
bool read_tool_pack(const std::string& folder, StagePack* pack, std::string* text);
// A file of the pack, at most `limit` bytes: PackRead* (platform_packs.h),
// with `why` for a refused one.
int32_t read_member(const std::string& folder, const std::string& name, int64_t limit,
                    std::string* bytes, std::string* why);
// Replaces a file of the pack; false after saying why.
bool write_member(const std::string& folder, const std::string& name, const std::string& bytes);
// Reads and parses stage `number`'s source: PackReadDone with `source` and
// its text filled, PackReadMissing, or PackReadRefused with `why`.
int32_t read_stage_source_of(const std::string& folder, int number, StageSource* source,
                             std::string* text, std::string* why);
