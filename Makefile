# The two set-up commands of the README: `make run` and `make test`.
# Both install what is missing first (scripts/setup.sh).

BUILD := build
FILE ?=
JOBS ?= 2

.PHONY: run test setup page host host-sanitized unit-host unit-page e2e bench

setup:
	@scripts/setup.sh

page: setup
	npm run build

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
	npx vitest run

e2e: host
	scripts/e2e.sh

test: unit-host unit-page e2e

bench: host
	cmake --build $(BUILD)/host -j $(JOBS)
	scripts/bench.sh
