# The two commands of the README, `make run` and `make test`, and the developer targets.
# Every target first installs the Debian packages that are missing, then builds with CMake.

BUILD_DIR    := build
SANITIZE_DIR := build-sanitize
TSAN_DIR     := build-tsan
FUZZ_DIR     := build-fuzz
WINDOWS_DIR  := build-windows
WEB_DIR      := build-web
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc)
PREFIX       ?= /usr/local

PACKAGES := cmake make g++ pkg-config \
            libsdl2-dev libopenmpt-dev libvorbis-dev zlib1g-dev libstb-dev \
            libgtest-dev libgmock-dev libbenchmark-dev \
            xvfb xauth xdotool x11-apps x11-xkb-utils

# The fuzz build's compiler and libFuzzer, installed by `make fuzz` only.
FUZZ_PACKAGES := clang libclang-rt-14-dev

# What `make package` needs to find the package's dependencies, and what its test adds to check
# the package, its desktop entry and its metainfo.
PACKAGE_PACKAGES      := dpkg-dev file
PACKAGE_TEST_PACKAGES := lintian desktop-file-utils appstream

# The Windows build: Debian's MinGW-w64 cross compilers (posix threads) and GoogleTest's
# sources; its tests run under Wine, the window test on Xvfb.
WINDOWS_PACKAGES := gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
                    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest
WINE_PACKAGES    := wine64 wine xvfb xauth xdotool x11-apps

# The browser build: Debian's Emscripten (whose JavaScript tools find Debian's node modules
# only through NODE_PATH) and GoogleTest's sources; its browser test drives Debian's Chromium.
WEB_PACKAGES      := emscripten googletest python3
WEB_TEST_PACKAGES := chromium
EMSCRIPTEN_ENV    := NODE_PATH=/usr/share/nodejs

.PHONY: all deps build run test test-sanitize approve-frames bench measure-cost fuzz music-report \
        contact-sheet demo install uninstall package test-package windows test-windows \
        web serve-web test-web

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS)

# The program exits with status 1 after a normal run and 0 after Cancel; both are fine here.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display found: crush-and-shatter needs a desktop session (see README.md, \"How to play\")."; \
	    exit 1; \
	fi
	@cd $(BUILD_DIR) && { ./crush-and-shatter; status=$$?; [ $$status -le 1 ]; }

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The whole suite under AddressSanitizer + UndefinedBehaviorSanitizer, then the audio tests
# under ThreadSanitizer, each in a build folder of its own; the TSan build makes only the audio
# tests' executable.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DCAS_SANITIZE=address >/dev/null
	@cmake --build $(SANITIZE_DIR) -j$(JOBS)
	@cd $(SANITIZE_DIR) && ctest --output-on-failure -j$(JOBS)
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DCAS_SANITIZE=thread >/dev/null
	@cmake --build $(TSAN_DIR) -j$(JOBS) --target crush-audio-tests
	@cd $(TSAN_DIR) && ctest --output-on-failure -j$(JOBS) -L thread

# Writes the golden frames of the whole-frame tests anew from what the program draws now. Look
# at every changed picture before committing it, and say in the commit why it changed.
approve-frames: build
	@cd $(BUILD_DIR) && CAS_APPROVE_FRAMES=1 ./tests/crush-tests --gtest_filter='WholeFrames.*'
	@git status --short tests/frames/golden

bench: build
	@$(BUILD_DIR)/bench/crush-bench

# What the program costs while it plays, screen by screen: the share of one core and the
# resident memory of the real program in a real window on Xvfb with SDL's software renderer,
# at 1920x1080 and at 640x400 (tools/measure/cost.sh).
measure-cost: build
	@tools/measure/cost.sh $(BUILD_DIR)/crush-and-shatter $(BUILD_DIR)/tests/window/frame-check \
	    $(BUILD_DIR)/tests/window/story-points 1920x1080 640x400

# Every picture of the interface archive at twice its size with its name, for reviewing the
# art: build/contact-sheet.png, and the copy in docs/ that the README shows.
contact-sheet: build
	@cmake --build $(BUILD_DIR) --target contact-sheet
	@mkdir -p docs && cp $(BUILD_DIR)/contact-sheet.png docs/contact-sheet.png

# Every fuzz target (the list is in fuzz/CMakeLists.txt) for FUZZ_SECONDS seconds each, built
# with clang, libFuzzer, ASan and UBSan in a build folder of its own.
fuzz: deps
	@tools/install-deps.sh $(FUZZ_PACKAGES)
	@cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DCAS_SANITIZE=fuzzer >/dev/null
	@cmake --build $(FUZZ_DIR) -j$(JOBS) --target fuzz-targets
	@fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The six tracks' figures, and a spectrogram of each in build/music-report/.
music-report: build
	@cmake --build $(BUILD_DIR) --target music-report

# The whole story played headless by a scripted player, for a person without a display: a
# picture of each key moment, a strip of them and 30 s of the music from the pick-up of the
# guitar on, in build/demo/; the strip and the room go to docs/, which the README shows.
demo: build
	@cmake --build $(BUILD_DIR) --target demo
	@mkdir -p docs && cp $(BUILD_DIR)/demo/strip.png docs/story-strip.png && \
	    cp $(BUILD_DIR)/demo/07-rockout.png docs/room.png

# The program, the packer, the archives, the desktop entry, the icons, the metainfo and the
# manual pages below PREFIX (DESTDIR is honoured); `make uninstall` removes what it installed.
# The install's list of files is kept apart, since the install and package tests install too.
# An existing build is only brought up to date, not configured again, so that `sudo make
# install` after `make` leaves no files of root's in the build folder.
install:
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || $(MAKE) --no-print-directory build
	@cmake --build $(BUILD_DIR) -j$(JOBS)
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@cp $(BUILD_DIR)/install_manifest.txt $(BUILD_DIR)/make-install-manifest.txt

uninstall:
	@test -f $(BUILD_DIR)/make-install-manifest.txt || { echo "Nothing was installed from $(BUILD_DIR)."; exit 1; }
	@xargs -d '\n' rm -fv <$(BUILD_DIR)/make-install-manifest.txt
	@rm -f $(BUILD_DIR)/make-install-manifest.txt
	@rmdir -v $(DESTDIR)$(PREFIX)/share/crush-and-shatter $(DESTDIR)$(PREFIX)/share/doc/crush-and-shatter 2>/dev/null || true

# The Debian package, build/crush-and-shatter_<version>_<architecture>.deb.
package: build
	@tools/install-deps.sh $(PACKAGE_PACKAGES)
	@cd $(BUILD_DIR) && cpack -G DEB

# The package checked (lintian, desktop-file-validate, appstreamcli), installed with apt-get,
# started once and purged again. It installs into this system: root or sudo.
test-package: package
	@tools/install-deps.sh $(PACKAGE_TEST_PACKAGES)
	@tests/install/package_test.sh $(BUILD_DIR)/crush-and-shatter_*.deb $(BUILD_DIR) \
	    $(BUILD_DIR)/tests/window/frame-check

# The Windows release, build-windows/crush-and-shatter-windows-x64.zip: the libraries built once
# from Debian's sources into a cache (tools/cross/build-libs.sh), the programs cross-compiled
# and linked statically, the archives made by the native build.
windows: deps
	@tools/install-deps.sh $(WINDOWS_PACKAGES)
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target archives windows-icon
	@prefix=$$(tools/cross/build-libs.sh windows-x64) && \
	    cmake -S . -B $(WINDOWS_DIR) -DCMAKE_BUILD_TYPE=Release \
	        -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/tools/cross/windows-x64.cmake \
	        -DCAS_CROSS_PREFIX="$$prefix" -DCAS_HOST_BUILD_DIR=$(CURDIR)/$(BUILD_DIR) >/dev/null
	@cmake --build $(WINDOWS_DIR) -j$(JOBS) --target windows-release
	@echo "Written: $(WINDOWS_DIR)/crush-and-shatter-windows-x64.zip"

# Every unit and headless test cross-built and run under Wine, the packer's round trip, and
# the unzipped release in a real window under Wine on Xvfb.
test-windows: windows
	@tools/install-deps.sh $(WINE_PACKAGES)
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target frame-check
	@cmake --build $(WINDOWS_DIR) -j$(JOBS)
	@tests/windows/run.sh $(WINDOWS_DIR) $(BUILD_DIR)

# The show as a static site in build-web/site/: the libraries built once from Debian's sources
# into a cache (tools/cross/build-libs.sh), the program compiled to WebAssembly, the archives
# made by the native build.
web: deps
	@tools/install-deps.sh $(WEB_PACKAGES)
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target archives qar
	@prefix=$$(tools/cross/build-libs.sh web) && \
	    $(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	        -DCAS_CROSS_PREFIX="$$prefix" -DCAS_HOST_BUILD_DIR=$(CURDIR)/$(BUILD_DIR) >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j$(JOBS) --target site
	@echo "Written: $(WEB_DIR)/site/"

# The site on this machine only, until Ctrl+C.
serve-web: web
	@echo "The show is at http://127.0.0.1:8080/ (Ctrl+C stops the server)"
	@python3 -m http.server 8080 --bind 127.0.0.1 --directory $(WEB_DIR)/site

# The unit and headless tests compiled to WebAssembly and run under node, then the page in
# headless Chromium, driven through its DevTools protocol and checked against the native
# program's frames; build-web/page.png is the page during the cracktro (docs/browser.png).
test-web: web
	@tools/install-deps.sh $(WEB_TEST_PACKAGES)
	@cmake --build $(BUILD_DIR) -j$(JOBS) --target frame-check room-check story-points
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_DIR) -j$(JOBS)
	@cd $(WEB_DIR) && ctest --output-on-failure
	@tests/browser/run.sh $(WEB_DIR)/site $(BUILD_DIR) $(WEB_DIR)/page.png
