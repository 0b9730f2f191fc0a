// libFuzzer target for the image size check: any bytes as a PNG file.
// What the check passes is decoded by SDL_image as the game decodes it; the
// picture must come out at the size the check read, never more than 4096 a
// side (the fuzzer's memory limit catches a decoder that allocates more).
#include "platform/rules/media_check.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char* what, long got, long want) {
    fprintf(stderr, "image check invariant broken: %s: got %ld, want %ld\n", what, got, want);
    abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    IMG_Init(IMG_INIT_PNG);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t width = 0, height = 0;
    const char* fault = png_size_fault(data, size, &width, &height);
    if (fault) return 0;
    if (width < 1 || width > IMAGE_SIDE_LIMIT) broken("width passed", width, IMAGE_SIDE_LIMIT);
    if (height < 1 || height > IMAGE_SIDE_LIMIT) broken("height passed", height, IMAGE_SIDE_LIMIT);
    // The check reads only the header: the same answer from its first bytes.
    uint32_t head_width = 0, head_height = 0;
    if (png_size_fault(data, PNG_HEADER_BYTES, &head_width, &head_height) != nullptr)
        broken("the header alone refused", 0, 0);
    if (head_width != width) broken("width from the header alone", head_width, width);
    if (head_height != height) broken("height from the header alone", head_height, height);

    SDL_RWops* source = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* picture = IMG_LoadPNG_RW(source);
    SDL_RWclose(source);
    if (picture) {
        if (uint32_t(picture->w) != width) broken("decoded width", picture->w, width);
        if (uint32_t(picture->h) != height) broken("decoded height", picture->h, height);
        SDL_FreeSurface(picture);
    }
    return 0;
}
