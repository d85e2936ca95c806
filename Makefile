# The two commands of the README: `make run` and `make test`. Both install what is missing (each
# what it needs), then build into build/. Each build folder is configured by its preset of CMakePresets.json (release,
# asan, fuzz), which also turns compiler warnings into errors.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test check setup build sample screenshot

run: sample
	cd $(BUILD)/sample-race && ../torvena

test: check
	$(MAKE) --no-print-directory test-asan
	$(MAKE) --no-print-directory fuzz-smoke
	$(MAKE) --no-print-directory test-windows

# The quick run: the normal build and every test in it, no sanitizer build, no fuzzing.
check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# What tools/setup.sh installs before a build: the group of the widest goal asked for (see
# tools/setup.sh). `make run` and `make build` install what building and running the program
# needs, `make check` and `make screenshot` the Linux tests' share as well, and `make test`, like
# every goal of the sanitizer, fuzz and Windows builds and `make setup` itself, everything.
TEST_GOALS := test test-asan build-asan fuzz-build fuzz fuzz-smoke windows test-windows package-windows bench bench-windows setup
CHECK_GOALS := check screenshot
SETUP_GROUP ?= $(if $(filter $(TEST_GOALS),$(MAKECMDGOALS)),test,$(if $(filter $(CHECK_GOALS),$(MAKECMDGOALS)),check,run))
setup:
	@bash tools/setup.sh $(SETUP_GROUP)

build: setup
	cmake --preset release -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# The README's pictures, taken by the smoke test from the real program in a real X window.
screenshot: build
	ctest --test-dir $(BUILD) -R '^smoke\.' --output-on-failure
	cp $(BUILD)/screenshots/*.png docs/

# The organiser's four files of the sample race; entries made in earlier runs stay.
sample: build
	$(BUILD)/torvena-sample $(BUILD)/sample-race

# The Debian package, made by CPack from the install rules: $(BUILD)/torvena_<version>_<arch>.deb.
.PHONY: package
package: build
	cmake --build $(BUILD) --target package

# The performance benchmark, not part of `make test`: every case on a large race folder and on one
# twice its size, beside its floor, in three rounds; a case passes when it met its targets in each
# (bench/README.md).
.PHONY: bench
bench: build
	$(BUILD)/torvena_bench

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer (g++) in
# build-asan/; any report fails its test. Leaks inside Qt's own libraries may be suppressed in
# tests/sanitizers/lsan.supp, never ours. The smoke tests (the real program on an X display of its
# own) run in the normal build only: in a real X session Qt's D-Bus thread leaks a libdbus buffer
# whose stack names a Qt library only when unwound in full, and that makes the program so slow
# that the smoke test's waits for the window run out of time. The packaging tests check the
# release package, which is built from the normal build (an instrumented program needs the
# sanitizer runtimes).
# The sanitizer flags are the asan preset's; ASAN_ENV repeats that preset's environment for the
# commands below, which build and test in $(ASAN_BUILD) (keep the two alike).
ASAN_BUILD ?= build-asan
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
.PHONY: build-asan test-asan
build-asan: setup
	cmake --preset asan -B $(ASAN_BUILD)
	$(ASAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
test-asan: build-asan
	$(ASAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -E '^(smoke|packaging)\.'

# libFuzzer targets (clang, with ASan and UBSan) in build-fuzz/: `make fuzz` runs each for
# FUZZ_SECONDS, `make test` for FUZZ_SMOKE_SECONDS, all at once. `make fuzz-corpus` writes the
# seed corpus tests/fuzz/corpus anew with the fixture writer. See tests/fuzz/README.md.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 15
.PHONY: fuzz-build fuzz fuzz-smoke fuzz-corpus
fuzz-build: setup
	cmake --preset fuzz -B $(FUZZ_BUILD)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
fuzz: fuzz-build
	bash tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
fuzz-smoke: fuzz-build
	bash tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)
fuzz-corpus: build
	$(BUILD)/fuzz-corpus-writer tests/fuzz/corpus

# The Windows build (MinGW-w64, the windows preset) in build-windows/: Torvena.exe with its native
# window, torvena-data.exe, and the test suites as .exe files that `make test-windows` runs under
# Wine in a Wine prefix of its own, made before the first test (tests that start together on a
# prefix still being made can find its server gone) and removed afterwards, on an X display of
# their own in a private desktop (tests/support/with_x_session.sh), so that neither Wine nor a
# test reads or changes the desktop of the machine's user:
# the window's tests create real windows, and the smoke test drives Torvena.exe with real keys and
# gives the same keys to the Linux program of $(BUILD) to compare the entries files.
WINDOWS_BUILD ?= build-windows
.PHONY: windows test-windows
windows: setup
	cmake --preset windows -B $(WINDOWS_BUILD) -DTORVENA_LINUX_PROGRAM=$(CURDIR)/$(BUILD)/torvena
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
test-windows: windows build
	@prefix=$$(mktemp -d /tmp/torvena-wine-XXXXXX); \
	WINEPREFIX=$$prefix WINEDEBUG=-all bash tests/support/with_x_session.sh sh -c '\
	  env -u DISPLAY wineboot -i >/dev/null 2>&1; wineserver -w; \
	  ctest --test-dir $(WINDOWS_BUILD) --output-on-failure -j $(JOBS)'; rc=$$?; \
	WINEPREFIX=$$prefix wineserver -k 2>/dev/null; rm -rf "$$prefix"; exit $$rc

# The benchmark of the Windows program under Wine, not part of `make test`: the same cases, folders,
# floors and targets as `make bench` (bench/windows/README.md). The Linux build writes the race
# folders into BENCH_WINDOWS_RACES (kept for later runs): in memory (/dev/shm) where the system has
# it, so that a change's sync costs the case and its floor alike next to nothing instead of what the
# shared disk takes at that moment. The cases run in a Wine prefix of their own on an X display of
# their own. BENCH_WINDOWS_ARGS is handed on (e.g. --rounds=1 --filter=sort).
BENCH_WINDOWS_ARGS ?=
BENCH_WINDOWS_RACES ?= $(if $(wildcard /dev/shm/.),/dev/shm/torvena-bench-windows-$(notdir $(CURDIR)),$(CURDIR)/$(BUILD)/bench-races)
.PHONY: bench-windows
bench-windows: windows build
	$(BUILD)/torvena_bench_races $(BENCH_WINDOWS_RACES)
	@prefix=$$(mktemp -d /tmp/torvena-wine-XXXXXX); \
	WINEPREFIX=$$prefix WINEDEBUG=-all X_SESSION_SCREEN=2048x1536x24 bash tests/support/with_x_session.sh sh -c '\
	  env -u DISPLAY wineboot -i >/dev/null 2>&1; wineserver -w; \
	  wine $(WINDOWS_BUILD)/torvena_bench_windows.exe --races=Z:$(BENCH_WINDOWS_RACES) $(BENCH_WINDOWS_ARGS)'; rc=$$?; \
	WINEPREFIX=$$prefix wineserver -k 2>/dev/null; rm -rf "$$prefix"; exit $$rc

# The Windows package in $(WINDOWS_BUILD)/: torvena-<version>-win64.zip (Torvena.exe, torvena-data.exe,
# README.txt, LICENSE.txt) and torvena-<version>-setup.exe, an installer for the user alone (NSIS).
.PHONY: package-windows
package-windows: windows
	cmake --build $(WINDOWS_BUILD) --target package-windows
