// The record a tool's headless platform plays from. The definition is weak:
// a program that defines `headless` itself (the unit tests' recording double,
// whose record carries the recorded calls as well) plays from that one.
#include "platform/headless/headless.h"

namespace {

HeadlessPlatform tools_record;

} // namespace

__attribute__((weak)) HeadlessPlatform& headless = tools_record;
