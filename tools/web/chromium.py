"""Debian's Chromium under Selenium for the web test and bench: headless,
a fresh profile each time, nothing fetched in the background, and the
page's requests and console kept for the checks."""
import json
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Browser:
    def __init__(self, width=1400, height=1000, extra_args=(), mobile=False):
        self.profile = tempfile.mkdtemp(prefix="brickwalk-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
                    "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                    "--no-first-run", "--no-default-browser-check",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-default-apps", "--disable-extensions",
                    "--autoplay-policy=user-gesture-required", *extra_args]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(900)
        self.requests = []  # every URL the page asked for
        self.console = []   # (level, message)
        if mobile:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                        {"enabled": True, "maxTouchPoints": 5})
            self.driver.execute_cdp_cmd("Emulation.setEmitTouchEventsForMouse",
                                        {"enabled": False})

    def collect(self):
        """Drains the browser's logs into requests and console."""
        for entry in self.driver.get_log("performance"):
            try:
                event = json.loads(entry["message"])["message"]
            except (KeyError, ValueError):
                continue
            if event.get("method") == "Network.requestWillBeSent":
                self.requests.append(event["params"]["request"]["url"])
        for entry in self.driver.get_log("browser"):
            self.console.append((entry.get("level"), entry.get("message", "")))

    def quit(self):
        try:
            self.collect()
        except Exception:
            pass
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
