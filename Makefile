# Zarnobel: `make run` sets up, builds and starts the program; `make test` runs every test.

PACKAGES := cmake ninja-build g++ clang pkg-config clang-format clang-tidy libclang-rt-14-dev \
            libvterm-dev libasound2-dev libgtest-dev libgmock-dev libbenchmark-dev \
            dpkg-dev file lintian desktop-file-utils man-db groff-base dialog stress-ng \
            libunibilium-dev libncurses-dev locales less alsa-utils \
            libsdl2-dev libx11-dev vgabios xvfb xdotool x11-apps imagemagick x11-utils openbox \
            emscripten node-terser brotli chromium firefox-esr pulseaudio pulseaudio-utils \
            libasound2-plugins eslint
# The browser build alone needs only these (vgabios for the picture's font, terser to minify the
# scripts, brotli for the compressed copies); its tests add the browsers, Node.js with its npm,
# and the sound server they play to.
WEB_PACKAGES := cmake ninja-build emscripten vgabios node-terser brotli
WEB_TEST_PACKAGES := nodejs chromium firefox-esr pulseaudio pulseaudio-utils
BUILD := build
PACKAGE_BUILD ?= build-deb
PREFIX ?= /usr/local
# Debian's own compiler and linker flags for the package (hardening included).
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
ASAN_BUILD := build-asan
WEB_BUILD := build-web
WEB_TESTS_BUILD := build-web-tests
# Debian's emscripten runs its optimizer, and eslint runs, on the system's Node.js modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_SEED ?= 1
JOBS ?= $(shell nproc)

.PHONY: setup web-setup web-test-setup build run test unit-tests all-tests tidy asan-tests fuzz-tests packaging-tests bench format \
        web run-web web-node-modules web-tests web-unit-tests bench-web \
        format-check clean install uninstall package

# Installs the Debian packages of the list $(1) that are missing (as root), or names them.
define install_packages
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Zarnobel needs these Debian packages. Run:"; \
	    echo "  sudo apt-get install $$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

setup:
	$(call install_packages,$(PACKAGES))

web-setup:
	$(call install_packages,$(WEB_PACKAGES))

web-test-setup:
	$(call install_packages,$(WEB_TEST_PACKAGES))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd data && ../$(BUILD)/zarnobel

# The static site in $(WEB_BUILD)/site/: the program compiled by emscripten, and its page.
web: web-setup
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DZARNOBEL_TESTS=OFF >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The unit tests of the browser build's layers, compiled by emscripten and run by node: the core
# in 32-bit WebAssembly. -O1 builds as fast as -O0, and its tests run in a second, not in 13.
# Then the page's own scripts' unit tests under node, against stand-ins of the browser.
web-unit-tests: web-setup
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_TESTS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DZARNOBEL_WEB_UNIT_TESTS=ON >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_TESTS_BUILD) -j $(JOBS) --target zarnobel_web_unit_tests
	ctest --test-dir $(WEB_TESTS_BUILD) --output-on-failure
	node --test tests/web/unit/

# Serves the site on 127.0.0.1 and prints its address.
run-web: web
	node tests/web/serve.js $(WEB_BUILD)/site $${PORT:-8080}

# The browser tests' own packages, exactly as the lockfile has them.
web-node-modules: web-test-setup
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

# The fast loop: the unit tests only, in seconds.
unit-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L '^unit$$'

# Every test of the ordinary build: unit, end to end, window and window end to end.
all-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The benchmarks are not run under the sanitizers, so that build leaves them out.
asan-tests: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARNOBEL_SANITIZE=ON \
	  -DZARNOBEL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan-suppressions.txt \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# Only the fuzz targets are built in that tree: the programs and link checks are the ordinary
# build's.
fuzz-tests: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DZARNOBEL_FUZZ=ON -DZARNOBEL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$(cd fuzz && ls *.cpp | sed 's/\.cpp$$//')
	@for target in $$(cd fuzz && ls *.cpp | sed 's/\.cpp$$//'); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -timeout=10 \
	    -print_final_stats=0 -artifact_prefix=$(FUZZ_BUILD)/$$target- \
	    $$(ls fuzz/dictionaries/$$target.dict 2>/dev/null | sed 's/^/-dict=/') \
	    $(FUZZ_BUILD)/corpus/$$target $$(ls -d fuzz/seeds/$$target 2>/dev/null) \
	    2>$(FUZZ_BUILD)/$$target.log \
	    || { tail -n 40 $(FUZZ_BUILD)/$$target.log; exit 1; }; \
	done

# make install, the man page and the Debian package, each checked by a script.
packaging-tests: build
	tests/packaging/man-page-test.sh
	tests/packaging/install-test.sh
	tests/packaging/package-test.sh

# The browser build in Debian's chromium and firefox-esr: the walk, the pictures, the keys, the
# sound (scheduled, and heard through a PulseAudio server of the tests' own), offline.
# The recordings keep real time with the sound server, and firefox is driven one case at a
# time: they run after the rest, each alone.
WEB_TESTS_ALONE := heard.test.js walk-firefox.test.js page-firefox.test.js
web-tests: build web web-node-modules
	cd tests/web && ZARNOBEL_SITE=$(CURDIR)/$(WEB_BUILD)/site ZARNOBEL_NATIVE_BUILD=$(CURDIR)/$(BUILD) \
	  node --test $(filter-out $(WEB_TESTS_ALONE),$(notdir $(wildcard tests/web/*.test.js)))
	cd tests/web && ZARNOBEL_SITE=$(CURDIR)/$(WEB_BUILD)/site ZARNOBEL_NATIVE_BUILD=$(CURDIR)/$(BUILD) \
	  node --test --test-concurrency=1 $(WEB_TESTS_ALONE)

test: all-tests tidy asan-tests fuzz-tests packaging-tests web-tests web-unit-tests format-check

# The program and its files under PREFIX (default /usr/local); DESTDIR stages them elsewhere.
install: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD) -j $(JOBS) --target zarnobel zarnobel_compressed_docs
	DESTDIR="$(if $(DESTDIR),$(abspath $(DESTDIR)))" cmake --install $(BUILD)

# Removes what the last install wrote, and the folders it created.
uninstall:
	cmake --build $(BUILD) --target uninstall

# $(PACKAGE_BUILD)/zarnobel_VERSION_ARCH.deb, installed under /usr.
package: setup
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DZARNOBEL_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target package

bench: build
	@for program in $$(cd bench && ls *.cpp | sed 's/\.cpp$$//'); do \
	  echo "== $$program"; $(BUILD)/bench/$$program || exit 1; \
	done

# The site's bytes, raw and gzipped, and its load and start times in headless chromium; the
# page's memory at the main menu beside xterm.js's for the same cells.
bench-web: web web-node-modules
	node bench/web_site.js
	node bench/web_memory.js

# The checks of .clang-tidy over src/, every finding an error; the browser build's own files
# (its page glue and entry) with emscripten's target and headers.
tidy: build web
	run-clang-tidy -quiet -j $(JOBS) -p $(BUILD) '$(CURDIR)/src/'
	clang-tidy -quiet -p $(WEB_BUILD) \
	  $$($(EMSCRIPTEN_ENV) em++ --cflags | tr ' ' '\n' | grep -v -e '^-mllvm$$' -e '^-combiner' \
	    -e '^-enable-emscripten' -e '^-disable-lsr' -e '^-fignore-exceptions$$' \
	    | sed 's/^/--extra-arg-before=/') \
	  src/web/page/*.cpp src/app/WebMain.cpp

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# The page's scripts, the browser tests and the benchmarks with Debian's eslint (.eslintrc.json);
# the service worker's template is no JavaScript until the build fills in its file list.
JS_FILES = $(filter-out src/web/site/sw.js,$(shell git ls-files '*.js' '*.mjs'))
format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	$(EMSCRIPTEN_ENV) eslint --max-warnings 0 $(JS_FILES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD) $(WEB_TESTS_BUILD)
