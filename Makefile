# The two entry points of the README: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
# CI builds once and cold, never a file at a time: it compiles larger batches.
ifdef CI
CMAKE_FLAGS += -DBRINDLET_WERROR=ON -DBRINDLET_UNITY_BATCH_SIZE=16
endif

.PHONY: deps configure program build run test test-deps bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

# Both also install the desktop entry for this user, so that links and files reach the build.
# Only what the program needs: the executable, the modules it loads and the desktop's icons.
program: configure
	cmake --build $(BUILD) --target brindlet-program
	scripts/install-desktop-entry $(BUILD)

# Everything, the tests and the benchmarks too.
build: configure
	cmake --build $(BUILD)
	scripts/install-desktop-entry $(BUILD)

run: program
	$(BUILD)/app/brindlet

# The MCP client test's own packages, at the versions its lock file pins.
test-deps: deps
	npm ci --prefix tests/mcp --no-audit --no-fund

# On a session bus of the tests' own (tests/support/session-bus.conf): it starts none of the
# machine's services.
test: build test-deps
	scripts/with-test-bus ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

bench: build
	$(BUILD)/bench/brindlet-bench

clean:
	rm -rf $(BUILD)
