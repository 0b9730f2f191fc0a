// Both kinds of stage file as bytes, with no file system in sight: the
// stage file read by the game's own reading rule and the source by the
// stage format's parser, so that the editor shows exactly what the game and
// the stage generator will see; and the bytes a save writes.
#include "editor/editor.h"

#include "content/content.h"
#include "content/stage_format.h"
#include "content/stage_source.h"
#include "platform/rules/file_path.h"

#include <cstring>

namespace {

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

void document_read(StageDocument* doc, const std::string& path, const std::string& bytes) {
    *doc = StageDocument{};
    doc->path = path;
    doc->existed = true;
    doc->format = has_source_board(bytes) ? StageFormat::StageSource : StageFormat::StageFile;
    if (doc->format == StageFormat::StageSource)
        read_source(doc, bytes);
    else if (!read_stage_codes(bytes.data(), bytes.size(), doc->cells))
        doc->read_problem = "this file does not read cleanly; shown as the game reads it";
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
}

void document_new(StageDocument* doc, const std::string& path) {
    *doc = StageDocument{};
    doc->path = path;
    doc->format =
        has_source_name_start(base_name(path)) ? StageFormat::StageSource : StageFormat::StageFile;
    document_clear(doc);
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
}

std::string document_bytes(const StageDocument* doc) {
    if (doc->format == StageFormat::StageSource) return source_bytes(doc);
    // A clean file saved unchanged keeps its own layout byte for byte.
    if (doc->existed && doc->read_problem.empty() && !document_board_changed(doc))
        return doc->opened_bytes;
    return stage_file_text(doc->cells);
}

void document_saved(StageDocument* doc, const std::string& bytes) {
    document_end_stroke(doc);
    doc->opened_bytes = bytes;
    std::memcpy(doc->opened_cells, doc->cells, sizeof doc->cells);
    doc->existed = true;
    doc->read_problem.clear();
    doc->solution_changed = false;
}
