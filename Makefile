# The two commands: `make run` and `make test`. Both install missing Debian
# packages first (as root), or print the one command that would.
BUILD ?= build
JOBS ?= $(shell nproc)

# Everything the game, its tests and its tools need.
PACKAGES = g++ cmake make pkg-config \
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libfontconfig-dev \
  fonts-vlgothic timgm6mb-soundfont \
  googletest libgtest-dev libgmock-dev libbenchmark-dev \
  clang libclang-rt-14-dev \
  xvfb xdotool imagemagick x11-utils libx11-dev util-linux

.PHONY: deps build run test clean format art bench

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:" $$missing; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	  else \
	    echo "missing packages; run:"; echo "  sudo apt-get update && sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/brickwalk

test: build
	cd $(BUILD) && ctest --output-on-failure

# Frame costs against the SDL floor, start-up, headless loop: one table. Then
# the game as a player runs it, in a real X window (its own Xvfb when DISPLAY
# is not set): a second table, about three minutes.
BENCH_TARGETS = brickwalk brickwalk_bench brickwalk_traced brickwalk_headless \
  brickwalk_minimal_loop brickwalk_realbench
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target $(BENCH_TARGETS)
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build-bench/brickwalk_bench
	./build-bench/brickwalk_realbench

# Regenerates every picture, sound and the music of date/ from tools/, and the
# contact sheet in docs/.
art: build
	./$(BUILD)/generate_art date
	./$(BUILD)/generate_sounds date/wav
	./$(BUILD)/generate_music date/snow4.mid
	./$(BUILD)/art_contact_sheet date docs/art_contact_sheet.png

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)

# ---- trust: sanitizers, fuzzing, soak ----
.PHONY: test-sanitize soak-sanitize fuzz soak
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 5000000
SOAK_SEED ?= 1
SANITIZER_ENV = ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitize/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Every unit and integration test under AddressSanitizer and UBSan. The
# resource tests run without their memory measurement: under ASan the memory
# it sees is the sanitizer's quarantine and shadow, not the game's.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRICKWALK_SANITIZE=ON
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

# Both libFuzzer targets for FUZZ_SECONDS each, clang with ASan and UBSan.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBRICKWALK_SANITIZE=ON -DBRICKWALK_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_stage fuzz_save
	bash tools/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
