// A stage pack open in the editor (content/stage_pack.h): its stages one at
// a time, each edited as its source (src/stageNN.txt) so that a kept
// solution has its place, and saved as both the source and the game's stage
// file (stages/brocksN.txt), as `brickwalk-pack build` would make it. A
// stage after the last one is the pack's next stage, once it is saved.
// Everything is read and written inside the pack's folder, as a pack is
// held to (platform_packs.h).
#include "editor/editor.h"

#include "content/stage_format.h"
#include "content/stage_pack.h"
#include "platform/platform_packs.h"
#include "platform/rules/file_path.h"

#include <cstring>

namespace {

// Far above any real stage file or source.
constexpr int64_t LARGEST_PACK_STAGE = 1 << 20;

bool fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
}

// A file of the pack's folder: PackReadDone with `bytes`, PackReadMissing,
// or PackReadRefused with `why` saying which file.
int32_t read_member(const std::string& folder, const std::string& name, std::string* bytes,
                    std::string* why) {
    std::string reason;
    int32_t read = platform_read_pack_file(folder, name, LARGEST_PACK_STAGE, bytes, &reason);
    if (read == PackReadRefused) *why = name + ": " + reason;
    return read;
}

bool write_member(const std::string& folder, const std::string& name, const std::string& bytes,
                  std::string* why) {
    int error = platform_make_folders(path_folder(path_under(folder, name.c_str())));
    if (error == 0) error = platform_write_pack_file(folder, name, bytes);
    if (error == 0) return true;
    return fail(why, name + ": " + std::strerror(error));
}

// The stage's source; without one, a source made from its stage file's
// board; without either, an empty board.
bool read_pack_stage(const std::string& folder, int number, StageDocument* doc, std::string* why) {
    std::string path = path_under(folder, pack_source_file(number).c_str()), bytes;
    int32_t read = read_member(folder, pack_source_file(number), &bytes, why);
    if (read == PackReadRefused) return false;
    if (read == PackReadDone) {
        document_read(doc, path, bytes);
        return true;
    }
    document_new(doc, path);
    read = read_member(folder, pack_stage_file(number), &bytes, why);
    if (read == PackReadRefused) return false;
    if (read == PackReadMissing) return true;
    StageDocument file;
    document_read(&file, path_under(folder, pack_stage_file(number).c_str()), bytes);
    std::memcpy(doc->cells, file.cells, sizeof doc->cells);
    std::memcpy(doc->opened_cells, file.cells, sizeof doc->cells);
    doc->read_problem = file.read_problem;
    return true;
}

// The stages a key may move to: the pack's, and the one after its last.
int last_open_stage(const Editor* editor) {
    return std::min(editor->pack.stages + 1, PACK_MOST_STAGES);
}

} // namespace

bool path_names_pack(const std::string& path, std::string* folder) {
    std::string real, why;
    int32_t kind = platform_look_at_path(path.c_str(), &real, &why);
    if (kind == PathFolder) *folder = path;
    if (kind == PathFile && names_pack_file(path)) *folder = path_folder(path);
    return (kind == PathFolder || (kind == PathFile && names_pack_file(path)));
}

bool open_pack(Editor* editor, const std::string& folder, std::string* why) {
    StagePack pack;
    std::string reason;
    if (!read_pack_info(folder, &pack, &reason)) return fail(why, reason);
    StageDocument doc;
    if (!read_pack_stage(folder, FIRST_STAGE, &doc, why)) return false;
    editor->pack_folder = folder;
    editor->pack = pack;
    editor->pack_stage = FIRST_STAGE;
    editor->doc = std::move(doc);
    return true;
}

bool open_pack_stage(Editor* editor, int number, std::string* why) {
    if (number < FIRST_STAGE || number > last_open_stage(editor))
        return fail(why, "the pack's stages run from 1 to " + std::to_string(editor->pack.stages));
    StageDocument doc;
    if (!read_pack_stage(editor->pack_folder, number, &doc, why)) return false;
    editor->pack_stage = number;
    editor->doc = std::move(doc);
    return true;
}

int pack_stage_after(const Editor* editor, int step, std::string* why) {
    int number = editor->pack_stage + step;
    if (number >= FIRST_STAGE && number <= last_open_stage(editor)) return number;
    if (number < FIRST_STAGE)
        *why = "This is the pack's first stage";
    else if (number > PACK_MOST_STAGES)
        *why = "A pack holds at most 20 stages";
    else
        *why = "Stage " + std::to_string(editor->pack_stage) + " is new: save it first";
    return 0;
}

bool save_pack_stage(Editor* editor, std::string* why) {
    document_end_stroke(&editor->doc);
    const std::string& folder = editor->pack_folder;
    int number = editor->pack_stage;
    std::string source = document_bytes(&editor->doc);
    if (!write_member(folder, pack_source_file(number), source, why) ||
        !write_member(folder, pack_stage_file(number), stage_file_text(editor->doc.cells), why))
        return false;
    if (number > editor->pack.stages) {
        // A new stage: the pack says it has one more.
        std::string text;
        if (read_member(folder, PACK_FILE_NAME, &text, why) != PackReadDone) {
            if (why->empty()) *why = std::string(PACK_FILE_NAME) + " is gone";
            return false;
        }
        if (!write_member(folder, PACK_FILE_NAME, with_stage_count(text, number), why))
            return false;
        editor->pack.stages = number;
    }
    document_saved(&editor->doc, source);
    return true;
}
