/*
 * Reads a folder's pack.txt into a StagePack, or says in one sentence why it could not.
 */
#include "content/stage_pack.h"

#include "platform/platform_packs.h"

bool read_pack_info(const std::string& folder, StagePack* pack, std::string* why) {
    std::string text, reason;
    int32_t read = platform_read_pack_file(folder, PACK_FILE_NAME, PACK_TEXT_LIMIT, &text, &reason);
    if (read == PackReadMissing) {
        *why = std::string("there is no ") + PACK_FILE_NAME + " in it";
        return false;
    }
    // The parser runs only if the read was not refused; either failure leaves its cause in
    // `reason`.
    if (read == PackReadRefused || !read_pack_text(text, pack, &reason)) {
        *why = std::string(PACK_FILE_NAME) + ": " + reason;
        return false;
    }
    return true;
}
