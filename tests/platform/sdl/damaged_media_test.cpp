// Damaged music and oversized pictures through the real SDL layer: the frames
// go on, the window still closes, and stderr gets a line, not a flood.
#include "sdl_fixtures.h"

#include <condition_variable>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sends stderr to a file while it lives.
struct CapturedStderr {
    std::string path;
    int saved = -1;
    explicit CapturedStderr(std::string file) : path(std::move(file)) {
        std::fflush(stderr);
        saved = dup(2);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
    }
    ~CapturedStderr() { restore(); }
    void restore() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        saved = -1;
    }
};

// Ends the whole test program when the frames stop: a frozen mixer would
// otherwise hang it until the test runner gives up, without saying where.
struct Watchdog {
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::thread thread;
    Watchdog(const char* what, int seconds) {
        thread = std::thread([this, what, seconds] {
            std::unique_lock<std::mutex> hold(lock);
            if (!wake.wait_for(hold, std::chrono::seconds(seconds), [this] { return done; })) {
                std::string line = std::string("FROZEN: ") + what + "\n";
                (void)!write(STDOUT_FILENO, line.data(), line.size());
                std::_Exit(1);
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        wake.notify_all();
        thread.join();
    }
};

void push_close() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = platform_window_id();
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

const size_t STDERR_BOUND = 4096; // "a few kilobytes"

class DamagedMedia : public StartedPlatform {
  protected:
    TempFolder folder;
};

} // namespace

// The game's tune damaged three ways. Each once made the mixer restart the
// looped music without end while holding its lock: the next frame froze and
// the synthesiser printed its error some 35 MB a second.
TEST_F(DamagedMedia, MusicThatCannotPlayLeavesTheFramesAndTheCloseButtonWorking) {
    ASSERT_EQ(platform_audio_open(), 1);
    std::string tune = file_bytes("date/snow4.mid");
    ASSERT_GT(tune.size(), 100u);
    std::string random_bytes(tune.size(), '\0');
    std::mt19937 random(7);
    for (char& c : random_bytes) c = char(random() & 0xFF);
    std::string lying = tune;
    lying.replace(18, 4, std::string("\x00\xFF\xFF\xFF", 4)); // first track: 16 MB long
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"random bytes", random_bytes},
        {"the tune cut to 100 bytes", tune.substr(0, 100)},
        {"a track length past the end", lying},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = folder.file("snow" + std::to_string(++file) + ".mid");
        write_text_file(path, c.bytes);
        CapturedStderr err(folder.file("stderr.txt"));
        {
            Watchdog dog(c.what, 30);
            platform_set_paced(1);
            // As Z on the title does, and again as a second game would.
            platform_play_music(path.c_str());
            int frames = 0;
            for (; frames < 60 && platform_process_messages() == 0; frames++) {
                if (frames == 30) platform_play_music(path.c_str());
                platform_clear();
                platform_present();
                EXPECT_EQ(platform_music_playing(), 0);
            }
            EXPECT_EQ(frames, 60);
            push_close();
            EXPECT_EQ(platform_process_messages(), -1);
        }
        err.restore();
        std::string said = file_bytes(err.path);
        EXPECT_LT(said.size(), STDERR_BOUND) << said.substr(0, 400);
        EXPECT_EQ(count_of(said, "not played"), 1) << said.substr(0, 400);
        EXPECT_EQ(count_of(said, path), 1) << said.substr(0, 400);
        // The next case starts from an open window again.
        platform_end();
        ASSERT_EQ(platform_start(), 0);
    }
}

// The check passes the game's own tune, and routing the synthesiser's
// messages must not turn on the chatter it keeps quiet by default.
TEST_F(DamagedMedia, TheRealTuneStillPlaysQuietlyAfterTheCheck) {
    ASSERT_EQ(platform_audio_open(), 1);
    CapturedStderr err(folder.file("stderr.txt"));
    platform_play_music("date/snow4.mid");
    int playing = platform_music_playing();
    err.restore();
    EXPECT_EQ(playing, 1) << "no MIDI soundfont?";
    EXPECT_EQ(file_bytes(err.path), "");
}

TEST_F(DamagedMedia, ALibrarysRepeatedMessageReachesStderrOnce) {
    CapturedStderr err(folder.file("stderr.txt"));
    for (int i = 0; i < 10000; i++) SDL_Log("the same complaint");
    SDL_Log("another complaint");
    // A library whose message changes every time is cut off after a few
    // dozen lines.
    for (int i = 0; i < 10000; i++) SDL_Log("complaint number %d", i);
    err.restore();
    std::string said = file_bytes(err.path);
    EXPECT_EQ(count_of(said, "the same complaint"), 1);
    EXPECT_EQ(count_of(said, "another complaint"), 1);
    EXPECT_GT(count_of(said, "complaint number"), 0);
    EXPECT_LT(said.size(), STDERR_BOUND);
}

namespace {

void put_big_endian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void put_chunk(std::string& out, const char* type, const std::string& body) {
    put_big_endian(out, uint32_t(body.size()));
    std::string typed = type + body;
    out += typed;
    put_big_endian(
        out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

// A complete, valid PNG of `width` by `height` black pixels at `bit_depth`
// in `colour_type`: all-zero rows compress to almost nothing, so the file is
// small however large the picture.
std::string huge_png(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t colour_type) {
    std::string header;
    put_big_endian(header, width);
    put_big_endian(header, height);
    header += char(bit_depth);
    header += char(colour_type);
    header += std::string(3, '\0');
    int channels = colour_type == 6 ? 4 : 1;
    std::vector<Bytef> row(1 + (uint64_t(width) * channels * bit_depth + 7) / 8, 0);
    std::string data;
    std::vector<Bytef> out(1 << 16);
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    for (uint32_t y = 0; y <= height; y++) {
        z.next_in = row.data();
        z.avail_in = y < height ? uInt(row.size()) : 0;
        int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            data.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    std::string png("\x89PNG\r\n\x1A\n", 8);
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", data);
    put_chunk(png, "IEND", "");
    return png;
}

long peak_resident_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A few megabytes of file can declare gigabytes of pixels: such an image
// once took 3 GB and minutes to refuse, or to load.
TEST_F(DamagedMedia, AnImageLargerThan4096ASideIsRefusedAtOnce) {
    struct Case {
        const char* what;
        uint32_t width, height;
        uint8_t bit_depth, colour_type;
    } cases[] = {
        {"1-bit grey, 20000 by 20000", 20000, 20000, 1, 0},
        {"RGBA, 5000 by 3000", 5000, 3000, 8, 6},
        {"RGBA, 600 by 4097", 600, 4097, 8, 6},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = folder.file("big" + std::to_string(++file) + ".png");
        write_text_file(path, huge_png(c.width, c.height, c.bit_depth, c.colour_type));
        long peak_before = peak_resident_kb();
        auto start = std::chrono::steady_clock::now();
        int32_t handle = platform_load_image(path.c_str());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(handle, -1);
        EXPECT_LT(seconds, 1.0);
        // The picture alone would be 400 MB to 1.6 GB once decoded.
        EXPECT_LT(peak_resident_kb() - peak_before, 64 * 1024);
    }
    // The limit itself still loads.
    write_png(folder.file("edge.png"), 4096, 2, [](int, int) { return 0xFF102030u; });
    EXPECT_GT(platform_load_image(folder.file("edge.png").c_str()), 0);
}
