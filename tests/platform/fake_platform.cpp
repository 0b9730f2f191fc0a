#include "fake_platform.h"

#include "platform/rules/file_path.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

FakePlatform fake;

void fake_reset() {
    std::map<std::string, std::string> files = std::move(fake.files);
    bool on_disk = fake.files_on_disk;
    fake = FakePlatform{};
    fake.files = std::move(files);
    fake.files_on_disk = on_disk;
}

std::vector<FakeCall> FakePlatform::of(FakeOp op) const {
    std::vector<FakeCall> out;
    for (const auto& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

std::vector<std::string> FakePlatform::texts() const {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.op == FakeOp::Text) out.push_back(c.text);
    return out;
}

static FakeCall call(FakeOp op) {
    FakeCall c;
    c.op = op;
    return c;
}

static void record(const FakeCall& c) {
    if (fake.recording) fake.calls.push_back(c);
}

static bool is_missing(const char* name) {
    return std::find(fake.missing_files.begin(), fake.missing_files.end(), name) !=
           fake.missing_files.end();
}

int platform_start() {
    record(call(FakeOp::Start));
    return fake.start_result;
}

void platform_end() {
    record(call(FakeOp::End));
}

int platform_process_messages() {
    if (fake.on_messages) fake.on_messages(fake.frames_presented);
    fake.messages_calls++;
    return fake.window_closed ? -1 : 0;
}

void platform_present() {
    fake.frames_presented++;
    record(call(FakeOp::Present));
}

void platform_clear() {
    record(call(FakeOp::Clear));
}

void platform_map_key(int32_t bit, PadKey key) {
    FakeCall c = call(FakeOp::MapKey);
    c.x = bit;
    c.y = key;
    record(c);
}

int32_t platform_read_pad() {
    return fake.pad;
}

void platform_read_mouse(int32_t* x, int32_t* y) {
    fake.mouse_position_reads++;
    *x = fake.mouse_x;
    *y = fake.mouse_y;
}

int32_t platform_read_mouse_buttons() {
    fake.mouse_button_reads++;
    return fake.mouse_buttons;
}

int32_t platform_load_image(const char* file_name) {
    std::string name = file_name;
    fake.image_loads[name]++;
    FakeCall c = call(FakeOp::LoadImage);
    c.text = name;
    if (is_missing(file_name)) {
        c.handle = -1;
        record(c);
        return -1;
    }
    auto it = fake.image_handles.find(name);
    if (it == fake.image_handles.end())
        it = fake.image_handles.emplace(name, int32_t(fake.image_handles.size() + 1)).first;
    c.handle = it->second;
    record(c);
    return it->second;
}

void platform_draw_image(int32_t x, int32_t y, int32_t image, int32_t transparent) {
    FakeCall c = call(FakeOp::DrawImage);
    c.x = x;
    c.y = y;
    c.handle = image;
    c.transparent = transparent;
    record(c);
}

void platform_draw_image_rotated(int32_t cx, int32_t cy, double scale, double angle, int32_t image,
                                 int32_t transparent, int32_t mirror) {
    FakeCall c = call(FakeOp::DrawRotated);
    c.x = cx;
    c.y = cy;
    c.scale = scale;
    c.angle = angle;
    c.handle = image;
    c.transparent = transparent;
    c.mirror = mirror;
    record(c);
}

void platform_set_blend_mode(int32_t mode, int32_t strength) {
    FakeCall c = call(FakeOp::Blend);
    c.handle = mode;
    c.strength = strength;
    record(c);
}

uint32_t platform_make_colour(int32_t red, int32_t green, int32_t blue) {
    return (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

void platform_draw_text(int32_t x, int32_t y, uint32_t colour, const char* format, ...) {
    if (!fake.recording) return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    FakeCall c = call(FakeOp::Text);
    c.x = x;
    c.y = y;
    c.colour = colour;
    c.text = buffer;
    c.format = format;
    record(c);
}

int32_t platform_load_sound(const char* file_name, int32_t buffers) {
    FakeCall c = call(FakeOp::LoadSound);
    c.text = file_name;
    c.x = buffers;
    if (is_missing(file_name)) {
        c.handle = -1;
    } else {
        auto it = fake.sound_handles.find(file_name);
        if (it == fake.sound_handles.end())
            it =
                fake.sound_handles.emplace(file_name, int32_t(fake.sound_handles.size() + 1)).first;
        c.handle = it->second;
    }
    record(c);
    return c.handle;
}

void platform_play_sound(int32_t sound) {
    FakeCall c = call(FakeOp::PlaySound);
    c.handle = sound;
    record(c);
}

void platform_play_music(const char* file_name) {
    FakeCall c = call(FakeOp::PlayMusic);
    c.text = file_name;
    record(c);
}

static std::string file_key(const char* file_name) {
    return native_path(file_name);
}

int32_t platform_read_file(const char* file_name, char* buffer, int32_t capacity) {
    fake.file_reads++;
    if (fake.files_on_disk) {
        std::FILE* file = std::fopen(file_key(file_name).c_str(), "rb");
        if (!file) return -1;
        size_t size = std::fread(buffer, 1, size_t(capacity < 0 ? 0 : capacity), file);
        std::fclose(file);
        return int32_t(size);
    }
    auto it = fake.files.find(file_key(file_name));
    if (it == fake.files.end()) return -1;
    size_t size = std::min(it->second.size(), size_t(capacity < 0 ? 0 : capacity));
    std::copy_n(it->second.data(), size, buffer);
    return int32_t(size);
}

int32_t platform_read_saved_file(const char* file_name, char* buffer, int32_t capacity) {
    return platform_read_file(file_name, buffer, capacity);
}

int platform_write_saved_file(const char* file_name, const char* bytes, int32_t size) {
    if (fake.saves_fail || size < 0) return -1;
    if (fake.files_on_disk) {
        std::FILE* file = std::fopen(file_key(file_name).c_str(), "wb");
        if (!file) return -1;
        bool written = std::fwrite(bytes, 1, size_t(size), file) == size_t(size);
        if (std::fclose(file) != 0 || !written) return -1;
        fake.file_writes++;
        return 0;
    }
    fake.files[file_key(file_name)] = std::string(bytes, size_t(size));
    fake.file_writes++;
    return 0;
}

int32_t platform_random(int32_t n) {
    if (fake.recording) fake.random_limits.push_back(n);
    if (!fake.randoms.empty()) {
        int32_t v = fake.randoms.front();
        fake.randoms.pop_front();
        return v;
    }
    fake.lcg = fake.lcg * 1103515245u + 12345u;
    return n <= 0 ? 0 : int32_t((fake.lcg >> 8) % uint32_t(n + 1));
}
