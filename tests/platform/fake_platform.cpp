/*
 * Holds the record that both the tests and the headless platform use, and fills it through an
 * observer that sorts each reported call into a counter, the call list or both.
 */
#include "fake_platform.h"

FakePlatform fake;

// The headless platform plays from the double's record, in place of the one a
// tool gets (src/platform/headless/headless_record.cpp).
HeadlessPlatform& headless = fake;

namespace {

// Counts what the game read and records the rest.
void hear(const FakeCall& call) {
    // Cases that return stay out of calls; LoadImage breaks instead, so a load is both counted and
    // listed. Counters run even when recording is off.
    switch (call.op) {
    case FakeOp::Messages: fake.messages_calls++; return;
    case FakeOp::ReadMouse: fake.mouse_position_reads++; return;
    case FakeOp::ReadMouseButtons: fake.mouse_button_reads++; return;
    case FakeOp::ReadFile: fake.file_reads++; return;
    case FakeOp::WriteFile: fake.file_writes++; return;
    case FakeOp::Random:
        if (fake.recording) fake.random_limits.push_back(call.x);
        return;
    case FakeOp::LoadImage: fake.image_loads[call.text]++; break;
    default: break;
    }
    if (fake.recording) fake.calls.push_back(call);
}

} // namespace

FakePlatform::FakePlatform() {
    // Set in the constructor, so the fresh object assigned in fake_reset is already listening.
    observe = hear;
}

void fake_reset() {
    // Moved out first, as the assignment below would wipe them.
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
