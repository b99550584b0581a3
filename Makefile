# The two entry points of the README: `make run` and `make test`.
BUILD ?= build
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBRINDLET_WERROR=ON
endif

.PHONY: deps configure build run test bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	$(BUILD)/app/brindlet help

test: build
	dbus-run-session -- ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

bench: build
	$(BUILD)/bench/brindlet-bench

clean:
	rm -rf $(BUILD)
