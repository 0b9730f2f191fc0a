// The start-up bench's tracer: told as each traced step of the layer begins
// and ends (platform_tools.h).
#include "platform/platform_tools.h"
#include "platform/sdl/sdl_internal.h"

namespace {

void (*tracer)(PlatformStep step, int begins) = nullptr;

} // namespace

void platform_set_tracer(void (*mark)(PlatformStep step, int begins)) {
    tracer = mark;
}

void trace_mark(PlatformStep step, bool begins) {
    if (tracer) tracer(step, begins ? 1 : 0);
}
