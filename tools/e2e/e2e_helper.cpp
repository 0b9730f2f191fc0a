// Small outside helper for the end-to-end test: closes a window the way a
// window manager does, and measures regions of screenshots saved as binary
// PPM (P6) files by ImageMagick's import.
//
//   e2e_helper close WINDOW_ID            send WM_DELETE_WINDOW (not a kill)
//   e2e_helper red   FILE X0 Y0 X1 Y1     count red pixels (r >= 180, g, b <= 80)
//   e2e_helper lit   FILE X0 Y0 X1 Y1     count pixels that are not black
//   e2e_helper diff  FILE_A FILE_B X0 Y0 X1 Y1   count pixels that differ
//   e2e_helper white FILE X0 Y0 X1 Y1     count white pixels (r, g, b >= 200)
//   e2e_helper scaled SMALL BIG FACTOR X Y   count pixels of BIG's area at (X, Y)
//                                         that differ from SMALL scaled FACTOR times
//
// Regions are half-open: X0 <= x < X1, Y0 <= y < Y1. Counts go to stdout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, rows top to bottom
};

// Skips white space and '#' comments between the header fields of a PPM.
int read_header_number(FILE* f) {
    int c = fgetc(f);
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '#') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = fgetc(f);
        c = fgetc(f);
    }
    int value = 0;
    bool any = false;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        any = true;
        c = fgetc(f);
    }
    return any ? value : -1; // the one white-space byte after the number is consumed
}

bool load_ppm(const char* path, Picture* pic) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char magic[2] = {};
    bool ok = fread(magic, 1, 2, f) == 2 && magic[0] == 'P' && magic[1] == '6';
    int w = ok ? read_header_number(f) : -1;
    int h = ok ? read_header_number(f) : -1;
    int maxval = ok ? read_header_number(f) : -1;
    ok = ok && w > 0 && h > 0 && (maxval == 255 || maxval == 65535);
    if (ok) {
        pic->width = w;
        pic->height = h;
        size_t samples = size_t(w) * size_t(h) * 3;
        pic->rgb.resize(samples);
        if (maxval == 255) {
            ok = fread(pic->rgb.data(), 1, samples, f) == samples;
        } else { // 16-bit samples, most significant byte first: keep that byte
            std::vector<unsigned char> wide(samples * 2);
            ok = fread(wide.data(), 1, wide.size(), f) == wide.size();
            for (size_t i = 0; ok && i < samples; i++) pic->rgb[i] = wide[2 * i];
        }
    }
    fclose(f);
    return ok;
}

struct Region {
    int x0, y0, x1, y1;
};

bool parse_region(char** argv, const Picture& pic, Region* r) {
    r->x0 = atoi(argv[0]);
    r->y0 = atoi(argv[1]);
    r->x1 = atoi(argv[2]);
    r->y1 = atoi(argv[3]);
    return r->x0 >= 0 && r->y0 >= 0 && r->x0 < r->x1 && r->y0 < r->y1 && r->x1 <= pic.width &&
           r->y1 <= pic.height;
}

const unsigned char* pixel(const Picture& pic, int x, int y) {
    return &pic.rgb[(size_t(y) * size_t(pic.width) + size_t(x)) * 3];
}

int close_window(const char* id_text) {
    Window window = Window(strtoul(id_text, nullptr, 0));
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "cannot open display\n");
        return 2;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent ? 0 : 1;
}

} // namespace

// Every pixel of `small` against the FACTOR by FACTOR block it becomes in
// `big` at (x0, y0).
int compare_scaled(char** argv) {
    Picture small, big;
    if (!load_ppm(argv[2], &small) || !load_ppm(argv[3], &big)) {
        fprintf(stderr, "cannot read PPM picture\n");
        return 2;
    }
    int factor = atoi(argv[4]), x0 = atoi(argv[5]), y0 = atoi(argv[6]);
    if (factor < 1 || x0 < 0 || y0 < 0 || x0 + small.width * factor > big.width ||
        y0 + small.height * factor > big.height) {
        fprintf(stderr, "the scaled picture does not fit\n");
        return 2;
    }
    long count = 0;
    for (int y = 0; y < small.height * factor; y++)
        for (int x = 0; x < small.width * factor; x++)
            count +=
                memcmp(pixel(small, x / factor, y / factor), pixel(big, x0 + x, y0 + y), 3) != 0;
    printf("%ld\n", count);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && strcmp(argv[1], "close") == 0) return close_window(argv[2]);
    if (argc == 7 && strcmp(argv[1], "scaled") == 0) return compare_scaled(argv);

    bool red = argc == 7 && strcmp(argv[1], "red") == 0;
    bool lit = argc == 7 && strcmp(argv[1], "lit") == 0;
    bool white = argc == 7 && strcmp(argv[1], "white") == 0;
    bool diff = argc == 8 && strcmp(argv[1], "diff") == 0;
    if (!red && !lit && !white && !diff) {
        fprintf(stderr, "usage: e2e_helper close ID | red|lit|white FILE X0 Y0 X1 Y1 | "
                        "diff A B X0 Y0 X1 Y1 | scaled SMALL BIG FACTOR X Y\n");
        return 2;
    }
    Picture a, b;
    if (!load_ppm(argv[2], &a) || (diff && !load_ppm(argv[3], &b))) {
        fprintf(stderr, "cannot read PPM picture\n");
        return 2;
    }
    if (diff && (a.width != b.width || a.height != b.height)) {
        fprintf(stderr, "pictures differ in size\n");
        return 2;
    }
    Region r;
    if (!parse_region(argv + (diff ? 4 : 3), a, &r)) {
        fprintf(stderr, "region outside the picture\n");
        return 2;
    }
    long count = 0;
    for (int y = r.y0; y < r.y1; y++)
        for (int x = r.x0; x < r.x1; x++) {
            const unsigned char* p = pixel(a, x, y);
            if (red) count += p[0] >= 180 && p[1] <= 80 && p[2] <= 80;
            if (lit) count += p[0] > 16 || p[1] > 16 || p[2] > 16;
            if (white) count += p[0] >= 200 && p[1] >= 200 && p[2] >= 200;
            if (diff) count += memcmp(p, pixel(b, x, y), 3) != 0;
        }
    printf("%ld\n", count);
    return 0;
}
