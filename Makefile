# The two commands: `make run` and `make test`. Both install missing Debian
# packages first (as root), or print the one command that would.
# WERROR=ON turns compiler warnings into errors (CI).
WERROR ?= OFF
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
PACKAGE_BUILD ?= build-package

# What building and running the game needs, and nothing more.
RUN_PACKAGES = g++ cmake make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev \
  fontconfig fonts-vlgothic timgm6mb-soundfont
# Building the Debian package adds the tools CPack calls.
PACKAGE_PACKAGES = $(RUN_PACKAGES) dpkg-dev file
# Everything the tests, the benchmark, the package checks and the tools need.
PACKAGES = $(PACKAGE_PACKAGES) \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev \
  xvfb xdotool imagemagick x11-utils libx11-dev util-linux zlib1g-dev evilwm \
  lintian desktop-file-utils appstream shared-mime-info

.PHONY: deps deps-run deps-package print-run-packages build build-game run editor test clean \
  format art bench tools install package check-package

# install_missing LIST: installs the packages of LIST that are not installed yet.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:" $$missing; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get update && sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-package:
	$(call install_missing,$(PACKAGE_PACKAGES))

# The packages `make run` asks for, those of them missing here, and what apt
# would install for them (a dry run, no root needed).
print-run-packages:
	@echo "make run needs:" $(RUN_PACKAGES)
	@missing=$$(for p in $(RUN_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	echo "missing here:" $$missing; \
	if [ -n "$$missing" ]; then \
	  echo "apt-get would install:"; \
	  if plan=$$(apt-get -s install $$missing 2>&1); then \
	    echo "$$plan" | sed -n 's/^Inst \([^ ]*\).*/  \1/p'; \
	  else echo "$$plan"; echo "  (run apt-get update first if apt does not know them)"; fi; \
	fi

# Everything: the game, its tests, benchmarks and tools.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKWALK_TESTS=ON -DBRICKWALK_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# The game alone; configures without googletest.
build-game: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target brickwalk

run: build-game
	./$(BUILD)/brickwalk

# The stage editor beside the game (build/brickwalk-edit).
editor: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS) --target brickwalk-edit

test: build
	cd $(BUILD) && ctest --output-on-failure

# The game, the editor, the pack tool with its helpers (the stage verifier
# and the depth probe), the data, desktop entry, MIME types, icons, metainfo
# and man pages under PREFIX (DESTDIR for a staging root).
INSTALLED_TARGETS = brickwalk brickwalk-edit brickwalk-pack verify_stages probe_stages
install: deps-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target $(INSTALLED_TARGETS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# The Debian package, built apart with Debian's hardening flags and the
# program in /usr/games as Debian keeps games:
# $(PACKAGE_BUILD)/brickwalk_<version>_<arch>.deb
package: deps-package
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games -DBRICKWALK_TESTS=OFF
	rm -f $(PACKAGE_BUILD)/brickwalk_*.deb
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

# The package unpacked and checked: file list, desktop entry, metainfo, lintian.
check-package: deps package
	bash tools/package/check_package.sh $(PACKAGE_BUILD)/brickwalk_*.deb $(CURDIR)

# Frame costs against the SDL floor, start-up, headless loop: one table. Then
# the game as a player runs it, in a real X window (its own Xvfb when DISPLAY
# is not set): a second table, about three minutes.
BENCH_TARGETS = brickwalk brickwalk_bench brickwalk_traced brickwalk_headless \
  brickwalk_minimal_loop brickwalk_realbench
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBRICKWALK_TESTS=ON
	cmake --build build-bench -j $(JOBS) --target $(BENCH_TARGETS)
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build-bench/brickwalk_bench
	./build-bench/brickwalk_realbench

# The developer tools no test runs: the preview renderer, the contact sheet
# and the benchmarks (make test builds only what its tests run).
TOOL_TARGETS = preview_stage art_contact_sheet $(BENCH_TARGETS) bench_platform
tools: build
	cmake --build $(BUILD) -j $(JOBS) --target $(TOOL_TARGETS)

# Regenerates every picture, sound and the music of date/ from tools/, the
# desktop icons in dist/icons/ and the contact sheet in docs/.
art: build
	cmake --build $(BUILD) -j $(JOBS) --target art_contact_sheet
	./$(BUILD)/generate_art date
	./$(BUILD)/generate_art --icons dist/icons
	./$(BUILD)/generate_sounds date/wav
	./$(BUILD)/generate_music date/snow4.mid
	./$(BUILD)/art_contact_sheet date docs/art_contact_sheet.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD)

# ---- trust: sanitizers, fuzzing, soak ----
.PHONY: test-sanitize soak-sanitize fuzz soak
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
SOAK_FRAMES ?= 5000000
SOAK_SEED ?= 1
SANITIZER_ENV = ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitize/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every unit and integration test under AddressSanitizer and UBSan. The
# resource tests run without their memory measurement: under ASan the memory
# it sees is the sanitizer's quarantine and shadow, not the game's.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKWALK_SANITIZE=ON -DBRICKWALK_TESTS=ON \
	  -DBRICKWALK_WERROR=$(WERROR)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -E '^perf_resources$$'
	if [ -x $(SANITIZE_BUILD)/perf_resources ]; then \
	  $(SANITIZER_ENV) SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
	    ./$(SANITIZE_BUILD)/perf_resources --gtest_filter='-*KeepsMemoryFlat'; fi

# The random-input soak under the sanitizers, short (CI).
soak-sanitize: test-sanitize
	$(SANITIZER_ENV) ./$(SANITIZE_BUILD)/soak 200000 $(SOAK_SEED)

# The long soak: millions of frames (SOAK_FRAMES, SOAK_SEED) on the normal build.
soak: build
	./$(BUILD)/soak $(SOAK_FRAMES) $(SOAK_SEED)

# The six libFuzzer targets side by side for FUZZ_SECONDS each, clang with
# ASan and UBSan.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRICKWALK_SANITIZE=ON -DBRICKWALK_FUZZ=ON -DBRICKWALK_TESTS=ON -DBRICKWALK_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_stage fuzz_save fuzz_pack fuzz_music fuzz_image fuzz_editor
	bash tools/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# ---- the browser build: web, serve-web, web-test, web-bench ----
include web/web.mk
