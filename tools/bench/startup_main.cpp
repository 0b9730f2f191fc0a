// The game itself, ended right after its first presented frame: the bench
// times it from spawn to the byte this writes on fd 3.
//
// Linked with --wrap on platform_present and platform_process_messages, so
// game_main runs unchanged: the first present is followed by the byte and by
// a closed window, and the game ends the platform and returns as it would.
#include "shell/shell.h"

#include <unistd.h>

#define SYMBOL(name) __asm__(name)
void real_present() SYMBOL("__real__Z16platform_presentv");
int real_process_messages() SYMBOL("__real__Z25platform_process_messagesv");
void wrap_present() SYMBOL("__wrap__Z16platform_presentv");
int wrap_process_messages() SYMBOL("__wrap__Z25platform_process_messagesv");

static bool presented = false;

void wrap_present() {
    real_present();
    if (presented) return;
    presented = true;
    // Nobody listens on fd 3 when this is run by hand; the game still ends.
    char byte = 1;
    ssize_t written = write(3, &byte, 1);
    (void)written;
}

int wrap_process_messages() {
    if (presented) return -1;
    return real_process_messages();
}

int main() {
    return game_main();
}
