#!/usr/bin/env python3
"""The README's picture of the page: Debian's headless Chromium, stage 1
a few seconds in, the whole browser viewport.
Usage: screenshot.py BUILD_DIR OUT.png"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402
from chromium import Browser  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402


def main():
    build, out = sys.argv[1], sys.argv[2]
    server, url = serve.start(build)
    browser = Browser(width=1280, height=1000)
    d = browser.driver
    try:
        d.get(url)
        end = time.time() + 30
        while not d.execute_script("return window.brickwalkTimes && window.brickwalkTimes.firstFrame"):
            if time.time() > end:
                sys.exit("screenshot: the page drew nothing")
            time.sleep(0.1)
        canvas = d.find_element(By.ID, "canvas")
        # A click on the status panel, Z into stage 1, a moment of walking.
        ActionChains(d).move_to_element_with_offset(canvas, canvas.size["width"] // 3, 0).click().perform()
        ActionChains(d).key_down("z").pause(0.3).key_up("z").perform()
        time.sleep(2.5)
        d.save_screenshot(out)
    finally:
        browser.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
