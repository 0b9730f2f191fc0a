// Opening and saving both kinds of stage file. The stage file is read by the
// game's own reading rule and the source by the stage format's parser, so
// that the editor shows exactly what the game and the stage generator will
// see.
#include "editor/editor.h"

#include "content/content.h"
#include "content/stage_source.h"
#include "platform/rules/file_path.h"
#include "platform/platform_editor.h"

#include <cstring>

namespace {

constexpr int64_t LARGEST_STAGE_FILE = 1 << 20; // far above any real stage

std::string source_bytes(const StageDocument* doc) {
    if (!doc->existed || !has_source_board(doc->opened_bytes)) return board_source_text(doc);
    return rewritten_source_text(doc->opened_bytes, doc->cells,
                                 doc->solution_changed ? &doc->solution : nullptr);
}

void read_source(StageDocument* doc, const std::string& bytes) {
    StageSource stage;
    std::string error;
    if (parse_stage_source(bytes, doc->path, stage, error)) {
        std::memcpy(doc->cells, stage.cells, sizeof doc->cells);
        return;
    }
    doc->read_problem = error;
    if (!read_source_board_leniently(bytes, doc->cells)) document_clear(doc);
}

} // namespace

std::string path_without_ending(const std::string& path) {
    std::string name = base_name(path);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, path.size() - name.size() + dot);
}

std::string board_source_text(const StageDocument* doc) {
    std::string name = base_name(path_without_ending(doc->path));
    return new_source_text(name.empty() ? std::string("New stage") : name, doc->cells,
                           doc->solution);
}

int document_stage_number(const StageDocument* doc) {
    return stage_number_of_name(base_name(doc->path));
}

int document_play_stage(const StageDocument* doc) {
    int n = document_stage_number(doc);
    // The game reads stage text for its own stage numbers only.
    return n >= FIRST_STAGE && n <= LAST_STAGE ? n : FIRST_STAGE;
}

bool document_open(StageDocument* doc, const std::string& path) {
    *doc = StageDocument{};
    doc->path = path;
    std::string bytes;
    int read = platform_read_host_file(path.c_str(), &bytes, LARGEST_STAGE_FILE);
    if (read < 0) return false;
    doc->existed = read == 0;
    bool source = doc->existed ? has_source_board(bytes) : has_source_name_start(base_name(path));
    doc->format = source ? StageFormat::StageSource : StageFormat::StageFile;
    if (!doc->existed) {
        document_clear(doc);
    } else if (source) {
        read_source(doc, bytes);
    } else if (!read_stage_codes(bytes.data(), bytes.size(), doc->cells)) {
        doc->read_problem = "this file does not read cleanly; shown as the game reads it";
    }
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
    return true;
}

std::string document_bytes(const StageDocument* doc) {
    if (doc->format == StageFormat::StageSource) return source_bytes(doc);
    // A clean file saved unchanged keeps its own layout byte for byte.
    if (doc->existed && doc->read_problem.empty() && !document_board_changed(doc))
        return doc->opened_bytes;
    return stage_file_text(doc->cells);
}

int document_save(StageDocument* doc) {
    document_end_stroke(doc);
    std::string bytes = document_bytes(doc);
    if (platform_write_host_file(doc->path.c_str(), bytes) != 0) return -1;
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
    doc->existed = true;
    doc->read_problem.clear();
    doc->solution_changed = false;
    return 0;
}
