# make run  : install what is missing, build, start the terminal beside a local
#             simulated platform (scripts/run-demo)
# make test : install what is missing, build, run every test
BUILD_DIR ?= build
SANITIZE ?=
# One compile per core, as far as the free memory holds (scripts/build-jobs);
# a sanitizer's compile takes up to 4.5 GB.
JOBS ?= $(shell QUANTELO_MB_PER_JOB=$(if $(SANITIZE),4608,3072) scripts/build-jobs)
CMAKE_ARGS ?=

.PHONY: run test setup configure build clean

# make run builds only what the demo starts: the terminal, the simulator and
# the branding sealer.
run: configure
	@scripts/step-time $(BUILD_DIR) build cmake --build $(BUILD_DIR) -j $(JOBS) \
	    --target quantelo quantelo-sim quantelo-seal-branding
	@scripts/run-demo $(BUILD_DIR)

# Each step's time goes to $(BUILD_DIR)/step-times.tsv; scripts/build-profile
# prints them with the compile times from the build's .ninja_log.
test: build
	scripts/run-checks $(BUILD_DIR)
	scripts/step-time $(BUILD_DIR) suite scripts/run-tests $(BUILD_DIR)

setup:
	@scripts/setup

# CMake runs when the build folder is missing or was configured with other
# options; the build itself re-runs it when a CMakeLists.txt changed.
configure: setup
	@scripts/configure $(BUILD_DIR) -DQUANTELO_SANITIZE=$(SANITIZE) $(CMAKE_ARGS)

build: configure
	scripts/step-time $(BUILD_DIR) build cmake --build $(BUILD_DIR) -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
