# tervik: the language module and everything around it.
#   make          build and leave the release files in dist/
#   make test     every test: the real DLL under Wine, the native build under sanitizers
#   make demo     the host tool on the sample data
#   make bench    the benchmark against the system functions (under Wine)
#   make fuzz     every fuzz target for FUZZ_SECONDS each (default 60)
#   make soak     the long thread and load/unload runs
#   make reproducible  two builds of the release in other folders: same bytes
# Each installs what is missing and builds first.

SHELL       := /bin/bash
WIN         := build/win
NATIVE      := build/native
FUZZ        := build/fuzz
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60

# configure TREE, OPTIONS: makes or refreshes the build tree TREE, quietly.
configure = cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Release $(2) >/dev/null
WIN_OPTIONS := -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake

.PHONY: all deps build native dist test demo bench fuzz fuzz-build soak reproducible clean

all: dist

deps:
	@scripts/install-deps.sh

build: deps
	@$(call configure,$(WIN),$(WIN_OPTIONS))
	@cmake --build $(WIN) -j $(JOBS)

native: deps
	@$(call configure,$(NATIVE),-DTERVIK_SANITIZE=ON)
	@cmake --build $(NATIVE) -j $(JOBS)

dist: build
	@scripts/make-dist.sh $(WIN) dist

test: build native
	@scripts/run-tests.sh $(WIN) $(NATIVE) $(FUZZ)

demo: build
	@scripts/demo.sh $(WIN)

# Builds only the DLL and the benchmark; LC_ALL gives Wine's process the code
# pages 1251/866 of tervik's byte tables.
bench: deps
	@$(call configure,$(WIN),$(WIN_OPTIONS))
	@cmake --build $(WIN) --target tervik_bench -j $(JOBS)
	@LC_ALL=ru_RU.UTF-8 $(WIN)/wine-run $(WIN)/bin/tervik_bench.exe --csv $(WIN)/bench.csv $(BENCH_ARGS)
	@gnuplot -e "csv='$(WIN)/bench.csv'; out='$(WIN)/bench.svg'" bench/chart.gp && echo "rows: $(WIN)/bench.csv, chart: $(WIN)/bench.svg"

fuzz: deps
	@scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

soak: build
	@scripts/run-soak.sh $(WIN)

reproducible: deps
	@scripts/check-reproducible.sh

clean:
	rm -rf build dist
