# Entry points for people and CI. Each target sets up (installs packages), builds and runs.
BUILD ?= build
JOBS ?= $(shell nproc)
SAN ?=
# Optimised by default, as shipped; sanitizer builds keep line tables for their stack traces.
TYPE ?= $(if $(SAN),RelWithDebInfo,Release)
# Unity batches (eight files compiled as one) halve a clean build; UNITY=OFF suits a long
# edit-and-rebuild session, where one changed file then recompiles alone.
UNITY ?= ON

.PHONY: setup configure build play test tsan bench clean

setup:
	bash scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DTF_SANITIZE=$(SAN) -DCMAKE_BUILD_TYPE=$(TYPE) -DCMAKE_UNITY_BUILD=$(UNITY)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/app/tinyfixes $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

tsan: setup
	bash scripts/sanitize.sh thread build-tsan

bench: build
	bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
