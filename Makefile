BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench fuzz format clean

setup:
	@ZORVIK_BUILD_DIR=$(BUILD) bash scripts/setup.sh

build: setup
	cmake --build $(BUILD) -j $(JOBS)

run: build
	bash scripts/run-app.sh $(BUILD)/src/runner/zorvik

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build
	bash scripts/run-benchmarks.sh $(BUILD)

fuzz: setup
	bash scripts/fuzz-codec.sh 120

format:
	find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
