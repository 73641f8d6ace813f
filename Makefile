# The two set-up commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/setup.sh): `make run` what
# building and running need, `make test` the test tools besides.

BUILD := build
FILE ?=
JOBS ?= 2
# `make install` and `make uninstall`; DESTDIR is honoured as well.
PREFIX ?= /usr/local
HOST_DIR ?= $(BUILD)/host
DEB_DIR ?= $(HOST_DIR)/packages
# What installing needs beyond building: rsvg-convert draws the icons and
# update-desktop-database refreshes the MIME cache. Packaging adds
# dpkg-shlibdeps, which finds the package's library dependencies, and the
# package check's tools (gio and dbus-run-session start the unpacked copy as
# a desktop would).
INSTALL_TOOLS := librsvg2-bin desktop-file-utils
PACKAGE_TOOLS := $(INSTALL_TOOLS) dpkg-dev appstream lintian xdg-utils libglib2.0-bin dbus-bin

# The page is built again only when something it is built from changed:
# its sources (tests and benchmarks aside), the npm packages (the lock file
# and our patches of them), the build configuration, or the version in
# CMakeLists.txt.
PAGE_OUTPUT := $(BUILD)/page/index.html
PAGE_INPUTS := $(shell find src/assets src/shared src/editor src/documents src/workbench -type f \
	! -name '*.test.ts' ! -name '*.test.tsx' ! -name '*.bench.ts') \
	package.json package-lock.json $(wildcard patches/*.patch) vite.config.ts tsconfig.json tools/project_version.ts CMakeLists.txt

.PHONY: run test setup test-setup page host host-sanitized unit-host unit-page e2e bench \
	install-setup package-setup install uninstall deb package-test

setup:
	@scripts/setup.sh

test-setup: setup
	@scripts/setup.sh --tests

page: $(PAGE_OUTPUT)

# Setting up first, but a set-up alone does not make the page out of date.
$(PAGE_OUTPUT): $(PAGE_INPUTS) | setup
	npx vite build --outDir $(abspath $(BUILD))/page

# Only the program: the unit tests are built sanitized in their own tree.
host: page
	cmake -S . -B $(BUILD)/host -DCMAKE_BUILD_TYPE=Release -DVELORA_PAGE_DIR=$(CURDIR)/$(BUILD)/page
	cmake --build $(BUILD)/host -j $(JOBS) --target velora-md

run: host
	@scripts/run.sh $(FILE)

host-sanitized: setup
	cmake -S . -B $(BUILD)/sanitized -DCMAKE_BUILD_TYPE=Debug -DVELORA_SANITIZE=ON -DVELORA_BUILD_APP=OFF -DVELORA_BUILD_BENCHMARKS=OFF
	cmake --build $(BUILD)/sanitized -j $(JOBS)

unit-host: host-sanitized
	ctest --test-dir $(BUILD)/sanitized --output-on-failure

unit-page: setup
	npm run typecheck && npx vitest run

e2e: test-setup host
	scripts/e2e.sh

test: unit-host unit-page e2e package-test

bench: test-setup host
	cmake --build $(BUILD)/host -j $(JOBS)
	scripts/bench.sh

install-setup: setup
	@scripts/setup.sh $(INSTALL_TOOLS)

package-setup: setup
	@scripts/setup.sh $(PACKAGE_TOOLS)

# The program, its desktop entry, icons, metainfo and man page under PREFIX;
# install_manifest.txt in the build folder lists what was written.
install: install-setup host
	cmake --build $(HOST_DIR) -j $(JOBS) --target velora_desktop_files
	DESTDIR="$(DESTDIR)" cmake --install $(HOST_DIR) --prefix "$(PREFIX)"
	@[ -n "$(DESTDIR)" ] || scripts/desktop_caches.sh "$(PREFIX)/share"

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/uninstall.sh $(HOST_DIR)/install_manifest.txt

# velora-md_<version>_<arch>.deb in DEB_DIR.
deb: package-setup host
	cmake --build $(HOST_DIR) -j $(JOBS) --target velora_desktop_files
	rm -f $(DEB_DIR)/velora-md_*.deb
	cpack --config $(HOST_DIR)/CPackConfig.cmake -B $(abspath $(DEB_DIR))

# The package and the installed files checked, the packaged copy run.
package-test: test-setup deb
	@HOST_DIR=$(HOST_DIR) DEB_DIR=$(DEB_DIR) scripts/package_test.sh
