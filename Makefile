# Thin wrapper over CMake: make run | make test | make package | make bench | make fuzz [SECONDS=30] | make screenshots
SECONDS ?= 30
GEN := -G Ninja
CORE := -DSORVENNA_CORE_ONLY=ON

.PHONY: all deps build run test test-main test-asan test-tsan package bench fuzz screenshots clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build

run: build
	@scripts/run-app

test: deps test-main test-asan test-tsan

test-main: build
	ctest --test-dir build --output-on-failure -j2

# The model and pure logic again under AddressSanitizer + UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B build-asan $(GEN) $(CORE) -DCMAKE_BUILD_TYPE=Debug -DSORVENNA_SANITIZE=address,undefined >/dev/null
	@cmake --build build-asan
	ctest --test-dir build-asan --output-on-failure -j2

# The MIDI core under ThreadSanitizer. Not the JACK peer tests: libjack's
# client close can deadlock inside the sanitizer's own runtime; they run in
# the other builds.
test-tsan: deps
	@cmake -S . -B build-tsan $(GEN) $(CORE) -DCMAKE_BUILD_TYPE=Debug -DSORVENNA_SANITIZE=thread >/dev/null
	@cmake --build build-tsan
	ctest --test-dir build-tsan --output-on-failure -j2 -L midi -E '^JackEndToEnd\.'

# sorvenna_<version>_amd64.deb in this folder, for `apt install ./sorvenna_<version>_amd64.deb`.
package: build
	@cd build && cpack >/dev/null
	@v=$$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$$/\1/p' build/CPackConfig.cmake) && \
	  cp build/sorvenna_$${v}_amd64.deb . && ls -l sorvenna_$${v}_amd64.deb

bench: build
	@scripts/run-benchmarks build

fuzz: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz $(GEN) $(CORE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVENNA_FUZZ=ON >/dev/null
	@cmake --build build-fuzz
	@scripts/run-fuzz build-fuzz $(SECONDS)

# Every page at 100 % and at 200 % scale, in Japanese and in English; and at
# the small screens' sizes, 800×552 and 1024×600 (under <language>/<size>/).
EN := LANG=en_US.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=
screenshots: build
	@scripts/screenshots screenshots build
	@QT_SCALE_FACTOR=2 scripts/screenshots screenshots/scale2 build
	@$(EN) scripts/screenshots screenshots/en build
	@$(EN) QT_SCALE_FACTOR=2 scripts/screenshots screenshots/en/scale2 build
	@for size in 800x552 1024x600; do \
	  scripts/screenshots screenshots/$$size build $$size && \
	  $(EN) scripts/screenshots screenshots/en/$$size build $$size && \
	  QT_SCALE_FACTOR=2 scripts/screenshots screenshots/scale2/$$size build $$size || exit 1; \
	done

clean:
	rm -rf build build-asan build-tsan build-fuzz
