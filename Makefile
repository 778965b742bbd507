# Thin wrappers over the CMake presets; every target first makes sure the packages are there.
.PHONY: deps deps-run deps-test deps-all app build test check-style asan tsan fuzz package run demo services bench release artwork screenshots clean

JOBS ?= 2
# Window tests need an X server; xvfb-run gives them a private one.
XVFB := xvfb-run -a -s "-screen 0 1280x800x24"

# Each kind of work installs only what it needs: the program alone, the tests, or
# everything (fuzzing toolchain, benchmarks).
deps: deps-test
deps-run:
	scripts/install-deps run
deps-test:
	scripts/install-deps test
deps-all:
	scripts/install-deps all

# The program, qirvo-query and the demo, optimised, without tests.
app: deps-run
	cmake --preset app
	cmake --build --preset app -j $(JOBS)

build: deps-test
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

test: build
	$(XVFB) ctest --preset dev

# .clang-format and .clang-tidy, as CI checks them.
check-style: build
	scripts/check-style build/dev

# The whole suite under AddressSanitizer + UndefinedBehaviorSanitizer. LeakSanitizer's tracer
# crashes now and then (signal 11 as it stops the world) in a window test program that has
# passed: such a test is run again; a real leak fails every time.
asan: deps-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	$(XVFB) ctest --preset asan --repeat until-pass:3

# The tests that use threads under ThreadSanitizer.
tsan: deps-test
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	$(XVFB) ctest --preset tsan

# Each libFuzzer target for FUZZ_SECONDS, starting from its committed seeds; what it
# finds is written to build/fuzz/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scanning charset lookup_pages cli_batch addresses location_files
fuzz: deps-all
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/artifacts
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t && \
	  build/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/artifacts/$$t- build/fuzz/corpus/$$t \
	    tests/fuzz/corpus/$$t tests/fuzz/regressions/$$t || exit 1; \
	done

run: app
	build/app/shell/qirvo

demo: app
	build/app/tools/qirvo-demo

services: app
	build/app/tools/qirvo-services

release: deps-all
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The package holds the programs alone: the optimised tree without tests or benchmarks.
package:
	scripts/install-deps package
	cmake --preset app
	cmake --build --preset app -j $(JOBS)
	cd build/app && cpack -G DEB

bench: release
	bench/run_benchmarks.py build/release

artwork: build
	cmake --build --preset dev --target qirvo-artwork
	build/dev/assets/qirvo-artwork assets

screenshots: build
	cmake --build --preset dev --target qirvo-screenshots
	$(XVFB) build/dev/tools/qirvo-screenshots docs/screenshots
	QT_SCALE_FACTOR=2 $(XVFB) build/dev/tools/qirvo-screenshots docs/screenshots/scale-2

clean:
	rm -rf build
