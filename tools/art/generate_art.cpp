// Draws every picture of the game into the data folder.
//   generate_art [output folder]   (default: date)
//   generate_art --icons FOLDER     the desktop icons
// Small pictures come from the text grids of sprites.cpp, larger ones are
// drawn here in code; all from one palette, all deterministic.
#include "canvas.h"
#include "sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Fully transparent black, the starting colour of cells and the default for the '.' pixels of a
// grid.
const Rgba clear_px = rgb(0, 0, 0, 0);
// The status panel's paper colour. Icons drawn opaque on the panel keep this
// colour in their transparent pixels, so they sit on the panel seamlessly
// whether or not the alpha channel is honoured.
const Rgba panel_paper = rgb(222, 232, 244);

Rgba P(char key) {
    return palette(key);
}
Rgba with_alpha(Rgba c, int a) {
    return rgb(c.r, c.g, c.b, a);
}

// Stops the whole program on uneven rows, because sprite would accept them and quietly leave the
// short ends clear. An empty grid skips the loop, so g[0] is not touched.
Canvas from_grid(const Grid& g, Rgba clear = clear_px) {
    for (const auto& row : g)
        if (row.size() != g[0].size()) {
            std::fprintf(stderr, "ragged sprite row: %s\n", row.c_str());
            std::exit(1);
        }
    return sprite(g, clear);
}

// A block with a light top-left rim and a dark bottom-right rim.
void bevel(Canvas& c, int x, int y, int w, int h, Rgba body, Rgba light, Rgba dark) {
    // The dark sides are drawn after the light ones, so they take the top-right and bottom-left
    // corners.
    fill_rect(c, x, y, w, h, body);
    fill_rect(c, x, y, w, 1, light);
    fill_rect(c, x, y, 1, h, light);
    fill_rect(c, x, y + h - 1, w, 1, dark);
    fill_rect(c, x + w - 1, y, 1, h, dark);
}

// The game's cell size, fully transparent: the base for pictures that do not fill their square.
Canvas cell() {
    return make_canvas(20, 20, clear_px);
}

// ---------------------------------------------------------------- blocks

Canvas brick() {
    // Starts as solid mortar; the bricks are laid on it 9 wide and 4 high in steps of 10 and 5, so
    // mortar remains between them.
    Canvas c = make_canvas(20, 20, P('m'));
    // The fixed seed is renewed on every call, so the cell, the title and the desktop icon all get
    // the same brick.
    Noise n{0x1234567u};
    for (int course = 0; course < 4; ++course) {
        // Odd courses move half a brick to the right. Starting at k = -1 fills the gap this
        // leaves: in course 1 that brick spans -5 to 3, and clipping keeps columns 0 to 3.
        int y = course * 5, shift = course % 2 ? 5 : 0;
        for (int k = -1; k < 3; ++k) {
            int x0 = k * 10 + shift, x1 = x0 + 9; // 9 wide, mortar column after it
            for (int yy = y; yy < y + 4; ++yy)
                for (int xx = std::max(x0, 0); xx < std::min(x1, 20); ++xx) {
                    // Top row light, bottom row dark. Random specks are drawn just for the two
                    // rows between, so a change to these conditions also shifts the later specks.
                    Rgba col = P('r');
                    if (yy == y)
                        col = P('o');
                    else if (yy == y + 3)
                        col = P('R');
                    else if (n.below(9) == 0)
                        col = mix(P('r'), P('R'), 0.5);
                    put(c, xx, yy, col);
                }
        }
    }
    return c;
}

Canvas hard_brick() {
    // Four heavy granite stones with a crack each: breakable, but only with a pickaxe.
    Canvas c = make_canvas(20, 20, P('G'));
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx) {
            int x = sx * 10, y = sy * 10;
            // The outline goes on last and covers the outer pixels of the bevel; the highlight at
            // (x + 1, y + 1) lies inside it and survives.
            bevel(c, x, y, 10, 10, P('g'), P('h'), P('G'));
            put(c, x + 1, y + 1, P('W'));
            frame_rect(c, x, y, 10, 10, P('k'));
        }
    Noise n{0xBEEF01u};
    // Positions run from 1 to 18, so the specks stay off the outer border. The cracks come
    // afterwards, so no speck breaks them.
    for (int i = 0; i < 14; ++i) put(c, 1 + n.below(18), 1 + n.below(18), mix(P('g'), P('G'), 0.6));
    line(c, 3, 3, 6, 6, P('G'));
    line(c, 6, 6, 6, 8, P('G'));
    line(c, 13, 12, 16, 15, P('G'));
    line(c, 16, 15, 17, 15, P('G'));
    return c;
}

Canvas wall() {
    // Riveted dark steel: nothing breaks it.
    Canvas c = make_canvas(20, 20, P('K'));
    bevel(c, 0, 0, 20, 20, P('K'), P('h'), P('k'));
    fill_rect(c, 1, 1, 18, 1, P('g'));
    fill_rect(c, 1, 1, 1, 18, P('g'));
    frame_rect(c, 4, 4, 12, 12, P('k'));
    fill_rect(c, 5, 5, 10, 10, P('G'));
    // Two diagonals from corner to corner of the 10 by 10 plate that starts at (5, 5).
    for (int i = 0; i < 10; ++i) put(c, 5 + i, 5 + i, P('K'));
    for (int i = 0; i < 10; ++i) put(c, 14 - i, 5 + i, P('K'));
    for (int bx : {2, 16})
        for (int by : {2, 16}) {
            // Each rivet is a 2 by 2 square with a lit top-left and a dark bottom-right pixel,
            // near one of the four corners.
            fill_rect(c, bx, by, 2, 2, P('h'));
            put(c, bx + 1, by + 1, P('k'));
            put(c, bx, by, P('w'));
        }
    return c;
}

// Emblems tell the four colours apart without relying on hue alone.
void emblem(Canvas& c, char colour, Rgba ink) {
    // Drawn around (10, 10), the middle of a cell; callers that need it elsewhere draw it on a
    // cell of their own and paste that. An unknown colour draws nothing.
    switch (colour) {
    case 'b': ring(c, 10, 10, 2.0, 4.2, ink); break; // ring
    case 'a':
        frame_rect(c, 7, 7, 6, 6, ink);
        frame_rect(c, 8, 8, 4, 4, ink);
        break;                                                      // square
    case 'e': fill_triangle(c, 10, 5.5, 15, 14, 5, 14, ink); break; // triangle
    case 'y':                                                       // diamond
        // d runs from the side corners on row 10 to the tips on rows 6 and 14. The left edges are
        // drawn a second time one column further left, so each tip is two pixels wide, in columns
        // 9 and 10.
        for (int d = 0; d <= 4; ++d) {
            put(c, 10 - 4 + d, 10 - d, ink), put(c, 10 + 4 - d, 10 - d, ink);
            put(c, 10 - 4 + d, 10 + d, ink), put(c, 10 + 4 - d, 10 + d, ink);
            put(c, 9 - 4 + d, 10 - d, ink), put(c, 9 - 4 + d, 10 + d, ink);
        }
        break;
    }
}

// Holds palette keys, not colours; P turns them into colours where they are used.
struct Hue {
    char body, light, dark;
};
// Yellow is the default, so an unknown key gets the yellow set.
Hue hue_of(char colour) {
    switch (colour) {
    case 'b': return {'b', 'c', 'B'};
    case 'a': return {'a', 'p', 'A'};
    case 'e': return {'e', 'l', 'E'};
    default: return {'y', 'w', 'Y'};
    }
}

Canvas colour_block(char colour) {
    Hue h = hue_of(colour);
    Canvas c = make_canvas(20, 20, P(h.body));
    // The whole square is painted dark first; the bevel is inset by one pixel, so a dark outline
    // remains.
    fill_rect(c, 0, 0, 20, 20, P('k'));
    bevel(c, 1, 1, 18, 18, P(h.body), P(h.light), P(h.dark));
    // A second, softer rim inside the first: half-transparent strips tint the body instead of
    // replacing it, which gives the block rounder shading.
    blend_rect(c, 2, 2, 16, 1, with_alpha(P(h.light), 150));
    blend_rect(c, 2, 2, 1, 16, with_alpha(P(h.light), 150));
    blend_rect(c, 2, 17, 16, 1, with_alpha(P(h.dark), 180));
    blend_rect(c, 17, 2, 1, 16, with_alpha(P(h.dark), 180));
    put(c, 3, 3, P('w'));
    put(c, 4, 3, P('w'));
    put(c, 3, 4, P('w'));
    emblem(c, colour, P(h.dark));
    return c;
}

Canvas ghost_block(char colour) {
    // The same block as a hollow: dashed rim, faint hatching, emblem outline only.
    Hue h = hue_of(colour);
    Canvas c = cell();
    // fill_rect stores the alpha of 40 directly, so the inside of the picture itself is
    // see-through.
    fill_rect(c, 1, 1, 18, 18, with_alpha(P(h.body), 40));
    for (int i = 0; i < 20; ++i) {
        // Three pixels on, three off: 0 to 2, 6 to 8, 12 to 14, then 18 and 19. The same pattern
        // serves all four sides.
        bool on = (i / 3) % 2 == 0;
        if (!on) continue;
        put(c, i, 0, P(h.body));
        put(c, i, 19, P(h.body));
        put(c, 0, i, P(h.body));
        put(c, 19, i, P(h.body));
    }
    // Diagonals five pixels apart. Negative offsets start them left of the square so that the
    // lower-left and upper-right halves are both covered; the test keeps them within 2 to 17,
    // clear of the rim.
    for (int d = -20; d < 20; d += 5)
        for (int x = 0; x < 20; ++x) {
            int y = x + d;
            if (y > 1 && y < 18 && x > 1 && x < 18) blend(c, x, y, with_alpha(P(h.light), 90));
        }
    emblem(c, colour, with_alpha(P(h.light), 230));
    return c;
}

Canvas placed_block() {
    // A block of ice the player has set down.
    Canvas c = make_canvas(20, 20, P('I'));
    // The dark fill survives as a one-pixel outline, because the bevel drawn next is inset by one.
    fill_rect(c, 0, 0, 20, 20, P('k'));
    bevel(c, 1, 1, 18, 18, P('i'), P('C'), P('I'));
    fill_rect(c, 2, 2, 15, 1, P('w'));
    fill_rect(c, 2, 2, 1, 12, P('W'));
    // Two slanting glints running up to the right, then a crack of two joined lines below the
    // sparkle.
    for (int i = 0; i < 6; ++i) blend(c, 5 + i, 9 - i, with_alpha(P('w'), 200));
    for (int i = 0; i < 4; ++i) blend(c, 9 + i, 15 - i, with_alpha(P('w'), 160));
    line(c, 12, 5, 15, 8, with_alpha(P('I'), 200));
    line(c, 15, 8, 14, 11, with_alpha(P('I'), 200));
    // A five-pixel sparkle centred on (15, 4), drawn last so nothing covers it.
    put(c, 15, 4, P('w'));
    put(c, 14, 4, P('C'));
    put(c, 16, 4, P('C'));
    put(c, 15, 3, P('C'));
    put(c, 15, 5, P('C'));
    return c;
}

Canvas movable_block() {
    // A wooden crate with a four-way arrow: it slides one cell.
    Canvas c = make_canvas(20, 20, P('N'));
    fill_rect(c, 0, 0, 20, 20, P('k'));
    bevel(c, 1, 1, 18, 18, P('n'), P('t'), P('N'));
    frame_rect(c, 2, 2, 16, 16, P('N'));
    // Darker seams on rows 3, 7, 11 and 15 divide the crate into planks.
    for (int y = 3; y < 17; y += 4) fill_rect(c, 3, y, 14, 1, mix(P('n'), P('N'), 0.5));
    Rgba a = P('y');
    // Two crossing bars form the shafts; the four triangles add a head at each end.
    fill_rect(c, 9, 5, 2, 10, a);
    fill_rect(c, 5, 9, 10, 2, a);
    fill_triangle(c, 10, 3, 7, 6.5, 13, 6.5, a);
    fill_triangle(c, 10, 17, 7, 13.5, 13, 13.5, a);
    fill_triangle(c, 3, 10, 6.5, 7, 6.5, 13, a);
    fill_triangle(c, 17, 10, 13.5, 7, 13.5, 13, a);
    put(c, 9, 9, P('Y'));
    put(c, 10, 10, P('Y'));
    return c;
}

Canvas move_target() {
    // Target brackets: the crate may be moved here.
    Canvas c = cell();
    fill_rect(c, 1, 1, 18, 18, with_alpha(P('l'), 45));
    Rgba ink = P('l'), edge = P('E');
    // Every step extends both arms of all four corner brackets by one pixel, to six in the end.
    // The dark edge runs one pixel further in, so the bright brackets keep a contrast line on
    // light backgrounds.
    for (int k = 0; k < 6; ++k) {
        put(c, k, 0, ink), put(c, 0, k, ink), put(c, 19 - k, 0, ink), put(c, 19, k, ink);
        put(c, k, 19, ink), put(c, 0, 19 - k, ink), put(c, 19 - k, 19, ink),
            put(c, 19, 19 - k, ink);
        put(c, k + 1, 1, edge), put(c, 1, k + 1, edge), put(c, 18 - k, 1, edge),
            put(c, 18, k + 1, edge);
        put(c, k + 1, 18, edge), put(c, 1, 18 - k, edge), put(c, 18 - k, 18, edge),
            put(c, 18, 18 - k, edge);
    }
    ring(c, 10, 10, 2.5, 4.3, ink);
    fill_rect(c, 9, 9, 2, 2, P('w'));
    return c;
}

// ---------------------------------------------------------------- things

Canvas spike() {
    Canvas c = cell();
    fill_rect(c, 0, 16, 20, 4, P('G'));
    fill_rect(c, 0, 16, 20, 1, P('g'));
    fill_rect(c, 0, 19, 20, 1, P('k'));
    // Four spikes, each 5 wide. The dark triangle comes first and is slightly larger, so it shows
    // as an outline around a lit left half and a shaded right half that meet at mid.
    for (int s = 0; s < 4; ++s) {
        double x0 = s * 5.0, mid = x0 + 2.5;
        fill_triangle(c, x0, 16.5, mid, 1.0, x0 + 5.0, 16.5, P('k'));
        fill_triangle(c, x0 + 0.9, 16.0, mid, 2.8, mid, 16.0, P('w'));
        fill_triangle(c, mid, 2.8, mid, 16.0, x0 + 4.1, 16.0, P('h'));
        // int(mid) picks the pixel column of the point: 2 for the first spike, where mid is 2.5,
        // and 7 for the second.
        put(c, int(mid), 2, P('a'));
        put(c, int(mid), 3, P('a'));
        put(c, int(mid) - 1, 4, P('a'));
    }
    return c;
}

Canvas start_pad() {
    Canvas c = cell();
    for (int y = 2; y < 16; ++y) {
        // The glow thickens downwards, from alpha 20 on row 2 to 98 on row 15, just above the pad.
        int a = 20 + (y - 2) * 6;
        fill_rect(c, 5, y, 10, 1, with_alpha(P('C'), a));
    }
    fill_rect(c, 2, 16, 16, 3, P('I'));
    fill_rect(c, 3, 16, 14, 1, P('C'));
    fill_rect(c, 1, 19, 18, 1, P('k'));
    put(c, 1, 17, P('k')), put(c, 18, 17, P('k')), put(c, 1, 18, P('k')), put(c, 18, 18, P('k'));
    // An upward chevron: the walk begins here.
    for (int i = 0; i < 4; ++i) {
        // Columns 9 - i and 10 + i mirror each other about the middle of the cell. The second
        // chevron is the same shape four rows lower and fainter.
        put(c, 10 - i - 1, 6 + i, P('w'));
        put(c, 10 + i, 6 + i, P('w'));
        put(c, 10 - i - 1, 10 + i, with_alpha(P('w'), 170));
        put(c, 10 + i, 10 + i, with_alpha(P('w'), 170));
    }
    return c;
}

Canvas door() {
    Canvas c = make_canvas(20, 20, P('k'));
    bevel(c, 0, 0, 20, 20, P('G'), P('h'), P('k'));
    // Clears the opening inside the stone frame; the planks then leave a dark line along its left,
    // right and top sides.
    fill_rect(c, 2, 2, 16, 18, P('k'));
    for (int x = 3; x < 17; ++x)
        for (int y = 3; y < 20; ++y) {
            // Planks repeat every five columns: a dark seam at 3, 8 and 13, a light edge beside
            // it, and plain wood for the rest.
            int plank = (x - 3) % 5;
            Rgba col = plank == 0 ? P('N') : plank == 1 ? P('t') : P('n');
            put(c, x, y, col);
        }
    // Two iron bands with a nail at each end, laid over the planks and so drawn after them.
    for (int y : {5, 15}) {
        fill_rect(c, 3, y, 14, 2, P('g'));
        fill_rect(c, 3, y, 14, 1, P('h'));
        put(c, 4, y, P('k')), put(c, 15, y, P('k'));
    }
    // A gold lock plate with a keyhole: it needs a key.
    fill_rect(c, 7, 8, 6, 6, P('u'));
    fill_rect(c, 7, 8, 6, 1, P('y'));
    fill_rect(c, 7, 8, 1, 6, P('y'));
    fill_rect(c, 8, 9, 4, 4, P('Y'));
    fill_rect(c, 9, 9, 2, 2, P('k'));
    put(c, 9, 11, P('k')), put(c, 10, 11, P('k')), put(c, 9, 12, P('k')), put(c, 10, 12, P('k'));
    return c;
}

Canvas warp(bool in) {
    Canvas c = cell();
    if (in) {
        // A violet whirl that swallows: dark at the heart, arms curling inward.
        fill_circle(c, 10, 10, 9.5, with_alpha(P('V'), 200));
        // Three arms, each a third of a turn (2.0944 radians) from the last. As f goes from 0 to 1
        // an arm winds through 4.2 radians while its radius shrinks from 10 to about 1.
        for (int arm = 0; arm < 3; ++arm)
            for (int t = 0; t < 60; ++t) {
                double f = t / 60.0;
                double ang = arm * 2.0944 + f * 4.2;
                double r = 9.0 * (1.0 - f) + 1.0;
                int x = int(std::floor(10 + r * std::cos(ang))),
                    y = int(std::floor(10 + r * std::sin(ang)));
                // The outer half of each arm is the lighter violet, the inner half the darker one.
                put(c, x, y, f < 0.5 ? P('q') : P('v'));
            }
        // The dark heart and the rim are drawn after the arms, so they trim both of their ends.
        fill_circle(c, 10, 10, 2.6, P('k'));
        ring(c, 10, 10, 9.0, 10.0, P('k'));
    } else {
        // A bright ring that bursts outward, with rays.
        for (int r = 0; r < 8; ++r) {
            // Eight rays, an eighth of a turn (0.785398 radians) apart.
            double ang = r * 0.785398;
            // Distances 7 to 9 lie just outside the disc of radius 6.8 drawn next, so the rays
            // stand clear of it.
            for (int t = 7; t < 10; ++t) {
                int x = int(std::floor(10 + t * std::cos(ang))),
                    y = int(std::floor(10 + t * std::sin(ang)));
                put(c, x, y, P('y'));
            }
        }
        // From the largest disc to the smallest: each covers the middle of the one before and
        // leaves a ring of it showing.
        fill_circle(c, 10, 10, 6.8, P('z'));
        ring(c, 10, 10, 6.0, 6.8, P('Z'));
        fill_circle(c, 10, 10, 5.0, P('y'));
        fill_circle(c, 10, 10, 3.0, P('w'));
        for (int i = 0; i < 4; ++i) {
            put(c, 10, 3 + i, P('w')); // bright cross: light pours out
        }
    }
    return c;
}

Canvas no_flip_zone() {
    Canvas c = cell();
    fill_rect(c, 0, 0, 20, 20, with_alpha(P('a'), 55));
    for (int i = 0; i < 20; ++i) {
        // Two pixels on, two off, on all four sides at once.
        if ((i / 2) % 2) continue;
        put(c, i, 0, P('a')), put(c, i, 19, P('a')), put(c, 0, i, P('a')), put(c, 19, i, P('a'));
    }
    // An up-and-down arrow, struck through.
    Rgba w = P('w');
    fill_rect(c, 9, 5, 2, 10, w);
    fill_triangle(c, 10, 2.5, 6.5, 6.5, 13.5, 6.5, w);
    fill_triangle(c, 10, 17.5, 6.5, 13.5, 13.5, 13.5, w);
    // The prohibition ring and its bar come after the arrow so that they cross it.
    ring(c, 10, 10, 6.6, 8.3, P('a'));
    for (int i = -5; i <= 5; ++i) {
        // The bar is two red pixels wide along the diagonal, with a darker pixel under it as a
        // shadow.
        put(c, 10 + i, 10 + i, P('a'));
        put(c, 10 + i + 1, 10 + i, P('a'));
        put(c, 10 + i, 10 + i + 1, P('A'));
    }
    return c;
}

Canvas rotator() {
    // A disc with a clockwise three-quarter arrow: the board turns.
    Canvas c = cell();
    fill_circle(c, 10, 10, 9.8, P('k'));
    fill_circle(c, 10, 10, 8.8, P('K'));
    // The arc runs clockwise (growing screen angle) from 2 o'clock round to
    // 12 o'clock, where its head points on into the gap.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Polar coordinates of the pixel's centre about the middle of the disc; y grows
            // downwards, which is why a growing angle turns clockwise.
            double dx = x + 0.5 - 10, dy = y + 0.5 - 10, d = std::hypot(dx, dy);
            double a = std::atan2(dy, dx) * 180 / 3.14159265358979;
            // atan2 answers from -180 to 180; this moves it to 0 to 360 for the comparison below.
            if (a < 0) a += 360;
            // The arc passes through angle 0, so it is the union of two ranges: 335 up to 360 and
            // 0 up to 262. The gap lies between 262 and 335. The inner pixels are darker for a
            // rounded look.
            if (d >= 4.0 && d <= 7.0 && (a >= 335 || a <= 262))
                put(c, x, y, d < 5.0 ? P('Z') : P('z'));
        }
    // Arrowhead at the open end, pointing along the turn (to the right).
    const double end = 266 * 3.14159265358979 / 180, r = 5.5;
    // The head's base sits at 266 degrees, just past the arc's end, at radius 5.5, the middle of
    // the band from 4 to 7.
    double px = 10 + r * std::cos(end), py = 10 + r * std::sin(end);
    double tx = -std::sin(end), ty = std::cos(end); // clockwise tangent
    double nx = std::cos(end), ny = std::sin(end);  // outward
    // Base corners lie inward and outward from that point and the tip lies along the tangent. The
    // dark triangle is the larger, so it frames the orange one drawn over it.
    fill_triangle(c, px + nx * 4.4, py + ny * 4.4, px - nx * 4.4, py - ny * 4.4, px + tx * 6.0,
                  py + ty * 6.0, P('k'));
    fill_triangle(c, px + nx * 3.3, py + ny * 3.3, px - nx * 3.3, py - ny * 3.3, px + tx * 4.6,
                  py + ty * 4.6, P('z'));
    fill_circle(c, 10, 10, 1.6, P('w'));
    return c;
}

Canvas orb(char colour) {
    // A switch: a glass ball on a stone pedestal, glowing in the colour it makes solid.
    Hue h = hue_of(colour);
    Canvas c = cell();
    fill_rect(c, 5, 14, 10, 3, P('g'));
    fill_rect(c, 5, 14, 10, 1, P('h'));
    fill_rect(c, 3, 17, 14, 3, P('G'));
    fill_rect(c, 3, 17, 14, 1, P('g'));
    frame_rect(c, 3, 17, 14, 3, P('k'));
    put(c, 5, 15, P('k')), put(c, 14, 15, P('k'));
    // Dark outline, shaded glass, then the body colour. The last disc is moved up and to the left,
    // which leaves a dark crescent at the lower right.
    fill_circle(c, 10, 8, 7.4, P('k'));
    fill_circle(c, 10, 8, 6.4, P(h.dark));
    fill_circle(c, 9.3, 7.3, 5.0, P(h.body));
    // The ball carries the emblem of the blocks it makes solid, so the two
    // states differ in shape as well as in colour.
    Canvas mark = cell();
    // emblem always draws around (10, 10), but the ball is centred on (10, 8). Drawing on a
    // separate transparent cell and pasting it two rows higher lines them up.
    emblem(mark, colour, P(h.dark));
    paste(c, mark, 0, -2);
    ring(c, 10, 8, 5.2, 6.4, with_alpha(P(h.light), 110)); // glassy rim light
    // The highlights come after the emblem and the rim light, so they stay bright.
    fill_rect(c, 6, 4, 2, 2, P('w'));
    put(c, 8, 3, P(h.light));
    put(c, 5, 6, P(h.light));
    return c;
}

// ---------------------------------------------------------------- screens

void snowflakes(Canvas& c, uint32_t seed, int count, int y_max,
                const std::function<bool(int, int)>& keep_clear) {
    // Position, size and strength are drawn for every flake before keep_clear is asked. Changing
    // the cleared area therefore removes or restores flakes without moving the others.
    Noise n{seed};
    for (int i = 0; i < count; ++i) {
        int x = n.below(c.w), y = n.below(y_max);
        // About one flake in six is 2 by 2 pixels; the rest are single pixels.
        int size = n.below(6) == 0 ? 2 : 1;
        int a = 90 + n.below(140);
        if (keep_clear(x, y)) continue;
        blend_rect(c, x, y, size, size, with_alpha(P('w'), a));
    }
}

// A winter sky at dusk with hills and pines; used by the first background,
// the title and the unused wide background.
void dusk_scene(Canvas& c, uint32_t seed, const std::function<bool(int, int)>& keep_clear,
                int mx = -1, int my = 52) {
    Rgba top = rgb(18, 20, 52), mid = rgb(58, 50, 108), low = rgb(142, 96, 140);
    // The horizon is at three quarters of the height: row 300 of a picture 400 high. The stars,
    // ridges, snowfield and pines are all placed relative to it.
    int horizon = c.h * 3 / 4;
    for (int y = 0; y < c.h; ++y) {
        // t reaches 0.6 at row 180 of 400, where the first gradient hands over to the second.
        // Below the horizon t exceeds 1 and mix clamps it to the lowest colour.
        double t = double(y) / horizon;
        Rgba col = t < 0.6 ? mix(top, mid, t / 0.6) : mix(mid, low, (t - 0.6) / 0.4);
        // Ordered dithering between bands keeps the gradient pixel-art flat.
        for (int x = 0; x < c.w; ++x) {
            Rgba px = col;
            // On odd rows, every fourth pixel is nudged towards the top colour; x + y shifts the
            // pattern between those rows.
            if (((x + y) & 3) == 0 && (y & 1)) px = mix(col, top, 0.06);
            put(c, x, y, px);
        }
    }
    // Here a masked star is dropped before its strength is drawn, so changing keep_clear alters
    // the stars that follow it.
    Noise n{seed};
    for (int i = 0; i < c.w * c.h / 700; ++i) {
        // Stars keep to the upper two thirds of the sky, rows 0 to 199 in a picture 400 high.
        int x = n.below(c.w), y = n.below(horizon * 2 / 3);
        if (keep_clear(x, y)) continue;
        int a = 80 + n.below(170);
        blend(c, x, y, with_alpha(P('w'), a));
        // About one star in twelve gets a fainter cross of four neighbours at a third of its
        // strength.
        if (n.below(12) == 0) {
            blend(c, x - 1, y, with_alpha(P('W'), a / 3)),
                blend(c, x + 1, y, with_alpha(P('W'), a / 3));
            blend(c, x, y - 1, with_alpha(P('W'), a / 3)),
                blend(c, x, y + 1, with_alpha(P('W'), a / 3));
        }
    }
    // Moon.
    if (mx < 0) mx = c.w - 70;
    // Just the moon's centre is tested against the mask, so callers must choose a place where the
    // whole disc fits.
    if (!keep_clear(mx, my)) {
        fill_circle(c, mx, my, 22, with_alpha(rgb(240, 236, 220), 30));
        fill_circle(c, mx, my, 16, rgb(240, 236, 218));
        // A smaller disc in a sky tone, set to the upper right, bites into the bright one and
        // leaves a crescent.
        fill_circle(c, mx + 6, my - 4, 13, mix(top, mid, 0.3));
    }
    // Far mountains with snowy tops.
    auto ridge = [&](double base, double amp, double f1, double f2, Rgba rock, Rgba snow,
                     double ph) {
        for (int x = 0; x < c.w; ++x) {
            // hgt is the row of the ridge's top, so subtracting raises it. Two sine waves of
            // different length, shifted by ph, make the outline irregular.
            double hgt =
                base - amp * (0.6 * std::sin(x * f1 + ph) + 0.4 * std::sin(x * f2 + 2 * ph));
            // A zigzag that lifts the ridge by up to 4.25 pixels and repeats about every 46
            // columns.
            hgt -= std::fabs(std::fmod(x * 0.37 + ph * 40, 17.0) - 8.5) * 0.5; // craggy
            for (int y = int(hgt); y < c.h; ++y) {
                if (keep_clear(x, y)) continue;
                // The snow cap follows the outline and is deeper on larger ridges: 8.6 rows for an
                // amplitude of 36.
                put(c, x, y, y < hgt + 5 + amp * 0.1 ? snow : rock);
            }
        }
    };
    // Distant things first: each ridge, the snowfield and then the pines cover the lower part of
    // what stands behind them.
    ridge(horizon - 30, 36, 0.021, 0.053, rgb(70, 66, 122), rgb(186, 180, 220), 0.7);
    ridge(horizon + 2, 22, 0.034, 0.071, rgb(44, 44, 88), rgb(150, 156, 200), 2.1);
    // Snowfield.
    for (int x = 0; x < c.w; ++x) {
        // The edge of the snow waves by at most 8 rows around horizon + 34, so between 326 and 342
        // in a picture 400 high.
        double g = horizon + 34 + 5 * std::sin(x * 0.03) + 3 * std::sin(x * 0.11);
        for (int y = int(g); y < c.h; ++y) {
            if (keep_clear(x, y)) continue;
            // The snow darkens over its first 60 rows and then stays at the second colour, because
            // mix clamps t.
            double t = (y - g) / 60.0;
            put(c, x, y, mix(rgb(200, 206, 236), rgb(132, 140, 190), t));
        }
    }
    // Pines along the snowfield.
    Noise pn{seed ^ 0x9e3779b9u};
    // The pines have their own generator, so they do not move when a different mask changes how
    // many numbers the stars use up.
    for (int i = 0; i < c.w / 26; ++i) {
        int px = pn.below(c.w), base = horizon + 36 + pn.below(10), ht = 28 + pn.below(26);
        for (int y = 0; y < ht; ++y) {
            // Half the width grows towards the foot, and the first two rows of every seven are
            // narrowed by 2, which makes the tiers of boughs. With ht = 28, row 14 gives 1 + 4 - 2
            // = 3 and row 16 gives 1 + 5 = 6.
            int half = 1 + (y * 9 / ht) - ((y % 7) < 2 ? 2 : 0);
            half = std::max(half, 1);
            for (int x = px - half; x <= px + half; ++x) {
                if (keep_clear(x, base - ht + y)) continue;
                Rgba col = rgb(24, 48, 64);
                // The snow lies on the first wide row of each tier; the outermost pixels stay
                // green.
                if ((y % 7) == 2 && std::abs(x - px) < half)
                    col = rgb(210, 220, 240); // snow on boughs
                put(c, x, base - ht + y, col);
            }
        }
        for (int y = base; y < base + 4; ++y)
            if (!keep_clear(px, y)) put(c, px, y, rgb(60, 40, 40));
    }
    // Falling snow goes over the finished scene, with its own seed derived from the scene's.
    snowflakes(c, seed + 7, c.w * c.h / 260, c.h, keep_clear);
}

Canvas cavern_scene(int w, int h, uint32_t seed) {
    // A crystal cavern: cold rock walls lit by glowing crystals.
    Canvas c = make_canvas(w, h, rgb(22, 18, 38));
    // One generator serves every stage below, so adding, removing or reordering draws changes
    // everything that comes after them.
    Noise n{seed};
    // Rock texture: soft blobs of slightly different shades.
    for (int i = 0; i < 900; ++i) {
        int x = n.below(w), y = n.below(h), r = 3 + n.below(14);
        int shade = n.below(3);
        Rgba col = shade == 0   ? rgb(30, 26, 52, 120)
                   : shade == 1 ? rgb(18, 14, 32, 120)
                                : rgb(36, 30, 62, 90);
        // The colours are translucent, so overlapping blobs build up many shades from three.
        fill_circle(c, x, y, r, col);
    }
    // A deep hollow in the middle, lighter towards its far wall.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Coordinates scaled so that d = 1 is an ellipse slightly below the middle. The tint's
            // alpha falls from 70 at its centre to 0 at its edge, which leaves no visible border.
            double dx = (x - w * 0.5) / (w * 0.55), dy = (y - h * 0.52) / (h * 0.42);
            double d = dx * dx + dy * dy;
            if (d < 1.0) blend(c, x, y, rgb(44, 70, 96, int(70 * (1.0 - d))));
        }
    // Stalactites and stalagmites.
    for (int i = 0; i < w / 14; ++i) {
        int x = n.below(w), len = 14 + n.below(52), half = 3 + n.below(6);
        // The base lies one row above the picture, so the stone seems to grow out of the ceiling.
        // The tip is moved by up to one pixel to either side.
        fill_triangle(c, x - half, -1, x + half, -1, x + n.below(3) - 1, len, rgb(14, 12, 26));
        // A lighter, narrower triangle on the left half acts as the lit face.
        fill_triangle(c, x - half + 2, -1, x, -1, x, len - 6, rgb(48, 42, 80, 160));
    }
    for (int i = 0; i < w / 16; ++i) {
        int x = n.below(w), len = 10 + n.below(40), half = 4 + n.below(7);
        // The same construction turned over: the base is just below the picture and the tip points
        // up to h - len.
        fill_triangle(c, x - half, h + 1, x + half, h + 1, x, h - len, rgb(14, 12, 26));
        fill_triangle(c, x - half + 2, h + 1, x, h + 1, x, h - len + 5, rgb(48, 42, 80, 160));
    }
    // Rough rock walls closing the cave on both sides, with a lit rim.
    for (int y = 0; y < h; ++y) {
        // The wall's inner edge, in columns: between 0 and 44 on the left, and between w - 43 and
        // w - 5 on the right. Two waves of different length keep it from looking regular.
        double left = 22 + 14 * std::sin(y * 0.045) + 8 * std::sin(y * 0.13 + 1.0);
        double right = w - 24 - 12 * std::sin(y * 0.05 + 2.0) - 7 * std::sin(y * 0.17);
        for (int x = 0; x < w; ++x) {
            if (x < left || x > right) put(c, x, y, rgb(12, 10, 24));
            // Pixels within 1.5 of an edge get the lit colour. This comes after the wall fill, or
            // the rim's outer half would be covered.
            if (std::fabs(x - left) < 1.5 || std::fabs(x - right) < 1.5)
                put(c, x, y, rgb(70, 64, 120));
        }
    }
    // Crystal clusters growing from the rock, each with a halo.
    struct Cluster {
        int x, y;
        double up; // direction the crystals grow, radians
        Rgba col, light;
    };
    const Rgba teal = rgb(80, 220, 230), teal_l = rgb(210, 255, 255);
    const Rgba pink = rgb(210, 110, 240), pink_l = rgb(248, 214, 255);
    const Rgba blue = rgb(120, 160, 250), blue_l = rgb(222, 236, 255);
    // Positions are given for a picture of 400 by 400 and scaled to w and h in the loop. The
    // direction is a screen angle with y downwards: -1.57 points up from the floor and 1.5 points
    // down from the ceiling.
    const Cluster clusters[] = {
        {28, 300, -0.9, teal, teal_l},   {372, 250, -2.3, pink, pink_l},
        {300, 8, 1.5, teal, teal_l},     {30, 90, -0.5, pink, pink_l},
        {200, 398, -1.57, blue, blue_l}, {378, 120, -2.6, teal, teal_l},
        {120, 6, 1.6, blue, blue_l},     {110, 396, -1.4, pink, pink_l},
        {300, 396, -1.8, teal, teal_l},
    };
    for (const auto& cl : clusters) {
        int cx = cl.x * w / 400, cy = cl.y * h / 400;
        // Twenty-three discs of alpha 4 on top of each other: a pixel near the centre gets nearly
        // all of them and one at the rim a single layer, so the glow fades outwards.
        for (int r = 46; r > 0; r -= 2) fill_circle(c, cx, cy, r, with_alpha(cl.col, 4));
        for (int k = 0; k < 6; ++k) {
            // Six crystals fan out 0.33 radians apart, up to 0.825 to either side of the main
            // direction, each turned by up to 0.125 more at random.
            double ang = cl.up + (k - 2.5) * 0.33 + (n.unit() - 0.5) * 0.25;
            // The two middle crystals are 8 longer, which gives the cluster its peak.
            double len = 12 + n.below(16) + (k == 2 || k == 3 ? 8 : 0), wd = 3.0 + n.below(3);
            double tx = cx + len * std::cos(ang), ty = cy + len * std::sin(ang);
            // Perpendicular to the crystal and wd long, so the base is 2 * wd wide.
            double nx = -std::sin(ang) * wd, ny = std::cos(ang) * wd;
            fill_triangle(c, cx + nx, cy + ny, cx - nx, cy - ny, tx, ty,
                          mix(cl.col, rgb(20, 20, 40), 0.4));
            // Covers one side and a little past the axis, leaving the darker triangle visible as
            // the shaded facet; the bright line then marks the ridge between them.
            fill_triangle(c, cx + nx * 0.1, cy + ny * 0.1, cx - nx, cy - ny, tx, ty, cl.col);
            line(c, int(cx), int(cy), int(tx), int(ty), with_alpha(cl.light, 210));
        }
    }
    // Drifting glints.
    for (int i = 0; i < w * h / 500; ++i) {
        // Glints are placed over the whole picture, rock walls and crystals included: 320 of them
        // at 400 by 400.
        int x = n.below(w), y = n.below(h);
        blend(c, x, y, rgb(170, 240, 255, 60 + n.below(120)));
    }
    return c;
}

void big_text(Canvas& c, const std::string& text, int x, int y, int cell_size, bool bricks) {
    // Each font pixel becomes a little block; snow settles on their tops.
    int cx = x;
    for (char ch : text) {
        if (ch == ' ') {
            // A space is 4 cells wide and a letter 6; big_text_width must use the same steps for
            // centred text to stay centred.
            cx += 4 * cell_size;
            continue;
        }
        const Grid& g = letter_grid(ch);
        // The shadows of the whole letter come first; drawn block by block, a shadow would fall on
        // neighbouring blocks already painted.
        for (int r = 0; r < 7; ++r)
            for (int q = 0; q < 5; ++q) {
                if (g[r][q] != '#') continue;
                int px = cx + q * cell_size, py = y + r * cell_size;
                blend_rect(c, px + 3, py + 3, cell_size, cell_size, rgb(8, 8, 20, 150)); // shadow
            }
        for (int r = 0; r < 7; ++r)
            for (int q = 0; q < 5; ++q) {
                if (g[r][q] != '#') continue;
                int px = cx + q * cell_size, py = y + r * cell_size;
                fill_rect(c, px, py, cell_size, cell_size, P('k'));
                if (bricks) {
                    bevel(c, px + 1, py + 1, cell_size - 1, cell_size - 1, P('r'), P('o'), P('R'));
                    // A mortar line halves the block, and the upright joints above and below it
                    // sit on opposite sides. They swap sides from one row to the next, like laid
                    // bricks.
                    fill_rect(c, px + 1, py + cell_size / 2, cell_size - 1, 1, P('m'));
                    fill_rect(c, px + ((r % 2) ? 2 : cell_size - 3), py + 1, 1, cell_size / 2,
                              P('m'));
                    fill_rect(c, px + ((r % 2) ? cell_size - 3 : 2), py + cell_size / 2, 1,
                              cell_size / 2, P('m'));
                } else {
                    bevel(c, px + 1, py + 1, cell_size - 1, cell_size - 1, P('i'), P('C'), P('I'));
                    put(c, px + 2, py + 2, P('w'));
                }
                // Snow is put just on blocks with nothing directly above them in the letter; the
                // test for row 0 comes first so that g[-1] is not read.
                bool open_above = r == 0 || g[r - 1][q] != '#';
                if (open_above) {
                    // The cap reaches 3 rows above the block and 3 rows into it, so text needs
                    // that much free space above y.
                    fill_rect(c, px, py - 2, cell_size, 4, P('w'));
                    fill_rect(c, px + 1, py - 3, cell_size - 2, 1, P('w'));
                    fill_rect(c, px, py + 2, cell_size, 1, P('W'));
                }
            }
        // Five columns of the letter and one of gap.
        cx += 6 * cell_size;
    }
}

// The gap after the last letter is taken off again. "GAME OVER" with cells of 8 is 8 * 48 + 32 - 8
// = 408 wide, so it starts at (600 - 408) / 2 = 96.
int big_text_width(const std::string& text, int cell_size) {
    int w = 0;
    for (char ch : text) w += ch == ' ' ? 4 * cell_size : 6 * cell_size;
    return w - cell_size;
}

void calm_panel(Canvas& c, int x, int y, int w, int h) {
    // A quiet, dark plate so the game's texts read well on it.
    blend_rect(c, x + 4, y + 4, w, h, rgb(0, 0, 0, 90));
    // Paints beyond its rectangle: the shadow reaches 4 pixels to the right and below, and the
    // snow 2 pixels above. Masks built around a panel must allow for this.
    fill_rect(c, x, y, w, h, rgb(26, 30, 58));
    frame_rect(c, x, y, w, h, rgb(150, 168, 210));
    frame_rect(c, x + 1, y + 1, w - 2, h - 2, rgb(60, 66, 110));
    // The rim is broken into dashes of 4 pixels, with a solid line above it.
    for (int i = 0; i < w; i += 1)
        if ((i / 4) % 2 == 0) put(c, x + i, y - 1, P('w')); // a rim of snow
    fill_rect(c, x + 2, y - 2, w - 4, 1, P('w'));
}

Canvas title_picture() {
    const int panel_x = 196, panel_y = 186, panel_w = 270, panel_h = 140;
    // The panel with a margin of 6 pixels at the left and top and 8 at the right and bottom, which
    // holds the shadow and snow that calm_panel adds.
    auto in_panel = [&](int x, int y) {
        return x >= panel_x - 6 && x < panel_x + panel_w + 8 && y >= panel_y - 6 &&
               y < panel_y + panel_h + 8;
    };
    // The box the game's name is drawn in: with its snow and shadow the text spans rows 37 to 105,
    // so no star, tree or flake starts behind it.
    auto in_title = [&](int x, int y) { return y >= 30 && y < 112 && x >= 56 && x < 546; };
    Canvas c = make_canvas(600, 400, rgb(0, 0, 0));
    dusk_scene(
        c, 0xA11CEu, [&](int x, int y) { return in_panel(x, y) || (in_title(x, y) && y < 110); },
        80, 160);
    const std::string name = "Brickwalk";
    int cs = 9, tw = big_text_width(name, cs);
    // With cells of 9 the name is 9 * 54 - 9 = 477 wide and starts at column 61.
    big_text(c, name, (600 - tw) / 2, 40, cs, true);
    calm_panel(c, panel_x, panel_y, panel_w, panel_h);
    // The hero on the snow at the left, and a few bricks to walk on at the right.
    Canvas hero = scaled(from_grid(player_grid), 3);
    paste(c, hero, 70, 318);
    Canvas b = scaled(brick(), 2);
    for (int i = 0; i < 3; ++i) paste(c, b, 474 + 40 * i - (i == 2 ? 20 : 0), i == 2 ? 298 : 338);
    // The third brick above stands 40 pixels, its own height, higher and overhangs the second by
    // half; this picture goes on top of it.
    paste(c, scaled(from_grid(goal_grid), 2), 520, 258);
    return c;
}

Canvas over_picture() {
    // The same margins as in title_picture, around a flatter panel.
    const int panel_x = 166, panel_y = 214, panel_w = 268, panel_h = 48;
    auto in_panel = [&](int x, int y) {
        return x >= panel_x - 6 && x < panel_x + panel_w + 8 && y >= panel_y - 6 &&
               y < panel_y + panel_h + 8;
    };
    Canvas c = make_canvas(600, 400, rgb(0, 0, 0));
    dusk_scene(c, 0x0FEEu, in_panel);
    // Night has fallen: darken everything but keep the shapes.
    for (auto& p : c.px) p = mix(p, rgb(6, 8, 24), 0.45);
    // Text, panel and hat come after the darkening, so they keep their full brightness against the
    // night.
    const std::string words = "GAME OVER";
    int cs = 8, tw = big_text_width(words, cs);
    big_text(c, words, (600 - tw) / 2, 90, cs, false);
    calm_panel(c, panel_x, panel_y, panel_w, panel_h);
    // The hero's hat, left in the snow.
    Canvas hat = scaled(from_grid(life_grid), 2);
    paste(c, hat, 280, 330);
    return c;
}

Canvas status_panel() {
    Canvas c = make_canvas(200, 400, panel_paper);
    // A frosted frame on the board side and around.
    fill_rect(c, 0, 0, 6, 400, P('K'));
    // Three strips side by side, 6, 2 and 1 pixels wide, grow lighter from the board towards the
    // paper.
    fill_rect(c, 6, 0, 2, 400, P('h'));
    fill_rect(c, 8, 0, 1, 400, P('W'));
    fill_rect(c, 8, 0, 192, 4, P('h'));
    fill_rect(c, 8, 396, 192, 4, P('h'));
    // Thin dividers between the groups, clear of every text and icon row.
    for (int y : {100, 174})
        for (int x = 20; x < 186; ++x)
            if ((x / 2) % 2 == 0) put(c, x, y, P('h'));
    // A snowy hill with a little pine at the foot, below the rows.
    for (int x = 9; x < 196; ++x) {
        // The top of the hill stays within 18 rows of 330, so between 312 and 348.
        double g = 330 + 14 * std::sin((x - 9) * 0.025) + 4 * std::sin(x * 0.09);
        for (int y = int(g); y < 396; ++y)
            put(c, x, y, mix(rgb(248, 250, 255), rgb(190, 204, 232), (y - g) / 70.0));
        // A darker pixel on the outline separates the pale hill from the pale paper.
        put(c, x, int(g), rgb(170, 186, 220));
    }
    for (int tx : {150, 40}) {
        int base = tx == 150 ? 338 : 344, ht = tx == 150 ? 46 : 30;
        for (int y = 0; y < ht; ++y) {
            // Widens evenly from 1 to 8 pixels on each side; every sixth row is snow apart from
            // its two ends.
            int half = 1 + y * 8 / ht;
            for (int x = tx - half; x <= tx + half; ++x) {
                Rgba col =
                    (y % 6) == 1 && std::abs(x - tx) < half ? rgb(250, 252, 255) : rgb(52, 96, 104);
                put(c, x, base - ht + y, col);
            }
        }
        fill_rect(c, tx - 1, base, 3, 5, P('N'));
    }
    // With rows 14 to 281 masked and positions limited to 320 rows, flakes start in a thin band at
    // the top and in the rows just above and on the hill.
    snowflakes(c, 0x5A7u, 140, 320, [](int x, int y) {
        return x < 12 || (y >= 14 && y < 282); // leave the text and icon rows clean
    });
    // The panel is stored opaque everywhere, whatever alpha the drawing above left.
    for (auto& p : c.px) p.a = 255;
    return c;
}

Canvas glow() {
    // Bright at the heart and fading to black at the rim, for additive drawing.
    Canvas c = cell();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Divided by 10.5, slightly more than half the cell, so pixels in the middle of each
            // side are still lit (d is about 0.9) while the corners fall outside.
            double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10) / 10.5;
            double f = std::clamp(1.0 - d, 0.0, 1.0);
            // Part linear, part squared: brighter towards the heart than a plain cone, with a
            // floor of 0.2 inside the circle added next.
            f = 0.55 * f + 0.45 * f * f;
            if (d < 1.0) f = std::max(f, 0.2);
            Rgba col = mix(rgb(0, 0, 0), rgb(255, 246, 220), f);
            // Alpha is full from f = 0.625 upwards and is 0 in the corners, where f is 0.
            col.a = uint8_t(std::lround(255 * std::min(1.0, f * 1.6)));
            put(c, x, y, col);
        }
    return c;
}

Canvas cursor_arrow() {
    Canvas c = make_canvas(24, 20, clear_px);
    // The dark triangle and bar come first and are about a pixel larger than the yellow ones, so
    // they remain as an outline.
    fill_triangle(c, 11, 0.5, 23.5, 10, 11, 19.5, P('k'));
    fill_rect(c, 1, 5, 12, 10, P('k'));
    fill_triangle(c, 12, 2.5, 21.5, 10, 12, 17.5, P('y'));
    fill_rect(c, 2, 6, 11, 8, P('y'));
    // A white strip along the top of the shaft and gold along the bottom and the lower half of the
    // head give the arrow its light from above.
    fill_rect(c, 2, 6, 11, 2, P('w'));
    fill_rect(c, 2, 12, 11, 2, P('Y'));
    fill_triangle(c, 12.5, 13, 21.5, 10, 12.5, 17.5, P('Y'));
    return c;
}

// Particles: small, with transparent edges, each telling its event.
// clang-format off
Canvas chip_brick() {
    // Rows of the grids here must keep equal lengths, since from_grid ends the program otherwise.
    // The '.' pixels stay transparent.
    return from_grid({
        "...kkkk...",
        "..kooork..",
        ".kooorrrk.",
        "kororrrRk.",
        "krrrrrRRk.",
        "kmmmmmmmkk",
        "krrRrrrRRk",
        ".kRRrrRRk.",
        "..kkRRkk..",
        "....kk....",
    });
}
Canvas chip_spark() {
    return from_grid({
        ".....k.....",
        "....kak....",
        "....kpk....",
        "...kapak...",
        ".kkappwakk.",
        "kapppwwppak",
        ".kkapwwakk.",
        "...kapak...",
        "....kpk....",
        "....kak....",
        ".....k.....",
    });
}
Canvas chip_star() {
    return from_grid({
        ".....u.....",
        ".....y.....",
        "....uyu....",
        "....yyy....",
        ".uuyywyyuu.",
        "uyyywwwyyyu",
        ".uuyywyyuu.",
        "....yyy....",
        "....uyu....",
        ".....y.....",
        ".....u.....",
    });
}
Canvas chip_mote() {
    Canvas c = make_canvas(9, 9, clear_px);
    // Three discs, each smaller and stronger, make a soft edge. Where the second covers the first,
    // alpha becomes 160 + 70 * 95 / 255 = 186; the middle is opaque.
    fill_circle(c, 4.5, 4.5, 4.5, with_alpha(P('C'), 70));
    fill_circle(c, 4.5, 4.5, 3.0, with_alpha(P('C'), 160));
    fill_circle(c, 4.5, 4.5, 1.6, P('w'));
    return c;
}
Canvas chip_stone() {
    return from_grid({
        "....kkk...",
        "..kkhwhk..",
        ".khhhhggk.",
        "khwhggggk.",
        "khhgggGGk.",
        ".kgggGGGGk",
        ".kggGGGGGk",
        "..kGGGGkk.",
        "...kkkk...",
        "..........",
    });
}
// clang-format on

// ---------------------------------------------------------------- desktop icon

// The walker standing on a course of bricks under the dusk sky, in a
// rounded square: the same picture at every size, each pixel of the sprites
// an exact block of `hero_scale` pixels so it stays crisp.
Canvas desktop_icon(int size, int hero_scale, int brick_scale, int courses) {
    Rgba top = rgb(18, 20, 52), mid = rgb(58, 50, 108), low = rgb(142, 96, 140);
    Canvas c = make_canvas(size, size, clear_px);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The gradient spans the whole icon, so the colours fall at the same relative height
            // at each size.
            double t = double(y) / size;
            put(c, x, y, t < 0.6 ? mix(top, mid, t / 0.6) : mix(mid, low, (t - 0.6) / 0.4));
        }
    const int hero = 20 * hero_scale;
    const int course = 5; // rows of one course in the brick picture
    // The top of the bricks: 48 - 1 * 5 * 1 = 43 for the small icon and 256 - 2 * 5 * 3 = 226 for
    // the large one.
    const int ground = size - courses * course * brick_scale;
    Canvas b = scaled(brick(), brick_scale);
    // The brick picture is taller than the room left for it, and the last one may be wider;
    // whatever passes the edge is dropped by blend.
    for (int x = 0; x < size; x += b.w) paste(c, b, x, ground);
    // The hero's feet touch the bricks. hero_scale must leave room above: 40 pixels on ground 43
    // starts at row 3, and 200 on ground 226 at row 26.
    paste(c, scaled(from_grid(player_grid), hero_scale), (size - hero) / 2, ground - hero);
    // Rounded corners: clear every pixel outside the corner circles.
    const double radius = size / 8.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance past the nearest corner circle's centre, or 0 between them. Away from the
            // corners at least one of dx and dy is 0 and the other stays below the radius, so the
            // sides remain straight. This runs last, because it must also cut the bricks.
            double dx = std::max({radius - (x + 0.5), (x + 0.5) - (size - radius), 0.0});
            double dy = std::max({radius - (y + 0.5), (y + 0.5) - (size - radius), 0.0});
            if (std::hypot(dx, dy) > radius) put(c, x, y, clear_px);
        }
    return c;
}

// The desktop icon at the sizes the desktop asks for most; the first is
// also the window's own icon.
struct IconSize {
    // The scales are whole numbers that have to suit the size, since desktop_icon does not check
    // that the hero fits.
    const char* name;
    int size, hero_scale, brick_scale, courses;
};
const IconSize icon_sizes[] = {{"brickwalk-48.png", 48, 2, 1, 1},
                               {"brickwalk-256.png", 256, 10, 3, 2}};

Canvas icon_at(const IconSize& s) {
    return desktop_icon(s.size, s.hero_scale, s.brick_scale, s.courses);
}

// Goes on after a failure, so one run reports each icon that could not be written; returns how
// many failed.
int write_icons(const std::string& out) {
    int failures = 0;
    for (const IconSize& s : icon_sizes)
        if (!save_png(icon_at(s), out + "/" + s.name)) {
            std::fprintf(stderr, "cannot write %s/%s: %s\n", out.c_str(), s.name, SDL_GetError());
            ++failures;
        }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    // --icons FOLDER writes the desktop icons instead of the data folder.
    bool icons = argc > 1 && std::string(argv[1]) == "--icons";
    if (icons) {
        // Drops the option, so the folder is argv[1] in both modes. With no folder after it, the
        // default applies here too.
        --argc;
        ++argv;
    }
    std::string out = argc > 1 ? argv[1] : "date";
    std::error_code ec;
    // An error is not examined here; it shows up as failed writes, each with its own message.
    std::filesystem::create_directories(out, ec);
    // Surfaces and PNG writing need no SDL subsystem, so this runs without a display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    if (icons) {
        int failures = write_icons(out);
        IMG_Quit();
        SDL_Quit();
        return failures ? 1 : 0;
    }
    int failures = 0;
    // Counts failures instead of stopping, so the remaining pictures are still written; the exit
    // status is 1 if there was at least one.
    auto write = [&](const char* name, const Canvas& c) {
        if (!save_png(c, out + "/" + name)) {
            std::fprintf(stderr, "cannot write %s/%s: %s\n", out.c_str(), name, SDL_GetError());
            ++failures;
        }
    };
    // The same picture as the 48-pixel desktop icon, because both come from the first entry of
    // icon_sizes.
    write("icon.png", icon_at(icon_sizes[0])); // the window's icon
    // Cells.
    write("brock.png", brick());
    write("brock2.png", hard_brick());
    write("brock3.png", wall());
    write("toge.png", spike());
    write("st.png", start_pad());
    write("gl.png", from_grid(goal_grid));
    // Alpha 0 makes the background transparent while the paper colour stays stored beneath it.
    // stamp skips the '.' pixels, so they keep this colour.
    write("key.png", from_grid(key_grid, with_alpha(panel_paper, 0)));
    write("doar.png", door());
    write("juel.png", from_grid(jewel_grid));
    write("bane.png", from_grid(spring_grid));
    write("turuhasi.png", from_grid(pickaxe_grid, with_alpha(panel_paper, 0)));
    write("warpin.png", warp(true));
    write("warpout.png", warp(false));
    write("kinsi.png", no_flip_zone());
    write("idou_brock.png", movable_block());
    write("idousaki.png", move_target());
    write("kaiten.png", rotator());
    write("jinkou.png", placed_block());
    for (char col : {'b', 'a', 'e', 'y'}) {
        static const char* block_names[] = {"ao.png", "aka.png", "midori.png", "kiro.png"};
        static const char* ghost_names[] = {"ao2.png", "aka2.png", "midori2.png", "kiro2.png"};
        // Maps the colour key to its place in both name lists, which must stay in the order blue,
        // red, green, yellow.
        int i = col == 'b' ? 0 : col == 'a' ? 1 : col == 'e' ? 2 : 3;
        write(block_names[i], colour_block(col));
        write(ghost_names[i], ghost_block(col));
    }
    // Each orb carries the key of the colour block it belongs with, which sets both its glow and
    // its emblem.
    write("orb.png", orb('b'));
    write("orb2.png", orb('a'));
    write("orb3.png", orb('e'));
    write("orb4.png", orb('y'));
    // Actors.
    write("char.png", from_grid(player_grid));
    write("enemy1.png", from_grid(enemy1_grid));
    write("enemy2.png", from_grid(enemy2_grid));
    write("enemy3.png", from_grid(enemy3_grid));
    // Icons and overlays.
    write("meta1.png", from_grid(life_grid, with_alpha(panel_paper, 0)));
    write("jinkou2.png", glow());
    write("yajirusi.png", cursor_arrow());
    write("chip.png", chip_brick());
    write("chip2.png", chip_spark());
    write("chip3.png", chip_star());
    write("chip4.png", chip_mote());
    write("chip5.png", chip_stone());
    // Screens.
    write("title.png", title_picture());
    write("over.png", over_picture());
    write("stat.png", status_panel());
    {
        Canvas bg = make_canvas(400, 400, rgb(0, 0, 0));
        // Nothing is masked, as no text or panel lies on this background; the moon takes its
        // default place at the right.
        dusk_scene(bg, 0xD05Eu, [](int, int) { return false; });
        // Keep the board calm: the cells must stand out against it, also
        // against the bright snow near the bottom.
        for (int y = 0; y < bg.h; ++y)
            for (int x = 0; x < bg.w; ++x)
                put(bg, x, y, mix(get(bg, x, y), rgb(20, 22, 50), 0.2 + 0.3 * y / bg.h));
        // The tint just applied grows from 0.2 at the top row to almost 0.5 at the bottom row.
        write("haikei.png", bg);
    }
    {
        Canvas bg = cavern_scene(400, 400, 0xCA7Eu);
        write("haikei2.png", bg);
    }
    {
        Canvas bg = make_canvas(600, 400, rgb(0, 0, 0));
        dusk_scene(bg, 0xBAC4u, [](int, int) { return false; });
        write("back.png", bg);
    }
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
