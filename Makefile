# Thin wrapper over CMake. `make run` starts the editor in demo/, `make test` runs every test
# in a normal build and again under AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD := build/release
ASAN := build/asan
FUZZ := build/fuzz
USER_RELEASE := build/user-release
FUZZ_SECONDS ?= 600
# Warnings stop the developers' and CI's builds; a user's own cmake build leaves them warnings.
STRICT := -DORBELUNE_WERROR=ON

.PHONY: run test build build-asan build-release deps bench clean fuzz fuzz-test fuzz-build

deps:
	@tools/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORBELUNE_SANITIZE=ON $(STRICT) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# The build a user makes with `cmake -DCMAKE_BUILD_TYPE=Release`, without the tests, held to
# the same warnings.
build-release: deps
	@cmake -S . -B $(USER_RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORBELUNE_TESTS=OFF \
		$(STRICT) >/dev/null
	@cmake --build $(USER_RELEASE) -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/src/orbelune

test: build build-asan fuzz-test
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE nosan

# The fuzz targets, built with clang, each run on a core of its own for FUZZ_SECONDS from its
# seeds (tests/fuzz/corpus/TARGET, only read); new inputs go to $(FUZZ)/corpus/TARGET.
# `make test` runs FUZZ_TEST_TARGETS for a bounded time; `make fuzz FUZZ_SECONDS=3600` runs
# all of them longer.
FUZZ_TARGETS ?= decoder minitel keyscript config encoder import
FUZZ_TEST_TARGETS ?= decoder minitel keyscript config encoder
FUZZ_TEST_SECONDS ?= 20

fuzz: fuzz-build
	@tools/fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-test: fuzz-build
	@tools/fuzz.sh $(FUZZ) $(FUZZ_TEST_SECONDS) $(FUZZ_TEST_TARGETS)

fuzz-build: deps
	@cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DORBELUNE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_all

bench: build
	@bench/run.sh $(BUILD)

clean:
	rm -rf build
