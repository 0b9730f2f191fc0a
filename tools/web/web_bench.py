#!/usr/bin/env python3
"""Measured figures of the page in Debian's headless Chromium (served on
127.0.0.1 by serve.py, gzip on): the time from page load to the first drawn
frame (median of 10 loads), what each part of the page weighs over the wire
and unpacked, and the time the game's frame takes in the page (p50/p99), in stage 1 and
in the worst-case frame (the bench's build of the page, build_web.sh
--bench).
It prints figures beside their targets; it is a bench, not a test.

Usage: web_bench.py BUILD_DIR [--loads N] [--seconds S]
"""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402
from chromium import Browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

LOAD_TARGET_S = 1.5
SIZE_TARGET_MB = 5.0
FRAME_P99_TARGET_MS = 8.0


def wait_for(condition, timeout, step=0.02):
    end = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > end:
            return value
        time.sleep(step)


def first_frame_ms(d):
    return d.execute_script(
        "return window.brickwalkTimes && window.brickwalkTimes.firstFrame || null;")


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    rank = max(0, min(len(ordered) - 1, int(round(p / 100 * len(ordered) + 0.5)) - 1))
    return ordered[rank]


def worst_case_frames(browser, build, seconds):
    """The bench's page (build/bench/) running the worst-case frame
    (tools/bench/worst_case.h) in every animation frame for `seconds`: the
    frame times in ms, the particles alive in that frame and the frames run a
    second (one an animation frame)."""
    server, url = serve.start(os.path.join(build, "bench"))
    d = browser.driver
    try:
        d.get(url)
        if not wait_for(lambda: first_frame_ms(d), 60):
            sys.exit("web_bench: the bench's page drew nothing")
        # A click on the status panel wakes the sound, as a player's would.
        canvas = d.find_element(By.ID, "canvas")
        ActionChains(d).move_to_element_with_offset(canvas, 200, 0).click().perform()
        particles = d.execute_script("return Module._web_bench_worst_case();")
        started = time.time()
        time.sleep(seconds)
        times = d.execute_script("""
            var n = Module._web_bench_frame_time_count(), at = Module._web_bench_frame_times() >> 2;
            return Array.from(Module.HEAPF32.subarray(at, at + n));""")
        return times, particles, len(times) / (time.time() - started)
    finally:
        server.shutdown()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--loads", type=int, default=10)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    server, url = serve.start(build)
    browser = Browser()
    d = browser.driver
    try:
        print("Brickwalk web bench: headless Chromium %s, served gzip on %s" % (
            d.capabilities.get("browserVersion", "?"), url))
        print("load average at start: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))

        # Load to first frame: every load fetches everything again (the
        # server answers no-cache, the page fetches its own files).
        times = []
        for i in range(args.loads):
            d.get(url + "?load=%d" % i)
            t = wait_for(lambda: first_frame_ms(d), 60)
            if t:
                times.append(t)
        if times:
            median = statistics.median(times)
            print("\n| figure | measured | target |")
            print("|---|---|---|")
            print("| page load to first drawn frame, median of %d | %.0f ms (min %.0f, max %.0f) "
                  "| < %.1f s |" % (len(times), median, min(times), max(times), LOAD_TARGET_S))
        else:
            print("no first frame was drawn")
            median = None

        # What the last load fetched.
        entries = d.execute_script("""
            var all = performance.getEntriesByType('navigation').concat(
                performance.getEntriesByType('resource'));
            return all.map(function (e) {
              return [e.name, e.transferSize, e.encodedBodySize, e.decodedBodySize];
            });""")
        parts = []
        for name, transfer, encoded, decoded in entries:
            short = name.split("?")[0].rsplit("/", 1)[-1] or "index.html"
            path = os.path.join(build, short)
            gz = len(gzip.compress(open(path, "rb").read(), 9)) if os.path.isfile(path) else 0
            parts.append((short, encoded, decoded, gz))
        wire = sum(p[1] for p in parts)

        # Frame times while stage 1 plays.
        canvas = d.find_element(By.ID, "canvas")
        ActionChains(d).move_to_element_with_offset(canvas, 200, 0).click().perform()
        ActionChains(d).key_down("z").pause(0.3).key_up("z").perform()
        # The game's frames and the browser's animation frames while it plays.
        d.execute_script("""
            window.__animationFrames = 0;
            (function count() { window.__animationFrames++; requestAnimationFrame(count); })();""")
        frames_before = int(d.execute_script(
            "return Module.UTF8ToString(Module._web_probe());").split("frames=")[1].split()[0])
        started = time.time()
        time.sleep(args.seconds)
        played = time.time() - started
        frames_after = int(d.execute_script(
            "return Module.UTF8ToString(Module._web_probe());").split("frames=")[1].split()[0])
        animation_frames = d.execute_script("return window.__animationFrames;")
        frame_times = d.execute_script("""
            var n = Module._web_frame_time_count(), at = Module._web_frame_times() >> 2;
            return Array.from(Module.HEAPF32.subarray(at, at + n));""")
        probe = d.execute_script("return Module.UTF8ToString(Module._web_probe());")
        p50, p99 = percentile(frame_times, 50), percentile(frame_times, 99)
        steps = d.execute_script("return window.brickwalkTimes;") or {}
        worst_times, particles, worst_rate = worst_case_frames(browser, build, args.seconds)
        print("| gzip transfer of everything the page loads | %.2f MB | < %.1f MB |" % (
            wire / 1048576, SIZE_TARGET_MB))
        print("| frame time in the page, stage 1, p50 / p99 (%d frames) | %.2f / %.2f ms "
              "| p99 < %.0f ms |" % (len(frame_times), p50, p99, FRAME_P99_TARGET_MS))
        print("| frame time, worst case (%d particles), p50 / p99 (%d frames) | %.2f / %.2f ms "
              "| p99 < %.0f ms |" % (particles, len(worst_times), percentile(worst_times, 50),
                                     percentile(worst_times, 99), FRAME_P99_TARGET_MS))
        print("\nEach part as the page loaded it (gzip from serve.py):\n")
        print("| file | over the wire | unpacked | gzip -9 of the file |")
        print("|---|---|---|---|")
        for short, encoded, decoded, gz in sorted(parts, key=lambda p: -p[1]):
            print("| %s | %.1f KB | %.1f KB | %.1f KB |" % (short, encoded / 1024, decoded / 1024,
                                                           gz / 1024))
        print("\nframe times: max %.2f ms, mean %.2f ms over the last %d frames of stage 1; "
              "max %.2f ms, mean %.2f ms over %d worst-case frames" % (
                  max(frame_times or [0]), statistics.mean(frame_times or [0]), len(frame_times),
                  max(worst_times or [0]), statistics.mean(worst_times or [0]), len(worst_times)))
        print("while stage 1 played for %.0f s: %.1f game frames a second, %.1f animation frames "
              "a second (the browser's presents)" % (played, (frames_after - frames_before) / played,
                                                     animation_frames / played))
        print("while the worst case ran for %.0f s: %.1f frames a second (one an animation frame)"
              % (args.seconds, worst_rate))
        print("the game at the end: " + probe)
        print("load times (ms): " + " ".join("%.0f" % t for t in times))
        print("the last load's steps (ms since navigation): " + ", ".join(
            "%s %.0f" % (k, v) for k, v in sorted(steps.items(), key=lambda kv: kv[1])))
        print("load average at end: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    finally:
        browser.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
