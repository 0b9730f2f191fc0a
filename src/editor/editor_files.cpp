// The document through the platform: opened from and saved to the
// designer's own paths, a save replacing the file whole.
#include "editor/editor.h"

#include "content/stage_format.h"
#include "platform/platform_editor.h"
#include "platform/rules/file_path.h"

namespace {

constexpr int64_t LARGEST_STAGE_FILE = 1 << 20; // far above any real stage

// The kind of file a name asks for: a source's or a stage file's name says
// it; any other name keeps the kind the document has.
StageFormat format_for_name(const std::string& name, StageFormat otherwise) {
    if (has_source_name_start(name)) return StageFormat::StageSource;
    int number = stage_number_of_name(name);
    if (number > 0 && stage_file_name(number) == name) return StageFormat::StageFile;
    return otherwise;
}

} // namespace

bool document_open(StageDocument* doc, const std::string& path, std::string* why) {
    std::string bytes;
    int read = platform_read_host_file(path.c_str(), &bytes, LARGEST_STAGE_FILE);
    if (read < 0) {
        if (why) *why = "it is not a readable stage file (a folder, or over 1 MiB)";
        return false;
    }
    if (read == 1)
        document_new(doc, path);
    else
        document_read(doc, path, bytes);
    return true;
}

int document_save(StageDocument* doc, std::string* why) {
    document_end_stroke(doc);
    std::string bytes = document_bytes(doc);
    if (platform_write_host_file(doc->path.c_str(), bytes, why) != 0) return -1;
    document_saved(doc, bytes);
    return 0;
}

int document_save_as(StageDocument* doc, const std::string& path, std::string* why) {
    document_end_stroke(doc);
    StageDocument moved = *doc;
    moved.path = path;
    moved.format = format_for_name(base_name(path), doc->format);
    if (moved.format != doc->format) {
        // Written afresh in the other kind: nothing of the old layout fits.
        moved.existed = false;
        moved.opened_bytes.clear();
    }
    std::string bytes = document_bytes(&moved);
    if (platform_write_host_file(path.c_str(), bytes, why) != 0) return -1;
    doc->path = path;
    doc->format = moved.format;
    document_saved(doc, bytes);
    return 0;
}
