# The two commands of the README: `make run` and `make test`. Both install what is missing, then
# build into build/.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test setup build sample screenshot

run: sample
	cd $(BUILD)/sample-race && ../torvena

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

setup:
	@bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The README's pictures, taken by the smoke test from the real program in a real X window.
screenshot: build
	ctest --test-dir $(BUILD) -R '^smoke\.' --output-on-failure
	cp $(BUILD)/screenshots/*.png docs/

# The organiser's four files of the sample race; entries made in earlier runs stay.
sample: build
	$(BUILD)/torvena-sample $(BUILD)/sample-race
