// The draws of one frame as the game issued them, read from the SDL layer's
// own list of the frame's draws (platform_tools.h), so the SDL floor can
// replay exactly the same list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class DrawKind { Image, Rotated, Blend, Text };

struct DrawOp {
    DrawKind kind = DrawKind::Image;
    int32_t x = 0, y = 0; // top-left, or centre of a rotated draw
    int32_t image = 0;
    int32_t transparent = 0, mirror = 0;
    double scale = 1.0, angle = 0.0;
    int32_t mode = 0, strength = 0; // blend change
    uint32_t colour = 0;
    std::string text; // formatted text
};

struct DrawCapture {
    std::vector<DrawOp> ops;              // the frame's draws in order
    std::map<int32_t, std::string> files; // image handle -> file name it was loaded from
};

extern DrawCapture capture;

// The draws the frame being made has asked for so far, without its clear. The
// layer keeps the blend with each image: it comes back as a blend change
// before each image drawn under another blend than the image before it (plain
// at first), and one back to plain at the end where the last image was not.
// The file of each image drawn is noted in capture.files.
std::vector<DrawOp> frame_ops();

// Issues `ops` through the SDL layer's own operations.
void replay_through_layer(const std::vector<DrawOp>& ops);

// The frame's draws by what they show (background, cells, glow, particles,
// enemies, player, panel image, icons, texts), each in its original order.
std::map<std::string, std::vector<DrawOp>> split_by_part(const std::vector<DrawOp>& ops,
                                                         int32_t player_image);
