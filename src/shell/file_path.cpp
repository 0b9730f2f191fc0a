/*
 * Swaps backslashes for slashes in a copy; null gives an empty path.
 */
#include "shell/file_path.h"

std::string native_path(const char* game_name) {
    std::string path = game_name ? game_name : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
