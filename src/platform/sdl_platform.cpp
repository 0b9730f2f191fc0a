// Placeholder until the SDL layer lands: a window that closes at once.
#include "platform/platform.h"
// Lets callers link without a window or device: start-up, message handling and loading return -1,
// input reads as zero, and drawing and sound do nothing.
int platform_start() { return -1; }
void platform_end() {}
int platform_process_messages() { return -1; }
void platform_present() {}
void platform_clear() {}
void platform_map_key(int32_t, int32_t) {}
int32_t platform_read_pad() { return 0; }
// Writes through both pointers unconditionally, so neither may be null.
void platform_read_mouse(int32_t* x, int32_t* y) { *x = *y = 0; }
int32_t platform_read_mouse_buttons() { return 0; }
int32_t platform_load_image(const char*) { return -1; }
void platform_draw_image(int32_t, int32_t, int32_t, int32_t) {}
void platform_draw_image_rotated(int32_t, int32_t, double, double, int32_t, int32_t, int32_t) {}
void platform_set_blend_mode(int32_t, int32_t) {}
// Red lands in bits 16 to 23: (255, 128, 0) gives 0xFF8000. Channels must be 0 to 255, since
// nothing masks them.
uint32_t platform_make_colour(int32_t r, int32_t g, int32_t b) { return (r << 16) | (g << 8) | b; }
void platform_draw_text(int32_t, int32_t, uint32_t, const char*, ...) {}
int32_t platform_load_sound(const char*, int32_t) { return -1; }
void platform_play_sound(int32_t) {}
void platform_play_music(const char*) {}
int32_t platform_random(int32_t) { return 0; }
