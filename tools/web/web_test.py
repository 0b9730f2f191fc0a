#!/usr/bin/env python3
"""The browser build held against the desktop game, in Debian's headless
Chromium, the page served on 127.0.0.1 only.

1. Frame for frame: every stage's solution and the random input scripts run
   through the headless game compiled to WebAssembly (in Chromium) and
   natively; the digest of the game record after every frame must be equal.
   The first differing frame is named.
2. The real page with real input events: the title's pixels against the
   desktop's title picture, Z starting stage 1, a right click flipping
   gravity, a left click on a brick at 2x breaking it, P and a focus loss
   pausing, the save kept over a reload (and a damaged one read as the
   desktop reads it), touch input, and the messages when a file or WebGL
   is missing.
3. No request leaves 127.0.0.1 and the console shows no error.

Usage: web_test.py BUILD_DIR [--page-only]   (make web-test builds it and runs this)
"""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402
from chromium import Browser  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SAVE_PATH = "/home/web_user/.local/share/brickwalk/save.dat"
# Game phases and cell kinds (src/core/game_state.h).
TITLE, PLAY, READY, CLEAR = 0, 1, 2, 3
EMPTY, BRICK = 0, 1
# Stage 1's brick in the floor (tools/stages/src/stage01.txt).
BRICK_CELL = (9, 10)
CELL = 20

failures = []


def check(ok, what, detail=""):
    print(("ok    " if ok else "FAIL  ") + what + (": " + detail if detail else ""), flush=True)
    if not ok:
        failures.append(what)
    return ok


def wait_for(condition, timeout, step=0.05):
    end = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > end:
            return value
        time.sleep(step)


# ---- 1. frame for frame ----

def parse_replay(text):
    """{name: (digests, summary)} from replay output."""
    runs, name, digests = {}, None, []
    for line in text.splitlines():
        if line.startswith("name "):
            name, digests = line[5:], []
        elif line.startswith("frames "):
            pass
        elif line.startswith("summary "):
            runs[name] = (digests, line)
        elif line.startswith("error "):
            runs[name or "?"] = ([], line)
        else:
            digests.append(line)
    return runs


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return None if len(a) == len(b) else min(len(a), len(b))


def replay_check(browser, url, build):
    scripts_dir = os.path.join(build, "test", "scripts")
    names = sorted(n for n in os.listdir(scripts_dir) if n.endswith(".txt"))
    stage_names = [n for n in names if n.startswith("stage")]
    random_names = [n for n in names if n.startswith("random")]
    check(len(stage_names) == 20, "twenty stage solution scripts", "%d found" % len(stage_names))
    check(len(random_names) >= 50, "at least 50 random scripts", "%d found" % len(random_names))
    paths = [os.path.join(scripts_dir, n) for n in names]
    native_run = subprocess.run([os.path.join(build, "native", "brickwalk_replay"),
                                 os.path.join(ROOT, "date")] + paths,
                                capture_output=True, text=True, check=False)
    if not check(native_run.returncode == 0, "native replay runs", native_run.stderr.strip()):
        return
    native = parse_replay(native_run.stdout)

    d = browser.driver
    d.get(url + "test/replay.html")
    d.execute_async_script("window.replayReady.then(arguments[arguments.length - 1]);")
    started = time.time()
    browser_runs = {}
    frames = 0
    for name, path in zip(names, paths):
        with open(path, encoding="latin-1") as f:
            text = f.read()
        out = d.execute_script("return window.replay(arguments[0]);", text)
        browser_runs.update(parse_replay(out))
    seconds = time.time() - started
    for name in names:
        key = name[:-4]
        got = browser_runs.get(key)
        want = native.get(key)
        if not want or not got:
            check(False, "replay " + key, "missing output")
            continue
        frames += len(want[0])
        at = first_difference(got[0], want[0])
        if at is not None:
            check(False, "replay %s frame for frame" % key,
                  "first difference at frame %d of %d (browser %s, native %s)" % (
                      at, len(want[0]), got[0][at] if at < len(got[0]) else "none",
                      want[0][at] if at < len(want[0]) else "none"))
        elif got[1] != want[1]:
            check(False, "replay %s summary" % key, "browser %s, native %s" % (got[1], want[1]))
        if key.startswith("random") and len(want[0]) < 3000:
            check(False, "replay %s length" % key, "%d frames" % len(want[0]))
        if key.startswith("stage"):
            # The comparison means something only if the solution really
            # clears its stage in both.
            number = int(key[5:])
            cleared = want[1].split("cleared=")[-1].split(",")
            check(str(number) in cleared, "stage %d's script clears it" % number, want[1])
    same = sum(1 for n in names if browser_runs.get(n[:-4]) and native.get(n[:-4]) and
               browser_runs[n[:-4]] == native[n[:-4]])
    check(same == len(names), "every script equal in Chromium and natively, frame for frame",
          "%d of %d scripts, %d frames, %.1f s in Chromium" % (same, len(names), frames, seconds))


# ---- 2. the real page ----

def probe(d):
    line = d.execute_script(
        "return window.Module && Module._web_probe ? Module.UTF8ToString(Module._web_probe()) : '';")
    return dict(kv.split("=", 1) for kv in line.split()) if line else {}


def num(d, key):
    value = probe(d).get(key)
    return int(value) if value is not None else None


def canvas_of(d):
    return d.find_element(By.ID, "canvas")


def canvas_scale(d):
    return d.execute_script("return document.getElementById('canvas').clientWidth / 600;")


def picture_offset(d, x, y):
    """Selenium's offset from the canvas centre of picture pixel (x, y)."""
    scale = canvas_scale(d)
    c = canvas_of(d)
    return int((x + 0.5) * scale - c.size["width"] / 2), int((y + 0.5) * scale - c.size["height"] / 2)


def press(d, element, x, y, button, hold=0.15):
    dx, dy = picture_offset(d, x, y)
    actions = ActionBuilder(d)
    actions.pointer_action.move_to(element, dx, dy)
    actions.pointer_action.pointer_down(button)
    actions.pointer_action.pause(hold)
    actions.pointer_action.pointer_up(button)
    actions.perform()


def key(d, name, hold=0.15):
    ActionChains(d).key_down(name).pause(hold).key_up(name).perform()


def wait_first_frame(d, timeout=30):
    return wait_for(lambda: d.execute_script(
        "return window.brickwalkTimes && window.brickwalkTimes.firstFrame ? true : false;"), timeout)


def title_picture_check(d, build):
    # The desktop's title: the desktop SDL layer over the same staged data.
    scratch = tempfile.mkdtemp(prefix="brickwalk-title-")
    try:
        shutil.copytree(os.path.join(build, "stage", "usr", "share", "brickwalk", "date"),
                        os.path.join(scratch, "date"))
        out = os.path.join(scratch, "title.png")
        run = subprocess.run([os.path.join(build, "native", "web_title_frame"), out],
                             cwd=scratch, capture_output=True, text=True, check=False)
        if not check(run.returncode == 0, "desktop title picture made", run.stderr.strip()):
            return
        native = Image.open(out).convert("RGB")
    finally:
        pass
    shot = Image.open(io.BytesIO(canvas_of(d).screenshot_as_png)).convert("RGB")
    scale = round(shot.size[0] / 600)
    check(shot.size == (600 * scale, 400 * scale), "canvas at a whole multiple of 600x400",
          "%dx%d" % shot.size)
    # Crisp pixels: every game pixel a uniform square of scale by scale.
    if scale > 1:
        raw, width = shot.tobytes(), shot.size[0]
        blurred = 0
        for y in range(400):
            for x in range(600):
                first = raw[3 * (y * scale * width + x * scale):][:3]
                for dy in range(scale):
                    at = 3 * ((y * scale + dy) * width + x * scale)
                    if raw[at:at + 3 * scale] != first * scale:
                        blurred += 1
                        break
        check(blurred == 0, "crisp pixels: each game pixel a %dx%d square" % (scale, scale),
              "%d of 240000 squares not uniform" % blurred)
    shrunk = shot.resize((600, 400), Image.NEAREST)
    a, b = shrunk.tobytes(), native.tobytes()
    differing, total = 0, 0
    for i in range(0, len(a), 3):
        diff = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += diff
        if diff > 32:
            differing += 1
    share = differing / (600 * 400)
    mean = total / (600 * 400)
    shot.save(os.path.join(build, "test", "title-page.png"))
    native.save(os.path.join(build, "test", "title-desktop.png"))
    check(share < 0.001 and mean < 1.0, "title on the page matches the desktop's title picture",
          "%.3f%% of pixels off by more than 32, mean difference %.2f (scale %d)" % (
              100 * share, mean, scale))
    shutil.rmtree(scratch, ignore_errors=True)


def page_check(browser, url, build):
    d = browser.driver
    d.get(url)
    if not check(wait_first_frame(d), "the page draws its first frame"):
        return
    check(num(d, "phase") == TITLE, "the page opens on the title", str(probe(d)))
    # Headless Chromium may let sound start at once; a browser that holds it
    # back leaves the context suspended, as this does, until the first gesture.
    audio = d.execute_async_script("""
        var done = arguments[arguments.length - 1], sdl = Module.SDL2;
        if (!sdl || !sdl.audioContext) { done('no audio context'); return; }
        sdl.audioContext.suspend().then(function () { done(sdl.audioContext.state); });""")
    check(audio == "suspended", "the game's audio context, held back", audio)
    check(not d.find_element(By.ID, "touch-buttons").is_displayed(),
          "no on-screen buttons without a touch screen")
    hint = d.find_element(By.ID, "message").text
    check("Click" in hint and d.find_element(By.ID, "overlay").is_displayed(),
          "the page asks for a click first", hint)
    canvas = canvas_of(d)
    # A click on the status panel: focus, never a board edit.
    press(d, canvas, 500, 200, MouseButton.LEFT)
    check(wait_for(lambda: d.execute_script("return document.activeElement.id;") == "canvas", 2),
          "a click gives the canvas the keyboard")
    check(wait_for(lambda: not d.find_element(By.ID, "overlay").is_displayed(), 2),
          "the click clears the message")
    audio = wait_for(lambda: d.execute_script("return Module.SDL2.audioContext.state;") == "running", 3)
    check(audio, "sound wakes at the first click")
    time.sleep(0.2)
    title_picture_check(d, build)

    # Z starts stage 1 (held through the ready screen into play).
    key(d, "z", hold=0.3)
    check(wait_for(lambda: num(d, "phase") == PLAY and num(d, "stage") == 1, 5),
          "Z starts stage 1", str(probe(d)))
    check(num(d, "audio") == 1 and num(d, "music") == 1,
          "the tune plays from its OGG rendering", str(probe(d)))

    # P pauses: no frame runs until P again.
    key(d, "p")
    held = wait_for(lambda: num(d, "held") == 1, 2)
    frames = num(d, "frames")
    time.sleep(0.5)
    check(held and num(d, "frames") == frames, "P pauses the game", str(probe(d)))
    key(d, "p")
    check(wait_for(lambda: num(d, "held") == 0 and num(d, "frames") > frames + 10, 3),
          "P again goes on", str(probe(d)))

    # Focus elsewhere on the page pauses and says so.
    d.find_element(By.ID, "hint").click()
    held = wait_for(lambda: num(d, "held") == 1, 2)
    text = d.find_element(By.ID, "message").text
    check(held and "Paused" in text and d.find_element(By.ID, "overlay").is_displayed(),
          "the canvas losing focus pauses and says so", text)
    frames = num(d, "frames")
    press(d, canvas, 500, 200, MouseButton.LEFT)
    check(wait_for(lambda: num(d, "held") == 0 and num(d, "frames") > frames + 10, 3)
          and not d.find_element(By.ID, "overlay").is_displayed(),
          "a click on the canvas goes on")

    # A right click flips gravity, and shows no context menu.
    d.execute_script("window.__menu = null; window.addEventListener('contextmenu',"
                     " function (e) { window.__menu = e.defaultPrevented; });")
    for want in (1, 0):
        wait_for(lambda: num(d, "charge") == 20, 10)
        press(d, canvas, 500, 200, MouseButton.RIGHT)
        check(wait_for(lambda: num(d, "ceiling") == want, 3),
              "a right click flips gravity" + (" back" if want == 0 else ""), str(probe(d)))
        # Once let go, the button stays up: a held one would flip again as
        # soon as the charge is full.
        check(wait_for(lambda: num(d, "charge") == 20, 10) and num(d, "ceiling") == want,
              "the right button let go flips nothing more", str(probe(d)))
    check(d.execute_script("return window.__menu;") is True,
          "no context menu over the canvas")

    # A left click at 2x on stage 1's brick breaks it.
    col, row = BRICK_CELL
    before = d.execute_script("return Module._web_cell_kind(%d, %d);" % (col, row))
    check(before == BRICK, "stage 1 has its brick at column %d row %d" % (col, row), str(before))
    # A short click: a button held 11 frames edits again (board_click.cpp),
    # and would fill the hole with a block on a machine slow to let go.
    press(d, canvas, col * CELL + CELL // 2, row * CELL + CELL // 2, MouseButton.LEFT, hold=0.02)
    check(wait_for(lambda: d.execute_script(
        "return Module._web_cell_kind(%d, %d);" % (col, row)) == EMPTY, 3),
        "a left click at %gx breaks the brick" % canvas_scale(d))

    # Through the hole to the goal, then the clear screen's Z saves.
    check(wait_for(lambda: num(d, "phase") == CLEAR, 60), "stage 1 cleared", str(probe(d)))
    key(d, "z", hold=0.3)
    check(wait_for(lambda: num(d, "continue") == 2 and num(d, "syncing") == 0, 5),
          "the clear screen's Z saves", str(probe(d)))
    saved = d.execute_script(
        "try { return Module.FS.readFile(arguments[0], {encoding: 'utf8'}); }"
        " catch (e) { return null; }", SAVE_PATH)
    check(saved == "0,2", "the save file holds the desktop's format", repr(saved))
    stored = d.execute_async_script("""
        var done = arguments[arguments.length - 1];
        var open = indexedDB.open(arguments[0]);
        open.onerror = function () { done(null); };
        open.onsuccess = function () {
          var db = open.result, names = Array.from(db.objectStoreNames);
          if (!names.length) { done([]); return; }
          var keys = db.transaction(names[0]).objectStore(names[0]).getAllKeys();
          keys.onsuccess = function () { done(keys.result.map(String)); };
          keys.onerror = function () { done(null); };
        };""", os.path.dirname(SAVE_PATH))
    check(stored is not None and SAVE_PATH in stored, "the save is in IndexedDB", str(stored))

    # A reload keeps the save.
    d.refresh()
    check(wait_first_frame(d), "the reloaded page draws")
    check(wait_for(lambda: num(d, "continue") == 2 and num(d, "phase") == TITLE, 5),
          "a reload keeps the save", str(probe(d)))

    # A damaged stored save reads as the desktop reads it.
    for damaged in (b"777,5\x00junk", b"12x,9", b"\xff\xfe,3", b"-40,00000000000000000000017"):
        d.execute_async_script("""
            var done = arguments[arguments.length - 1];
            Module.FS.writeFile(arguments[0], new Uint8Array(arguments[1]));
            Module.FS.syncfs(false, function (error) { done(error ? String(error) : null); });
            """, SAVE_PATH, list(damaged))
        d.refresh()
        wait_first_frame(d)
        time.sleep(0.2)
        page = probe(d)
        script = "brickwalk-input 1\nname damaged\nsave %s\n2 0 0 0 0\n" % "".join(
            "\\x%02x" % c for c in damaged)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
            f.write(script)
        native = subprocess.run([os.path.join(build, "native", "brickwalk_replay"),
                                 os.path.join(ROOT, "date"), f.name],
                                capture_output=True, text=True, check=False).stdout
        os.unlink(f.name)
        summary = dict(kv.split("=", 1) for kv in native.splitlines()[-1].split()[1:])
        check(page.get("hi") == summary.get("hi") and page.get("continue") == summary.get("continue"),
              "a damaged save %r reads as on the desktop" % damaged,
              "page hi=%s continue=%s, desktop hi=%s continue=%s" % (
                  page.get("hi"), page.get("continue"), summary.get("hi"), summary.get("continue")))

    # The fullscreen button: the stage fills the screen, the canvas a whole multiple.
    d.find_element(By.ID, "fullscreen").click()
    full = wait_for(lambda: d.execute_script(
        "return document.fullscreenElement && document.fullscreenElement.id;") == "stage", 3)
    scale = canvas_scale(d)
    check(full and scale == int(scale), "the fullscreen button fills the screen",
          "canvas %sx" % scale)
    d.execute_script("if (document.fullscreenElement) document.exitFullscreen();")


def touch(d, kind, points):
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, x, y in points]})


def touch_check(url):
    browser = Browser(width=900, height=700, mobile=True)
    d = browser.driver
    try:
        d.get(url)
        if not check(wait_first_frame(d), "touch: the page draws"):
            return browser
        c = canvas_of(d).rect
        buttons = [b.text for b in d.find_elements(By.CSS_SELECTOR, "#touch-buttons button")
                   if b.is_displayed()]
        check(buttons == ["Up", "Down", "Z", "R", "Right"], "touch: on-screen buttons",
              str(buttons))
        z = d.find_element(By.CSS_SELECTOR, "#touch-buttons button[data-key=KeyZ]")
        r = z.rect
        zx, zy = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
        touch(d, "touchStart", [(0, zx, zy)])
        time.sleep(0.3)
        touch(d, "touchEnd", [])
        check(wait_for(lambda: num(d, "phase") == PLAY, 5), "touch: Z button starts the game",
              str(probe(d)))
        scale = canvas_scale(d)

        def at(x, y):
            return c["x"] + (x + 0.5) * scale, c["y"] + (y + 0.5) * scale

        # A second finger held is the right button.
        wait_for(lambda: num(d, "charge") == 20, 10)
        px, py = at(500, 200)
        touch(d, "touchStart", [(0, px, py)])
        touch(d, "touchStart", [(0, px, py), (1, px + 30, py)])
        time.sleep(0.2)
        touch(d, "touchEnd", [(0, px, py)])
        touch(d, "touchEnd", [])
        check(wait_for(lambda: num(d, "ceiling") == 1, 3), "touch: a second finger flips gravity",
              str(probe(d)))
        # A tap is a left click.
        col, row = BRICK_CELL
        bx, by = at(col * CELL + CELL // 2, row * CELL + CELL // 2)
        touch(d, "touchStart", [(0, bx, by)])
        time.sleep(0.15)
        touch(d, "touchEnd", [])
        check(wait_for(lambda: d.execute_script(
            "return Module._web_cell_kind(%d, %d);" % (col, row)) != BRICK, 3),
            "touch: a tap breaks the brick")
    finally:
        pass
    return browser


def failure_messages(url, build):
    """A missing file and missing WebGL each give a message, not a blank page."""
    broken = tempfile.mkdtemp(prefix="brickwalk-broken-")
    for name in os.listdir(build):
        if os.path.isfile(os.path.join(build, name)) and name != "brickwalk.data":
            shutil.copy(os.path.join(build, name), broken)
    server, broken_url = serve.start(broken)
    browser = Browser()
    try:
        browser.driver.get(broken_url)
        text = wait_for(lambda: "brickwalk.data" in browser.driver.find_element(By.ID, "message").text
                        and browser.driver.find_element(By.ID, "message").text, 15)
        check(bool(text) and "404" in text, "a file that fails to load is named on the page",
              repr(text))
    finally:
        browser.quit()
        server.shutdown()
        shutil.rmtree(broken, ignore_errors=True)
    browser = Browser(extra_args=["--disable-webgl", "--disable-3d-apis"])
    try:
        browser.driver.get(url)
        text = wait_for(lambda: "WebGL" in browser.driver.find_element(By.ID, "message").text
                        and browser.driver.find_element(By.ID, "message").text, 15)
        check(bool(text), "a browser without WebGL is told so", repr(text))
    finally:
        browser.quit()


def network_and_console(browsers, port):
    origin = "http://127.0.0.1:%d/" % port
    outside, errors = [], []
    # Anything that goes over a network counts; the browser's own pages
    # (chrome://, about:) and in-page data: and blob: URLs do not.
    network = ("http:", "https:", "ws:", "wss:", "ftp:")
    for b in browsers:
        outside += [u for u in b.requests
                    if u.split("/", 1)[0].lower() in network and not u.startswith(origin)]
        errors += [m for level, m in b.console if level == "SEVERE"]
    count = sum(len(b.requests) for b in browsers)
    check(not outside, "no request leaves 127.0.0.1",
          "%d requests, outside: %s" % (count, outside[:5]))
    check(not errors, "no error in the console", "; ".join(errors[:5]))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    # --page-only: the real page alone, while working on it.
    page_only = "--page-only" in sys.argv[1:]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build-web"))
    server, url = serve.start(build, with_test=True)
    port = server.server_address[1]
    print("serving %s at %s" % (build, url), flush=True)
    watched = []
    browser = Browser()
    watched.append(browser)
    try:
        if not page_only:
            replay_check(browser, url, build)
        browser.collect()
        page_check(browser, url, build)
        browser.collect()
    finally:
        browser.quit()
    touch_browser = None
    try:
        touch_browser = touch_check(url)
    finally:
        if touch_browser:
            touch_browser.quit()
            watched.append(touch_browser)
    network_and_console(watched, port)
    failure_messages(url, build)
    server.shutdown()
    print("\n%s: %d failed" % ("web-test FAILED" if failures else "web-test passed", len(failures)))
    for f in failures:
        print("  " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
