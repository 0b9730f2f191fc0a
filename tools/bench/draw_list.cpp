/*
 * Turns the SDL layer's record of a frame into a list of draws that can be replayed or split into
 * parts for timing. frame_ops reads the record and writes blend changes as separate entries
 * between the draws. Both replay_through_layer and split_by_part walk that list from the front, so
 * its order has to be kept: a blend entry governs the images after it until the next one.
 */
#include "draw_list.h"

#include "platform/platform.h"
#include "platform/platform_tools.h"

DrawCapture capture;

namespace {

DrawOp blend_op(int32_t mode, int32_t strength) {
    DrawOp op;
    op.kind = DrawKind::Blend;
    op.mode = mode;
    op.strength = strength;
    return op;
}

// Anything that is neither text nor image becomes a rotated draw, so clears have to be filtered
// out beforehand.
DrawOp op_of(const FrameDraw& draw) {
    DrawOp op;
    op.kind = draw.kind == FrameDrawKind::Text    ? DrawKind::Text
              : draw.kind == FrameDrawKind::Image ? DrawKind::Image
                                                  : DrawKind::Rotated;
    op.x = draw.x;
    op.y = draw.y;
    op.image = draw.image;
    op.transparent = draw.transparent;
    op.mirror = draw.mirror;
    op.scale = draw.scale;
    op.angle = draw.angle;
    op.colour = draw.colour;
    op.text = draw.text;
    return op;
}

} // namespace

std::vector<DrawOp> frame_ops() {
    int32_t count = 0;
    const FrameDraw* draws = platform_frame_draws(&count);
    std::vector<DrawOp> ops;
    int32_t mode = BLEND_PLAIN, strength = BLEND_FULL_STRENGTH;
    for (int32_t i = 0; i < count; i++) {
        const FrameDraw& draw = draws[i];
        if (draw.kind == FrameDrawKind::Clear) continue;
        // Text carries no blend here, so a text between two images of the same blend adds no
        // change.
        if (draw.kind != FrameDrawKind::Text) {
            // A differing strength alone is enough for a change. Images drawn plain, glowing,
            // glowing, plain give six entries: the four images, one change before the second and
            // one before the fourth.
            if (draw.blend_mode != mode || draw.blend_strength != strength)
                ops.push_back(blend_op(draw.blend_mode, draw.blend_strength));
            mode = draw.blend_mode;
            strength = draw.blend_strength;
            // The first name noted for a handle stays, across calls too; a handle without a name
            // is left out.
            if (const char* file = platform_image_file_name(draw.image))
                capture.files.emplace(draw.image, file);
        }
        ops.push_back(op_of(draw));
    }
    // Ending on plain lets the same list be replayed again from the state it assumes at its start.
    if (mode != BLEND_PLAIN || strength != BLEND_FULL_STRENGTH)
        ops.push_back(blend_op(BLEND_PLAIN, BLEND_FULL_STRENGTH));
    return ops;
}

void replay_through_layer(const std::vector<DrawOp>& ops) {
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawKind::Image: platform_draw_image(op.x, op.y, op.image, op.transparent); break;
        case DrawKind::Rotated:
            platform_draw_image_rotated(op.x, op.y, op.scale, op.angle, op.image, op.transparent,
                                        op.mirror);
            break;
        case DrawKind::Blend: platform_set_blend_mode(op.mode, op.strength); break;
        case DrawKind::Text:
            // The text is already formatted, so it goes through "%s" to keep a percent sign in it
            // from being read as a format.
            platform_draw_text(op.x, op.y, op.colour, "%s", op.text.c_str());
            break;
        }
    }
}

// Sorts by blend, position, transparency and scale, since a draw has no label of its own. Blend
// changes go to the glow part, so it switches its own blend on when replayed alone.
std::map<std::string, std::vector<DrawOp>> split_by_part(const std::vector<DrawOp>& ops,
                                                         int32_t player_image) {
    std::map<std::string, std::vector<DrawOp>> parts;
    int32_t mode = 0;
    for (const DrawOp& op : ops) {
        std::string part;
        switch (op.kind) {
        case DrawKind::Blend:
            mode = op.mode;
            part = "glow";
            break;
        case DrawKind::Text: part = "panel texts"; break;
        case DrawKind::Image:
            // The blend is tested before the position, so a glowing image counts as glow wherever
            // it lies. Otherwise x = 400 is the edge of the panel: an image at (400, 0) is the
            // panel image, one at (420, 30) an icon, one at (380, 40) a cell.
            if (mode == 2)
                part = "glow";
            else if (op.x == 0 && op.y == 0)
                part = "background";
            else if (op.x == 400 && op.y == 0)
                part = "panel image";
            else if (op.x >= 400)
                part = "panel icons";
            else
                part = "cells";
            break;
        case DrawKind::Rotated:
            // Enemies are the opaque rotated draws. The exact scale of 1.0 tells the player from
            // particles that share the player's image.
            if (!op.transparent)
                part = "enemies";
            else if (op.image == player_image && op.scale == 1.0)
                part = "player";
            else
                part = "particles";
            break;
        }
        parts[part].push_back(op);
    }
    return parts;
}
