# Zarnobel: `make run` sets up, builds and starts the program; `make test` runs every test.

PACKAGES := cmake ninja-build g++ clang pkg-config clang-format libclang-rt-14-dev \
            libtermkey-dev libvterm-dev libasound2-dev libgtest-dev libgmock-dev libbenchmark-dev
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_SEED ?= 1
JOBS ?= $(shell nproc)

.PHONY: setup build run test unit-tests asan-tests fuzz-tests bench format format-check clean

setup:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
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

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd data && ../$(BUILD)/zarnobel

unit-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

asan-tests: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARNOBEL_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

fuzz-tests: setup
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DZARNOBEL_FUZZ=ON -DZARNOBEL_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for target in $$(cd fuzz && ls *.cpp | sed 's/\.cpp$$//'); do \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -seed=$(FUZZ_SEED) -timeout=10 \
	    -print_final_stats=0 -artifact_prefix=$(FUZZ_BUILD)/$$target- \
	    $(FUZZ_BUILD)/corpus/$$target $$(ls -d fuzz/seeds/$$target 2>/dev/null) \
	    2>$(FUZZ_BUILD)/$$target.log \
	    || { tail -n 40 $(FUZZ_BUILD)/$$target.log; exit 1; }; \
	done

test: unit-tests asan-tests fuzz-tests format-check

bench: build
	@for program in $$(cd bench && ls *.cpp | sed 's/\.cpp$$//'); do \
	  echo "== $$program"; $(BUILD)/bench/$$program || exit 1; \
	done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
