#include "shell/shell.h"

int main() {
    return game_main();
}
