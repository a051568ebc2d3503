# The two commands: `make run` starts Faltwerk, `make test` runs every test.
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
JOBS ?= 2
PACKAGES := cmake g++ pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev \
            xvfb xdotool imagemagick openbox libx11-dev desktop-file-utils groff-base dpkg-dev acl
# The browser build and its tests: Debian's emscripten needs node-acorn found
# through NODE_PATH; esbuild makes the site's scripts small; the tests drive
# Debian's chromium and firefox-esr.
WEB_PACKAGES := emscripten node-acorn esbuild chromium firefox-esr
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
EXAMPLE ?= examples/pulse_and_exponential.fwk
# The fuzz target: clang's libFuzzer.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
KEYS_FUZZ_SECONDS ?= 20
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
# The key soak: keys the program must read, in runs of random scripts.
SOAK_KEYS ?= 200000
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: install deb run test test-sanitize asan-build build deps web web-deps fuzz soak format-check bench goldens clean

run: build
	$(BUILD)/faltwerk $(EXAMPLE)

test: build web
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: asan-build
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j$(JOBS)

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFWK_SANITIZE=ON -DFWK_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j$(JOBS)

# Random key scripts against the sanitizer build until it has read SOAK_KEYS
# keys; ends non-zero on a sanitizer report, a crash, a hang or a bad status,
# and prints how to repeat that run.
soak: asan-build
	$(SANITIZER_ENV) $(ASAN_BUILD)/tools/key_soak $(ASAN_BUILD)/faltwerk examples $(SOAK_KEYS) $(JOBS)

# Installs like any desktop program under PREFIX (DESTDIR is honoured).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A Debian package of the same, installing under /usr: $(BUILD)/faltwerk_*.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFWK_WEB_SITE=$(CURDIR)/$(WEB_BUILD)
	cmake --build $(BUILD) -j$(JOBS)

# Every C++ file as the repository's .clang-format writes it.
format-check:
	@$(MAKE) --no-print-directory deps PACKAGES="clang-format-14"
	git ls-files '*.cpp' '*.h' | xargs clang-format-14 --dry-run -Werror

# Fuzzes the function file reader for FUZZ_SECONDS, seeded from examples/,
# and the key script parser for KEYS_FUZZ_SECONDS;
# ends non-zero on any finding (the input is kept in $(FUZZ_BUILD)/).
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"
	CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFWK_FUZZ=ON -DFWK_TESTS=OFF -DFWK_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target reader_fuzz keyscript_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/keys-corpus
	$(FUZZ_BUILD)/fuzz/reader_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus examples
	$(FUZZ_BUILD)/fuzz/keyscript_fuzz -max_total_time=$(KEYS_FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/keys- $(FUZZ_BUILD)/keys-corpus

# The browser version as a static site in $(WEB_BUILD)/ (see README), with
# its service worker, app icons and .br and .gz copies (web/finish_site.mjs,
# compressed by node's zlib: no brotli package needed).
web: web-deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

web-deps: tests/web/node_modules/.package-lock.json
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"

# The browser test's pinned puppeteer-core (tests/web/package-lock.json).
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund

bench: build
	$(BUILD)/bench/faltwerk_bench

# Rewrites the reference screenshots after a deliberate change of a screen.
goldens: build
	tests/golden/regenerate $(BUILD)

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Faltwerk needs these Debian packages:$$missing"; \
	    echo "Install them with: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)
