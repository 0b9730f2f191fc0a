# The browser build (included by the Makefile): make web, serve-web,
# web-test, web-bench. Everything comes from Debian's packages; the SDL
# libraries for the web are built from Debian's source packages once and
# kept under ~/.cache/brickwalk-web.
WEB_BUILD ?= build-web
WEB_PORT ?= 8600
# Debian's Python, which has Debian's selenium (another python3 may come first on PATH).
WEB_PYTHON ?= /usr/bin/python3
# The desktop -dev packages name the versions the web libraries are built
# from; emscripten, fluidsynth and oggenc build the page and its music.
WEB_PACKAGES = emscripten cmake make g++ pkg-config dpkg-dev fontconfig fonts-vlgothic \
  timgm6mb-soundfont fluidsynth vorbis-tools \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libfontconfig-dev
WEB_TEST_PACKAGES = $(WEB_PACKAGES) chromium chromium-driver python3-selenium python3-pil

.PHONY: web serve-web web-test web-bench deps-web deps-web-test

# install_missing, without the packages' recommendations (emscripten's and
# chromium's would pull in far more than the build uses).
define install_missing_web
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:" $$missing; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get update && sudo apt-get install -y --no-install-recommends" $$missing; exit 1; \
	  fi; \
	fi
endef

deps-web:
	$(call install_missing_web,$(WEB_PACKAGES))

deps-web-test:
	$(call install_missing_web,$(WEB_TEST_PACKAGES))

# The page in $(WEB_BUILD)/: index.html, brickwalk.js, .wasm and .data.
web: deps-web
	WEB_WERROR=$(WERROR) nice -n 10 bash tools/web/build_web.sh $(WEB_BUILD)

serve-web:
	@test -f $(WEB_BUILD)/index.html || $(MAKE) web
	$(WEB_PYTHON) tools/web/serve.py $(WEB_BUILD) --port $(WEB_PORT)

# The same game frame for frame in Chromium and natively, the real page
# driven by real input events, and nothing fetched from elsewhere.
web-test: deps-web-test
	WEB_WERROR=$(WERROR) nice -n 10 bash tools/web/build_web.sh --test $(WEB_BUILD)
	$(WEB_PYTHON) tools/web/web_test.py $(WEB_BUILD)

# Load time, transfer sizes and frame times of the page in headless
# Chromium (stage 1 in the page, the worst case in the bench's own build of
# it): measured figures, no verdict beyond the targets printed beside.
web-bench: deps-web-test
	nice -n 10 bash tools/web/build_web.sh --bench $(WEB_BUILD)
	$(WEB_PYTHON) tools/web/web_bench.py $(WEB_BUILD)
