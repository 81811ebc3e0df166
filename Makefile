BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: setup build run test sanitize bench fuzz format clean

setup:
	@ZORVIK_BUILD_DIR=$(BUILD) bash scripts/setup.sh

build: setup
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-app.sh $(BUILD)/src/runner/zorvik

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a tree of its own.
# Leaks are not looked for: Qt, fontconfig and the X libraries keep their caches to the end.
# Strict string checks stay off: libxkbcommon-x11 strndup()s the names in the X server's replies,
# which carry no NUL; valid, but reported as an overflow when any Qt X11 client starts.
sanitize:
	@ZORVIK_BUILD_DIR=$(SANITIZE_BUILD) ZORVIK_CMAKE_ARGS=-DZORVIK_SANITIZE=ON bash scripts/setup.sh
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && \
		ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 1800 -LE fuzz

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

fuzz: setup
	bash scripts/fuzz-codec.sh 120

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
