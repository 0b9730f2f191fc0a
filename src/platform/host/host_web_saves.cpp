// The saves of the browser build, kept in the page's IndexedDB. The desktop
// build compiles this file to nothing.
#ifdef __EMSCRIPTEN__
#include "platform/platform_web.h"
#include "platform/rules/file_path.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

namespace {

void (*saves_ready)() = nullptr;
bool sync_running = false;
bool sync_again = false; // a save came while a copy was under way

// The folder the file layer saves into, by its own rule: the page's data is
// an installed copy, so saves go to the player's data folder.
std::string save_folder() {
    return save_folder_for("", false, true, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void start_sync() {
    sync_running = true;
    sync_again = false;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) console.warn("brickwalk: the save was not kept: " + error);
            Module["_web_save_sync_done"]();
        });
    });
    // clang-format on
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void web_save_sync_done() {
    sync_running = false;
    if (sync_again) start_sync();
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_saves_read() {
    if (saves_ready) saves_ready();
}

void platform_web_open_saves(void (*ready)()) {
    saves_ready = ready;
    std::string folder = save_folder();
    // clang-format off
    EM_ASM({
        var folder = UTF8ToString($0);
        var path = "";
        folder.split("/").forEach(function(part) {
            if (!part) return;
            path += "/" + part;
            try { FS.mkdir(path); } catch (e) { /* there already */ }
        });
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(true, function(error) {
            if (error) console.warn("brickwalk: no saves read from the browser: " + error);
            Module["_web_saves_read"]();
        });
    }, folder.c_str());
    // clang-format on
}

void platform_web_save_written() {
    if (sync_running)
        sync_again = true;
    else
        start_sync();
}

int platform_web_saves_syncing() {
    return sync_running || sync_again ? 1 : 0;
}
#endif
