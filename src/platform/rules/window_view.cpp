/*
 * Works out in whole numbers where the picture lies in the window, maps positions back through
 * that rectangle, and chooses the start size and renderer. window_to_picture divides by the
 * rectangle's sides, which picture_rect keeps at 1 or more.
 */
#include "platform/rules/window_view.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace {

// Division rounding down, so that positions left of or above the picture
// never round into its first column or row.
int floor_div(long long a, long long b) {
    // Division truncates towards zero, so -1 / 2 gives 0; a remainder with differing signs takes
    // one off, giving -1.
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return static_cast<int>(q);
}

} // namespace

PictureRect picture_rect(int window_width, int window_height) {
    PictureRect rect;
    // A 1300 by 900 window gives factor 2: 1200 by 800 at (50, 50). Factor 0 means that a side is
    // too small, and the picture shrinks.
    int factor = std::min(window_width / picture_width, window_height / picture_height);
    if (factor >= 1) {
        rect.width = picture_width * factor;
        rect.height = picture_height * factor;
    } else if (window_width * picture_height < window_height * picture_width) {
        // The window is narrower than 3:2, so its width sets the size: 300 by 300 shows 300 by 200
        // at y 50.
        rect.width = std::max(window_width, 1);
        rect.height = std::max(window_width * picture_height / picture_width, 1);
    } else {
        rect.height = std::max(window_height, 1);
        rect.width = std::max(window_height * picture_width / picture_height, 1);
    }
    rect.x = (window_width - rect.width) / 2;
    rect.y = (window_height - rect.height) / 2;
    return rect;
}

void window_to_picture(const PictureRect& rect, int window_x, int window_y, int* picture_x,
                       int* picture_y) {
    *picture_x = floor_div(static_cast<long long>(window_x - rect.x) * picture_width, rect.width);
    *picture_y = floor_div(static_cast<long long>(window_y - rect.y) * picture_height, rect.height);
}

int start_scale(int usable_width, int usable_height) {
    return std::max(1, std::min(usable_width / picture_width, usable_height / picture_height));
}

bool prefer_software_renderer(const char* requested_driver, const char* gl_renderer) {
    if (requested_driver && *requested_driver) return false;
    if (!gl_renderer) return false;
    std::string name(gl_renderer);
    // The names below must stay lower-case to match. Taking unsigned char keeps negative values
    // out of tolower.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(rasteriser) != std::string::npos) return true;
    return false;
}

bool is_gpu_device(const char* folder, const char* entry) {
    std::string_view in(folder), name(entry);
    // The folder must match exactly: "/dev/dri/" with a trailing slash finds nothing.
    if (in == "/dev/dri") return name.starts_with("renderD") || name.starts_with("card");
    return in == "/dev" && name.starts_with("nvidia");
}
