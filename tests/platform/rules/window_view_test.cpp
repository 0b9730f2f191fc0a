// The picture's place in a window of any size, the mouse mapped back onto
// it, the start-up size and the renderer rule: plain functions.
#include "platform/rules/window_view.h"

#include <gtest/gtest.h>

TEST(PictureInWindow, LargestWholeFactorCentredWithBars) {
    struct Case {
        int window_width, window_height;
        int x, y, width, height;
    } cases[] = {
        {600, 400, 0, 0, 600, 400},        // as the game draws it
        {1200, 800, 0, 0, 1200, 800},      // twice
        {1920, 1080, 360, 140, 1200, 800}, // letterboxed: 2 fits, 3 does not
        {700, 500, 50, 50, 600, 400},      // factor 1, centred
        {1800, 1200, 0, 0, 1800, 1200},    // three times
        {1799, 1200, 299, 200, 1200, 800}, // one pixel short of three times
        {3840, 2160, 420, 80, 3000, 2000}, // 4K: five times
        {601, 401, 0, 0, 600, 400},        // an odd bar pixel goes right and below
        {300, 400, 0, 100, 300, 200},      // smaller than the picture: shrunk to fit
        {600, 300, 75, 0, 450, 300},
    };
    for (const auto& c : cases) {
        PictureRect r = picture_rect(c.window_width, c.window_height);
        EXPECT_EQ(r.x, c.x) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(r.y, c.y) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(r.width, c.width) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(r.height, c.height) << c.window_width << "x" << c.window_height;
    }
}

// A click lands on the same board cell (20 pixels of the picture) at every
// size; over the bars it reads as outside the picture.
TEST(PictureInWindow, MousePositionsMapBackToPicturePixels) {
    struct Case {
        int window_width, window_height;
        int window_x, window_y;
        int x, y;
    } cases[] = {
        {600, 400, 0, 0, 0, 0},
        {600, 400, 599, 399, 599, 399},
        {600, 400, -5, 410, -5, 410}, // outside the window stays outside, unchanged
        {1200, 800, 0, 0, 0, 0},
        {1200, 800, 1, 1, 0, 0},
        {1200, 800, 2, 3, 1, 1},
        {1200, 800, 1199, 799, 599, 399},
        {1200, 800, 2 * 210, 2 * 110, 210, 110}, // board cell (10, 5) at double size
        {1200, 800, 2 * 229 + 1, 2 * 119 + 1, 229, 119},
        {1920, 1080, 360, 140, 0, 0},
        {1920, 1080, 359, 139, -1, -1}, // the first bar pixel left and above: outside
        {1920, 1080, 100, 500, -130, 180},
        {1920, 1080, 1560, 940, 600, 400}, // the first bar pixel right and below
        {1920, 1080, 1559, 939, 599, 399},
        {700, 500, 50, 50, 0, 0},
        {700, 500, 49, 49, -1, -1},
        {700, 500, 649, 449, 599, 399},
        {700, 500, 650, 450, 600, 400},
    };
    for (const auto& c : cases) {
        int x = 0, y = 0;
        window_to_picture(picture_rect(c.window_width, c.window_height), c.window_x, c.window_y, &x,
                          &y);
        EXPECT_EQ(x, c.x) << c.window_width << "x" << c.window_height << " at " << c.window_x;
        EXPECT_EQ(y, c.y) << c.window_width << "x" << c.window_height << " at " << c.window_y;
    }
}

TEST(PictureInWindow, EveryPixelOfABoardCellMapsIntoThatCell) {
    for (int window_width : {600, 1200, 1800, 1920, 2400}) {
        int window_height = window_width * 2 / 3 + (window_width == 1920 ? -200 : 0);
        PictureRect r = picture_rect(window_width, window_height);
        int factor = r.width / 600;
        for (int wx = r.x; wx < r.x + r.width; wx++) {
            int x = 0, y = 0;
            window_to_picture(r, wx, r.y, &x, &y);
            ASSERT_EQ(x, (wx - r.x) / factor) << window_width << " " << wx;
            ASSERT_EQ(y, 0);
        }
    }
}

TEST(StartScale, LargestWholeFactorWhoseWindowFitsTheUsableArea) {
    struct Case {
        int usable_width, usable_height, scale;
    } cases[] = {
        {800, 600, 1},
        {1024, 768, 1},
        {1280, 800, 2},
        {1920, 1050, 2},
        {1920, 1200, 3},
        {2560, 1400, 3},
        {3840, 2120, 5},
        {1199, 1000, 1},
        {640, 360, 1}, // a screen too small
                       // still gets the
                       // picture's own size
        {0, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(start_scale(c.usable_width, c.usable_height), c.scale)
            << c.usable_width << "x" << c.usable_height;
}

TEST(RendererRule, SoftwareRendererOnlyInPlaceOfASoftwareGlRasteriser) {
    struct Case {
        const char* requested;
        const char* gl_renderer;
        bool software;
    } cases[] = {
        {nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {nullptr, "softpipe", true},
        {nullptr, "Mesa X11 swrast", true},
        {nullptr, "Software Rasterizer", true},
        {"", "LLVMPIPE (LLVM 11.0.0, 128 bits)", true}, // an empty variable is not a request
        {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {nullptr, "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {nullptr, "NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {nullptr, nullptr, false},     // not a GL renderer: keep what SDL chose
        {"opengl", "llvmpipe", false}, // SDL_RENDER_DRIVER always wins
        {"opengles2", "llvmpipe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefer_software_renderer(c.requested, c.gl_renderer), c.software)
            << (c.requested ? c.requested : "(unset)") << " / "
            << (c.gl_renderer ? c.gl_renderer : "(none)");
}

// A machine without a GPU device once spent ~190 ms of every start asking GL
// (in a child) for a name that could only be a software rasteriser.
TEST(RendererRule, GpuDevicesAreTheRenderNodesCardsAndNvidiaDevices) {
    const struct {
        const char* folder;
        const char* entry;
        bool gpu;
    } cases[] = {
        {"/dev/dri", "renderD128", true}, {"/dev/dri", "card0", true},
        {"/dev", "nvidia0", true},        {"/dev", "nvidiactl", true},
        {"/dev/dri", "by-path", false},   {"/dev/dri", ".", false},
        {"/dev", "card0", false},         {"/dev", "tty0", false},
        {"/dev", "renderD128", false},    {"/dev/dri", "nvidia0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_gpu_device(c.folder, c.entry), c.gpu) << c.folder << "/" << c.entry;
}
