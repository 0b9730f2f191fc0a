#include "shell/shell.h"

#include <cstdlib>

int main() {
    return game_main() == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
