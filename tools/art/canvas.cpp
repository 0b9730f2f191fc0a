/*
 * Draws into an in-memory array of RGBA pixels stored row by row, and moves it to and from PNG
 * files through SDL surfaces. Shapes reach the pixels in two ways: fill_rect and frame_rect use
 * put, which replaces a pixel together with its alpha, while line, ring, fill_triangle, paste and
 * stamp use blend, which composites over what is there. Both drop coordinates outside the canvas,
 * so shapes may hang over an edge. Later calls cover earlier ones, so the order of drawing decides
 * the picture.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

Canvas make_canvas(int w, int h, Rgba fill) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.px.assign(size_t(w) * h, fill);
    return c;
}

// Reading outside the canvas gives a default Rgba instead of failing, so callers may sample past
// the edges.
Rgba get(const Canvas& c, int x, int y) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return Rgba{};
    return c.px[size_t(y) * c.w + x];
}

void put(Canvas& c, int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
    c.px[size_t(y) * c.w + x] = colour;
}

void blend(Canvas& c, int x, int y, Rgba s) {
    if (x < 0 || y < 0 || x >= c.w || y >= c.h || s.a == 0) return;
    Rgba& d = c.px[size_t(y) * c.w + x];
    // An opaque source, or an empty destination, needs no arithmetic: the source is stored as it
    // is, alpha included.
    if (s.a == 255 || d.a == 0) {
        d = s;
        return;
    }
    // Integer "over" so the result never depends on floating-point rounding.
    int sa = s.a, da = d.a * (255 - sa) / 255;
    // oa is at least 1, since a zero source alpha returned early, so the divisions are defined.
    // White at alpha 128 over opaque black gives sa 128, da 127, oa 255 and a channel of 128.
    int oa = sa + da;
    d.r = uint8_t((s.r * sa + d.r * da) / oa);
    d.g = uint8_t((s.g * sa + d.g * da) / oa);
    d.b = uint8_t((s.b * sa + d.b * da) / oa);
    d.a = uint8_t(oa);
}

void fill_rect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) put(c, i, j, colour);
}

void blend_rect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) blend(c, i, j, colour);
}

void frame_rect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    // The corners are written twice, which does no harm because put replaces instead of
    // compositing.
    for (int i = x; i < x + w; ++i) {
        put(c, i, y, colour);
        put(c, i, y + h - 1, colour);
    }
    for (int j = y; j < y + h; ++j) {
        put(c, x, j, colour);
        put(c, x + w - 1, j, colour);
    }
}

void line(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour) {
    // Bresenham's line in integers: err tracks the distance from the ideal line and decides
    // whether x, y or both step. From (0,0) to (3,1) it visits (0,0), (1,0), (2,1) and (3,1). Both
    // end points are drawn, and a translucent colour touches each pixel once.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        blend(c, x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void fill_circle(Canvas& c, double cx, double cy, double r, Rgba colour) {
    // An inner radius of -1 lets the centre through, as no distance is negative.
    ring(c, cx, cy, -1.0, r, colour);
}

void ring(Canvas& c, double cx, double cy, double r_in, double r_out, Rgba colour) {
    int x0 = int(std::floor(cx - r_out)), x1 = int(std::ceil(cx + r_out));
    int y0 = int(std::floor(cy - r_out)), y1 = int(std::ceil(cy + r_out));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance is measured from the pixel's centre, hence the 0.5. A circle centred on
            // (10, 10) is therefore symmetrical about the border between columns 9 and 10.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r_out && d >= r_in) blend(c, x, y, colour);
        }
}

void fill_triangle(Canvas& c, double ax, double ay, double bx, double by, double cx, double cy,
                   Rgba colour) {
    int x0 = int(std::floor(std::min({ax, bx, cx}))), x1 = int(std::ceil(std::max({ax, bx, cx})));
    int y0 = int(std::floor(std::min({ay, by, cy}))), y1 = int(std::ceil(std::max({ay, by, cy})));
    // The sign tells which side of the line p-q the point lies on; zero means it is on the line.
    auto edge = [](double px, double py, double qx, double qy, double x, double y) {
        return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                   e2 = edge(cx, cy, ax, ay, px, py);
            // Accepting all signs positive or all negative makes the corner order irrelevant.
            // Pixel centres exactly on an edge count as inside, so two translucent triangles
            // sharing that edge may both blend there.
            if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                blend(c, x, y, colour);
        }
}

Rgba mix(Rgba a, Rgba b, double t) {
    // Callers may pass t outside 0 to 1, for instance in gradients that run past their end;
    // clamping also keeps m within a byte. From 100 to 200 at t = 0.25 gives 125.
    t = std::clamp(t, 0.0, 1.0);
    auto m = [t](int p, int q) { return uint8_t(std::lround(p + (q - p) * t)); };
    return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Goes through blend, so fully transparent source pixels leave the destination as it was.
void paste(Canvas& dst, const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i) blend(dst, x + i, y + j, get(src, i, j));
}

// Nearest-neighbour enlargement: with factor 3, output columns 0 to 2 all read source column 0, so
// each pixel becomes a hard-edged square.
Canvas scaled(const Canvas& src, int factor) {
    Canvas out = make_canvas(src.w * factor, src.h * factor, Rgba{});
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) put(out, x, y, get(src, x / factor, y / factor));
    return out;
}

Canvas sprite(const std::vector<std::string>& rows, Rgba clear) {
    int w = 0;
    // The longest row sets the width; shorter rows keep the clear colour at their right end.
    for (const auto& r : rows) w = std::max(w, int(r.size()));
    Canvas c = make_canvas(w, int(rows.size()), clear);
    stamp(c, rows, 0, 0);
    return c;
}

void stamp(Canvas& c, const std::vector<std::string>& rows, int x, int y) {
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            if (rows[j][i] != '.' && rows[j][i] != ' ')
                blend(c, x + int(i), y + int(j), palette(rows[j][i]));
}

// The state must start non-zero: from zero, the shifts and xors yield zero for ever.
uint32_t Noise::next() {
    // xorshift32: tiny, fast and the same on every machine.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

double Noise::unit() {
    // The upper 24 bits divided by 2^24 give a value from 0 up to, but not including, 1.
    return (next() >> 8) / double(1u << 24);
}

int Noise::below(int n) {
    // A range of zero or less returns 0 without advancing the state, so such a call does not shift
    // the numbers that follow.
    return n <= 0 ? 0 : int(next() % uint32_t(n));
}

// Keys are case-sensitive: 'r' is brick and 'R' its shadow.
Rgba palette(char key) {
    switch (key) {
    case 'k': return rgb(20, 22, 38);    // outline
    case 'K': return rgb(40, 44, 74);    // deep navy
    case 'w': return rgb(246, 248, 252); // snow
    case 'W': return rgb(200, 216, 236); // pale ice
    case 'h': return rgb(150, 168, 194); // light slate
    case 'g': return rgb(98, 114, 142);  // slate
    case 'G': return rgb(62, 72, 100);   // dark slate
    case 'r': return rgb(180, 70, 60);   // brick
    case 'R': return rgb(116, 40, 44);   // brick shadow
    case 'o': return rgb(228, 124, 86);  // brick light
    case 'm': return rgb(200, 184, 168); // mortar
    case 'b': return rgb(52, 100, 214);  // blue
    case 'B': return rgb(28, 52, 132);   // blue shadow
    case 'c': return rgb(116, 176, 252); // blue light
    case 'C': return rgb(136, 238, 248); // cyan
    case 'i': return rgb(72, 192, 224);  // ice
    case 'I': return rgb(30, 118, 162);  // ice shadow
    case 'e': return rgb(56, 178, 92);   // green
    case 'E': return rgb(24, 102, 66);   // green shadow
    case 'l': return rgb(164, 234, 112); // green light
    case 'y': return rgb(255, 216, 92);  // yellow
    case 'Y': return rgb(216, 152, 40);  // gold
    case 'u': return rgb(138, 88, 30);   // gold shadow
    case 'a': return rgb(226, 54, 62);   // red
    case 'A': return rgb(136, 22, 40);   // red shadow
    case 'p': return rgb(255, 144, 152); // red light
    case 'v': return rgb(152, 82, 204);  // violet
    case 'V': return rgb(78, 38, 118);   // violet shadow
    case 'q': return rgb(210, 156, 255); // violet light
    case 'n': return rgb(152, 98, 56);   // wood
    case 'N': return rgb(94, 56, 34);    // wood shadow
    case 't': return rgb(204, 150, 92);  // wood light
    case 's': return rgb(250, 208, 170); // skin
    case 'S': return rgb(214, 158, 124); // skin shadow
    case 'z': return rgb(250, 152, 40);  // orange
    case 'Z': return rgb(186, 88, 20);   // orange shadow
    case 'x': return rgb(0, 0, 0);
    default: return rgb(255, 0, 255); // loud on purpose: an unknown key shows at once
    }
}

bool save_png(const Canvas& c, const std::string& path) {
    // RGBA32 means the bytes lie in the order R, G, B, A in memory on either byte order, which the
    // per-byte copy below relies on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    for (int y = 0; y < c.h; ++y) {
        // Rows are found through pitch, because a surface may pad its rows beyond 4 * w bytes.
        auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < c.w; ++x) {
            Rgba p = c.px[size_t(y) * c.w + x];
            row[4 * x + 0] = p.r;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.b;
            row[4 * x + 3] = p.a;
        }
    }
    // The result is kept so that the surface is freed on success and on failure alike.
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool load_png(const std::string& path, Canvas& out) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return false;
    // Files may decode to palette or 24-bit surfaces, so the picture is converted to the one
    // layout the copy below reads. On either failure out is left untouched.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out = make_canvas(s->w, s->h, Rgba{});
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            out.px[size_t(y) * s->w + x] =
                Rgba{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(s);
    return true;
}
