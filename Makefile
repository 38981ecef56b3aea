# Convenience targets over CMake. BUILD_DIR may be set to build elsewhere.
BUILD_DIR ?= build
FUZZ_DIR ?= build-fuzz
SANITIZE_DIR ?= build-sanitize
# As many builds and tests at once as the processors this run may keep busy (a cpu quota counted).
JOBS ?= $(shell scripts/cpu-count)
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=
FUZZ_CMAKE_FLAGS ?=
# Let ccache reuse objects between clones of the tree in other folders.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: all deps test-deps configure build test sanitize install uninstall run run-remote run-fileup bench fuzz-build fuzz format clean

all: build

# What building and running the programs needs (make run, run-remote, run-fileup, install).
deps:
	@scripts/install-deps

# That and what the tests, benchmarks and fuzzing add (make test, bench, fuzz, sanitize).
test-deps:
	@scripts/install-deps --test

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The build runs after the test tools are installed, so that it configures the tests too. The
# tests' run says every case that skipped and why; CI_RUN=1 (CI's run) also fails it where a
# security case or a test entry did not run.
test: test-deps
	@$(MAKE) --no-print-directory build
	@scripts/run-tests $(BUILD_DIR) $(if $(CI_RUN),--ci) --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (the benchmarks are
# not built: no test runs them). The first fault of either ends its test with its stack, and so does
# every leak but glibc's own, which cmake/lsan-suppressions.txt names and the build puts into every
# program.
sanitize: test-deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DKV_SANITIZE=ON -DKV_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@UBSAN_OPTIONS=$${UBSAN_OPTIONS:-print_stacktrace=1} scripts/run-tests $(SANITIZE_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# PREFIX: where to install (CMake's default, /usr/local, without it). The install registers the
# file types and programs with the desktop's databases of that prefix, except under DESTDIR.
install: build
	@cmake --install $(BUILD_DIR) $(if $(PREFIX),--prefix "$(PREFIX)")

# Removes what `make install` wrote there, by the manifest the install left in the prefix; without
# PREFIX, from the prefix the build was configured with (CMake's default without a build). It
# installs and builds nothing.
uninstall:
	@command -v cmake >/dev/null 2>&1 || { echo "make uninstall needs CMake, which is not installed here: apt-get install cmake, then make uninstall again." >&2; exit 1; }
	@cmake -DKV_PREFIX="$(or $(PREFIX),$(shell sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' $(BUILD_DIR)/CMakeCache.txt 2>/dev/null),/usr/local)" -P cmake/KvUninstall.cmake

# Each builds only the program it starts and what that needs (kvpool brings the kvremote it deploys
# and the kvfileup it starts), never the tests or the benchmarks.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kvpool
	@scripts/run-kvpool $(BUILD_DIR)

run-fileup: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kvfileup
	@scripts/run-kvfileup $(BUILD_DIR) "$(FILE)"

# POOL: a network folder or a .kvr copy; without it, a demo network folder.
run-remote: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kvremote kvremote-demo
	@scripts/run-kvremote $(BUILD_DIR) $(POOL)

bench: test-deps
	@$(MAKE) --no-print-directory build
	@scripts/run-benchmarks $(BUILD_DIR)

fuzz-build: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DKV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FUZZ_CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	@scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

format:
	@find src tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs -r clang-format -i

clean:
	@rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR)
