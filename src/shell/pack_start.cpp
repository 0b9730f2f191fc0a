// What a game plays, settled before its first frame: the game's own twenty
// stages, or a pack's (or one stage's) in their place. The rules stay the
// game's; only the stage files, the number of the last stage and the save's
// folder change.
#include "shell/shell.h"

#include "content/content.h"
#include "content/stage_pack.h"
#include "core/game_state.h"
#include "platform/platform_packs.h"

#include <string>
#include <vector>

namespace {

// Every stage file the game plays is there before play begins, so a data
// folder that holds only some of them is named, not played as empty boards.
bool game_stages_present(std::string* why) {
    std::vector<std::string> names;
    for (int32_t stage = FIRST_STAGE; stage <= LAST_STAGE; stage++)
        names.push_back(stage_data_name(stage));
    // No data folder at all is the platform's to tell as the window opens.
    return platform_find_missing_data(names, why) >= 0;
}

bool start_pack(const char* path, std::string* why) {
    OpenedPack opened;
    if (!open_pack_for_play(path, &opened, why)) return false;
    if (!platform_use_pack_saves(pack_save_key(opened.pack.name, opened.real_path))) {
        *why = "Cannot play " + printable_text(path, PACK_VALUE_LIMIT) + ": no name for its save";
        return false;
    }
    for (int32_t stage = FIRST_STAGE; stage <= opened.pack.stages; stage++)
        platform_serve_data_file(stage_data_name(stage).c_str(), opened.stage_texts[stage - 1]);
    set_last_stage(opened.pack.stages);
    return true;
}

} // namespace

bool prepare_play(const char* path) {
    std::string why;
    bool ready = path ? start_pack(path, &why) : game_stages_present(&why);
    if (!ready) platform_tell_start_failure(why.c_str());
    return ready;
}
