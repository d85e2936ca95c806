# The two commands of the README: `make run` and `make test`. Both install what is missing, then
# build into build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build sample

run: sample
	cd $(BUILD)/sample-race && ../torvena

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The organiser's four files of the sample race; entries made in earlier runs stay.
sample: build
	$(BUILD)/torvena-sample $(BUILD)/sample-race
