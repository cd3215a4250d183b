# make run  : install what is missing, build, start the terminal
# make test : install what is missing, build, run every test
BUILD_DIR ?= build
SANITIZE ?=
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: run test setup configure build clean

run: build
	./$(BUILD_DIR)/app/quantelo

test: build
	scripts/run-checks $(BUILD_DIR)
	scripts/run-tests $(BUILD_DIR)

setup:
	scripts/setup

configure: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja -DQUANTELO_SANITIZE=$(SANITIZE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
