#!/usr/bin/env bash
# Runs a sanitizer-built program with Mesa's software GL driver loaded from
# the start. Mesa unloads the driver when the window closes, before
# LeakSanitizer looks: its allocations would then come from a nameless
# module that no suppression can match. Loaded from the start, the driver
# stays, and the leaks it keeps at exit are matched by its name.
#
#   keep_gl_driver.sh PROGRAM [ARGS...]
driver=""
for candidate in /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so /usr/lib/*/dri/swrast_dri.so \
    /usr/lib/dri/swrast_dri.so; do
    [ -f "$candidate" ] && driver=$candidate && break
done
if [ -n "$driver" ]; then
    # The sanitizer's runtime must stay the first library loaded.
    asan=$(${CXX:-g++} -print-file-name=libasan.so)
    export LD_PRELOAD="$asan:$driver${LD_PRELOAD:+:$LD_PRELOAD}"
fi
exec "$@"
