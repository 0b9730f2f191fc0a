// Stage sources and stage files on disk, for the command-line tools: the
// format itself lives in src/content/, which reads and writes text only.
#pragma once

#include "content/stage_source.h"

#include <string>
#include <vector>

// "tools/stages/src/stage07.txt" for 7 under the given folder.
std::string stage_source_path(const std::string& folder, int number);
// "date/stages/brocks7.txt" for 7 under the given folder.
std::string stage_file_path(const std::string& folder, int number);

// Reads a source file. On failure returns false and says why (with the line).
bool read_stage_source(const std::string& path, StageSource& out, std::string& error);

// Reads the sources of stages first..last that exist, checking that each has
// its stage file. False (with the reason printed) when one cannot be read.
bool read_stage_sources(const std::string& sources, const std::string& files, int first, int last,
                        std::vector<StageSource>& stages);
bool read_stage_sources(const std::string& sources, const std::string& files,
                        const std::vector<int>& numbers, std::vector<StageSource>& stages);
