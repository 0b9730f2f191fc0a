// The seam of platform.h played from the headless record (headless.h).
#include "platform/headless/headless.h"
#include "platform/rules/file_path.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// A formatted text longer than this is cut, for the observer.
constexpr size_t TEXT_BUFFER_BYTES = 512;
// The fallback random source: a linear congruential generator.
constexpr uint32_t LCG_MULTIPLIER = 1103515245u;
constexpr uint32_t LCG_INCREMENT = 12345u;
// The low bits of a generator modulo 2^32 repeat after short periods (the lowest one just
// alternates), so they are shifted out before the remainder is taken.
constexpr int LCG_LOW_BITS_DROPPED = 8;

HeadlessCall call_of(HeadlessOp op) {
    HeadlessCall call;
    call.op = op;
    return call;
}

void tell(const HeadlessCall& call) {
    if (headless.observe) headless.observe(call);
}

// For calls with nothing to tell but that they came.
void tell_op(HeadlessOp op) {
    if (headless.observe) headless.observe(call_of(op));
}

// Compares the name exactly as the program passed it, without native_path, so a scripted name must
// be spelt the way the load spells it.
bool is_missing(const char* name) {
    return std::find(headless.missing_files.begin(), headless.missing_files.end(), name) !=
           headless.missing_files.end();
}

// The handle of `name` in `handles`, given out in order from 1.
int32_t handle_of(std::map<std::string, int32_t>* handles, const std::string& name) {
    auto it = handles->find(name);
    // The size is taken before the insertion, so the first name gets 1 and the second 2. A name
    // loaded again keeps its handle, and images and sounds are numbered apart because each has its
    // own map.
    if (it == handles->end()) it = handles->emplace(name, int32_t(handles->size() + 1)).first;
    return it->second;
}

std::string file_key(const char* file_name) {
    return native_path(file_name);
}

// A negative capacity counts as no room; cast directly to size_t it would become a huge size.
size_t room_of(int32_t capacity) {
    return size_t(capacity < 0 ? 0 : capacity);
}

// Returns the number of bytes read, cut at `capacity`, or -1 when the file does not open. An empty
// file gives 0, so it can be told from a missing one.
int32_t read_from_disk(const char* file_name, char* buffer, int32_t capacity) {
    std::FILE* file = std::fopen(file_key(file_name).c_str(), "rb");
    if (!file) return -1;
    size_t size = std::fread(buffer, 1, room_of(capacity), file);
    std::fclose(file);
    return int32_t(size);
}

bool write_to_disk(const char* file_name, const char* bytes, int32_t size) {
    std::FILE* file = std::fopen(file_key(file_name).c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes, 1, size_t(size), file) == size_t(size);
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

} // namespace

void headless_reset() {
    // What survives must be taken out before the assignment below, which replaces the whole
    // record. The random state goes back to its first value as well, so a new run with the same
    // script draws the same numbers.
    std::map<std::string, std::string> files = std::move(headless.files);
    bool on_disk = headless.files_on_disk;
    auto observe = headless.observe;
    headless = HeadlessPlatform{};
    headless.files = std::move(files);
    headless.files_on_disk = on_disk;
    headless.observe = observe;
}

// No GL here, so no probe to answer.
void platform_answer_gl_probe() {}

int platform_start() {
    tell_op(HeadlessOp::Start);
    return headless.start_result;
}

void platform_end() {
    tell_op(HeadlessOp::End);
}

int platform_process_messages() {
    // Runs before the answer is worked out, so a callback that sets window_closed ends the program
    // at this very call.
    if (headless.on_messages) headless.on_messages(headless.frames_presented);
    tell_op(HeadlessOp::Messages);
    return headless.window_closed ? -1 : 0;
}

void platform_present() {
    // Counted before the observer is told, so an observer that reads frames_presented finds this
    // frame included.
    headless.frames_presented++;
    tell_op(HeadlessOp::Present);
}

void platform_clear() {
    tell_op(HeadlessOp::Clear);
}

// --- input ---

void platform_map_key(int32_t bit, PadKey key) {
    // The mapping is not kept: platform_read_pad returns the scripted bits whatever keys were
    // mapped.
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::MapKey);
    call.x = bit;
    call.y = key;
    tell(call);
}

int32_t platform_read_pad() {
    return headless.pad;
}

void platform_read_mouse(int32_t* x, int32_t* y) {
    tell_op(HeadlessOp::ReadMouse);
    *x = headless.mouse_x;
    *y = headless.mouse_y;
}

int32_t platform_read_mouse_buttons() {
    tell_op(HeadlessOp::ReadMouseButtons);
    return headless.mouse_buttons;
}

// --- images ---

int32_t platform_load_image(const char* file_name) {
    // A name scripted as missing gets -1 and takes no number, so later handles do not shift. The
    // observer hears of the failed load too, with -1 as its handle.
    int32_t handle = is_missing(file_name) ? -1 : handle_of(&headless.image_handles, file_name);
    if (headless.observe) {
        HeadlessCall call = call_of(HeadlessOp::LoadImage);
        call.text = file_name;
        call.handle = handle;
        tell(call);
    }
    return handle;
}

void platform_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::DrawImage);
    call.x = x;
    call.y = y;
    call.handle = image;
    call.transparent = transparent;
    tell(call);
}

void platform_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                                 int32_t transparent, int32_t mirror) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::DrawRotated);
    call.x = cx;
    call.y = cy;
    call.scale = scale;
    call.angle = angle;
    call.handle = image;
    call.transparent = transparent;
    call.mirror = mirror;
    tell(call);
}

void platform_set_blend_mode(int32_t mode, int32_t strength) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::Blend);
    // The mode travels in `handle`, since the call record has no field of its own for it.
    call.handle = mode;
    call.strength = strength;
    tell(call);
}

// --- text ---

uint32_t platform_make_colour(int32_t red, int32_t green, int32_t blue) {
    // Packs the parts as 0xRRGGBB: 255, 128, 0 gives 0xFF8000. Each part keeps its low 8 bits, so
    // 256 becomes 0 rather than spilling into its neighbour.
    return (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

void platform_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    if (!headless.observe) return;
    char buffer[TEXT_BUFFER_BYTES];
    va_list args;
    va_start(args, format);
    // vsnprintf ends the text with a zero within the buffer, so at most 511 bytes reach the
    // observer; the unformatted `format` is passed along uncut.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    HeadlessCall call = call_of(HeadlessOp::Text);
    call.x = x;
    call.y = y;
    call.colour = colour;
    call.text = buffer;
    call.format = format;
    tell(call);
}

// --- sound ---

int32_t platform_load_sound(const char* file_name, int32_t buffers) {
    int32_t handle = is_missing(file_name) ? -1 : handle_of(&headless.sound_handles, file_name);
    if (headless.observe) {
        HeadlessCall call = call_of(HeadlessOp::LoadSound);
        call.text = file_name;
        call.x = buffers;
        call.handle = handle;
        tell(call);
    }
    return handle;
}

void platform_play_sound(int32_t sound) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::PlaySound);
    call.handle = sound;
    tell(call);
}

void platform_play_music(const char* file_name) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::PlayMusic);
    call.text = file_name;
    tell(call);
}

// --- files ---

namespace {

int32_t copy_out(const std::string& bytes, char* buffer, int32_t capacity) {
    // Copies what fits and returns that count. No terminating zero is added, so the caller must go
    // by the count.
    size_t size = std::min(bytes.size(), room_of(capacity));
    std::copy_n(bytes.data(), size, buffer);
    return int32_t(size);
}

// Expects a finished key. files_on_disk picks the working directory or the record's map, and both
// ways answer -1 for a file that is not there.
int32_t read_record(const std::string& key, char* buffer, int32_t capacity) {
    if (headless.files_on_disk) return read_from_disk(key.c_str(), buffer, capacity);
    auto it = headless.files.find(key);
    if (it == headless.files.end()) return -1;
    return copy_out(it->second, buffer, capacity);
}

void tell_read(const char* file_name) {
    if (!headless.observe) return;
    HeadlessCall call = call_of(HeadlessOp::ReadFile);
    call.text = file_name;
    tell(call);
}

} // namespace

int32_t platform_read_file(const char* file_name, char* buffer, int32_t capacity) {
    tell_read(file_name);
    // Bytes served by a pack hide the file of the same name, whether that lives in the record or
    // on disk. The observer has been told already, so it hears of reads that find nothing as well.
    auto served = headless.served.find(file_key(file_name));
    if (served != headless.served.end()) return copy_out(served->second, buffer, capacity);
    return read_record(file_key(file_name), buffer, capacity);
}

int32_t platform_read_saved_file(const char* file_name, char* buffer, int32_t capacity) {
    tell_read(file_name);
    // Saved files skip the served bytes, so a pack's data cannot stand in for a save.
    return read_record(platform_saved_file_path(file_name), buffer, capacity);
}

std::string platform_saved_file_path(const char* file_name) {
    if (headless.pack_saves.empty()) return file_key(file_name);
    // The game's own folder is dropped for a pack: with the prefix "packs/K/", "date/save.dat"
    // becomes "packs/K/save.dat". Reads and writes both take their path from here, so they agree
    // on where a save lives.
    return headless.pack_saves + base_name(file_key(file_name));
}

int platform_write_saved_file(const char* file_name, const char* bytes, int32_t size) {
    // A failed write returns before the observer is told, so a WriteFile call it hears of stands
    // for a save that was replaced.
    if (headless.saves_fail || size < 0) return -1;
    std::string key = platform_saved_file_path(file_name);
    if (headless.files_on_disk) {
        if (!write_to_disk(key.c_str(), bytes, size)) return -1;
    } else {
        headless.files[key] = std::string(bytes, size_t(size));
    }
    if (headless.observe) {
        HeadlessCall call = call_of(HeadlessOp::WriteFile);
        call.text = file_name;
        tell(call);
    }
    return 0;
}

// --- random numbers ---

int32_t platform_random(int32_t n) {
    if (headless.observe) {
        HeadlessCall call = call_of(HeadlessOp::Random);
        call.x = n;
        tell(call);
    }
    // Scripted values are returned as they stand, not brought into 0 to n, and do not advance the
    // fallback generator.
    if (!headless.randoms.empty()) {
        int32_t v = headless.randoms.front();
        headless.randoms.pop_front();
        return v;
    }
    // The state advances even when n <= 0 answers 0. Otherwise the result is 0 to n, both
    // included: from 12345 the first step gives 3554416254, which shifted by 8 is 13884438, and
    // with n = 9 the remainder by 10 is 8.
    headless.lcg = headless.lcg * LCG_MULTIPLIER + LCG_INCREMENT;
    return n <= 0 ? 0 : int32_t((headless.lcg >> LCG_LOW_BITS_DROPPED) % uint32_t(n + 1));
}
