# The two commands a user needs: `make run` and `make test`; a contributor runs `make check` after
# each change. Each installs what it needs and is missing first (scripts/bootstrap's groups).
BUILD_DIR      ?= build
SANITIZE_DIR   ?= build-sanitize
WEB_DIR        ?= build-web
WEB_PORT       ?= 8080
FUZZ_DIR       ?= build-fuzz
FUZZ_SECONDS   ?= 60
FUZZ_CXX       ?= clang++-16
JOBS           ?= $(shell nproc)
ARGS           ?=
FILE           ?=
PREFIX         ?= /usr/local
PACKAGE_DIR    ?= build-package
DIST_DIR       ?= dist
WINDOWS_DIR    ?= build-windows

# Debian's Emscripten finds its JavaScript modules (acorn) only through NODE_PATH.
EMSCRIPTEN_TOOLCHAIN ?= /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: bench-check run view check test test-sanitize fuzz fuzz-build bench build bootstrap clean install screenshots web web-serve
.PHONY: package dist windows windows-dist test-windows

bootstrap:
	@scripts/bootstrap

# Configured once; the tests are in it when GoogleTest is there (check and test turn them on).
$(BUILD_DIR)/build.ninja:
	@scripts/bootstrap run
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

# Every target of the native build: programs, tools, tests, benchmarks, fuzz replays.
build: bootstrap $(BUILD_DIR)/build.ninja
	@$(MAKE) --no-print-directory tests-configured
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program each runs.
run: $(BUILD_DIR)/build.ninja
	@scripts/bootstrap run
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ZEDcells
	cd "$(CURDIR)" && $(BUILD_DIR)/editor/ZEDcells $(ARGS)

# ZEDshow on one picture file, named as the viewer takes it (a DOS name, looked up in the
# current directory).
# Without FILE it says how to use it, before building anything.
view:
	@[ -n "$(FILE)" ] || { echo "make view: name the picture to show, as in: make view FILE=PIC.ZED" >&2; exit 2; }
	@$(MAKE) --no-print-directory $(BUILD_DIR)/build.ninja
	@scripts/bootstrap run
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ZEDshow
	cd "$(CURDIR)" && $(BUILD_DIR)/viewer/ZEDshow "$(FILE)"

.PHONY: tests-configured
tests-configured: $(BUILD_DIR)/build.ninja
	@grep -q '^ZED_TESTS:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) -DZED_TESTS=ON

# The unit tests alone (label unit): no browser, no X server, no web toolchain.
check: $(BUILD_DIR)/build.ninja
	@scripts/bootstrap check
	@$(MAKE) --no-print-directory tests-configured
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zed_unit_tests
	@scripts/ctest_summary --test-dir $(BUILD_DIR) -j $(JOBS) -L unit --no-tests=error

# The whole suite, the browser tests included (they load the web build in a headless Chromium).
# Only what fails is shown in full, then the summary.
test: build web
	@scripts/bootstrap browser package
	cmake -S . -B $(BUILD_DIR) -DZED_TESTS=ON -DZED_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site
	@scripts/ctest_summary --test-dir $(BUILD_DIR) -j $(JOBS)

test-sanitize: bootstrap
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZED_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@scripts/ctest_summary --test-dir $(SANITIZE_DIR) -j $(JOBS) -LE e2e

# The static site (page, script, WebAssembly) in $(WEB_DIR)/site, for any static web server.
web:
	@scripts/bootstrap web
	@[ -f $(WEB_DIR)/build.ninja ] || cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN)
	cmake --build $(WEB_DIR) -j $(JOBS)
	@echo "The site is in $(WEB_DIR)/site"

web-serve: web
	node scripts/serve_web.mjs $(WEB_DIR)/site $(WEB_PORT)

# The libFuzzer targets in their own build directory (clang), each run for FUZZ_SECONDS.
fuzz-build:
	@scripts/bootstrap fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZED_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# With a web build there, also the page's figures in the headless Chromium.
bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done
	@if [ -f $(WEB_DIR)/site/zedcells.wasm ] && [ -d tests/web/node_modules ]; then \
	  node bench/web_page.mjs $(WEB_DIR)/site; node bench/web_mobile.mjs $(WEB_DIR)/site; fi

# Every benchmark figure held against its goal (bench/goals.tsv): holds or slips, with its value.
# Not a test: the figures are ratios to a floor measured in the same run, but a busy machine
# still moves them.
bench-check: build
	@scripts/bootstrap bench
	bench/bench_check.py $(BUILD_DIR) $(if $(wildcard $(WEB_DIR)/site/zedcells.wasm),--web $(WEB_DIR)/site)

# The programs, man pages, desktop entries and MIME type below PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The release's version, as CMake's project() has it.
VERSION := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The Debian package $(DIST_DIR)/zedcells_VERSION_ARCH.deb (a release build of its own, below
# /usr), checked by lintian: any error or warning fails.
package:
	@scripts/bootstrap package
	cmake -S . -B $(PACKAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZED_TESTS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB -B "$(CURDIR)/$(PACKAGE_DIR)/cpack"
	@mkdir -p $(DIST_DIR)
	cp $(PACKAGE_DIR)/cpack/zedcells_$(VERSION)_*.deb $(DIST_DIR)/
	lintian --fail-on error,warning $(DIST_DIR)/zedcells_$(VERSION)_*.deb
	@ls $(DIST_DIR)/zedcells_$(VERSION)_*.deb

# The release archives in $(DIST_DIR): the sources of the last commit and the page's static site.
dist: web
	scripts/dist source $(VERSION) $(DIST_DIR)
	scripts/dist web $(VERSION) $(WEB_DIR)/site $(DIST_DIR)

# The Windows programs (build-windows/{editor,viewer,zedconv}/*.exe), cross-built with MinGW-w64;
# SDL2 and libpng are built for it from Debian's source packages, once per build tree.
WINDOWS_CONFIGURE = cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DZED_WINDOWS_DEPS=$(CURDIR)/$(WINDOWS_DIR)/deps
windows:
	@scripts/bootstrap windows
	JOBS=$(JOBS) scripts/windows_deps $(WINDOWS_DIR)
	@[ -f $(WINDOWS_DIR)/build.ninja ] || $(WINDOWS_CONFIGURE)
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target ZEDcells ZEDshow zedconv
	@ls $(WINDOWS_DIR)/editor/ZEDcells.exe $(WINDOWS_DIR)/viewer/ZEDshow.exe $(WINDOWS_DIR)/zedconv/zedconv.exe

# The Windows release in $(DIST_DIR): zedcells-VERSION-windows-x64.zip and its NSIS installer.
windows-dist: windows
	cmake --build $(WINDOWS_DIR) -j $(JOBS) --target windows_dist
	@mkdir -p $(DIST_DIR)
	cp $(WINDOWS_DIR)/dist/zedcells-$(VERSION)-windows-x64.zip $(WINDOWS_DIR)/dist/zedcells-$(VERSION)-windows-x64-setup.exe $(DIST_DIR)/
	@ls $(DIST_DIR)/zedcells-$(VERSION)-windows-x64*

# The Windows build's tests under Wine: the unit tests, the editor in a real window on a private
# Xvfb, zedconv's round trips, the zip and the installer.
test-windows:
	@scripts/bootstrap windows windows-test
	JOBS=$(JOBS) scripts/windows_deps $(WINDOWS_DIR)
	$(WINDOWS_CONFIGURE) -DZED_TESTS=ON
	cmake --build $(WINDOWS_DIR) -j $(JOBS)
	@scripts/ctest_summary --test-dir $(WINDOWS_DIR) -j $(JOBS) --no-tests=error

# The README's pictures, made by the screen-dump tools and zedconv.
screenshots: build
	scripts/screenshots $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR) $(PACKAGE_DIR) $(DIST_DIR) $(WINDOWS_DIR)
