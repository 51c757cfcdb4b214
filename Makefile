# tervik: the language module and everything around it.
#   make          build and leave the release files in dist/
#   make linux    the native library libtervik (.so.1 and .a) in build/linux
#   make install  libtervik, tervik.h, its pkg-config and CMake files and the SQLite extension into PREFIX (/usr/local),
#                 then ldconfig where the dynamic linker searches PREFIX/lib
#   make uninstall  removes what make install put into PREFIX
#   make python   the Python module's sdist and wheel (build/python-dist), the wheel installed into the venv build/venv
#   make test     every test: the DLLs under Wine (32-bit, x64, and ARM64 under the ARM64 Wine of
#                 scripts/setup-arm64-wine.sh), the native build under sanitizers
#   make demo     the host tool on the sample data
#   make bench    the benchmark against the system functions (under Wine) and tervik sort against
#                 LC_ALL=C sort, 32-bit then x64, then the
#                 Python module and the SQLite extension against Python's codec, iconv and SQLite,
#                 the SQLite extension's key index against its collation index (pages, ORDER BY),
#                 then the PostgreSQL extension against the server's own orders
#   make lint     shellcheck over the scripts, clang-format over the C and C++ files, the layers of src/
#   make fuzz     every fuzz target for FUZZ_SECONDS each (default 60)
#   make soak     the long thread and load/unload runs
#   make reproducible  one more build of the release in another folder: the same bytes as build/'s
# Each installs what is missing and builds first.

SHELL       := /bin/bash
WIN         := build/win
WIN64       := build/win64
ARM64       := build/arm64
NATIVE      := build/native
LINUX       := build/linux
VENV        := build/venv
PREFIX      ?= /usr/local
NATIVE_BENCH := build/native-bench
FUZZ        := build/fuzz
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60

# preset NAME: makes or refreshes the build tree of the configure preset
# NAME of CMakePresets.json (build/NAME, for Ninja), quietly.
preset = cmake --preset $(1) >/dev/null

.PHONY: all deps build native linux install uninstall python dist test arm64-wine lint demo bench fuzz fuzz-build soak reproducible clean

all: dist

deps:
	@scripts/install-deps.sh

build: deps
	@$(call preset,win)
	@$(call preset,win64)
	@$(call preset,arm64)
	@cmake --build $(WIN) -j $(JOBS)
	@cmake --build $(WIN64) -j $(JOBS)
	@cmake --build $(ARM64) -j $(JOBS)
	@ln -sfn ../win64/bin $(WIN)/x64 && ln -sfn ../win/bin $(WIN64)/x86  # where each tool finds the other DLL
	@ln -sfn ../arm64/bin $(WIN)/arm64 && ln -sfn ../arm64/bin $(WIN64)/arm64  # and the ARM64 one

native: deps
	@$(call preset,native)
	@cmake --build $(NATIVE) -j $(JOBS)

# The release build of libtervik: no sanitizers, no tests.
linux: deps
	@$(call preset,linux)
	@cmake --build $(LINUX) --target tervik_shared tervik_static tervik_sqlite tervik_postgres -j $(JOBS)

install: linux
	@cmake --install $(LINUX) --prefix $(PREFIX)
	@scripts/linker-cache.sh $(PREFIX)

uninstall: linux
	@scripts/uninstall.sh $(LINUX) $(PREFIX)

# The Python module as the release has it: scripts/make-python-dist.sh makes
# the sdist and the wheel that pip builds from it, offline, and that wheel is
# installed into a venv of Debian's Python that sees the system's packages
# (pytest among them), where make test runs the module's suite.  They are made
# again only when a file of the package or of the library's sources is newer
# than the last install, which saves make test and make demo seconds of pip.
PYTHON_DIST  := build/python-dist
PYTHON_STAMP := $(VENV)/tervik-installed
python: linux
	@[ -x $(VENV)/bin/python ] || /usr/bin/python3 -m venv --system-site-packages $(VENV)
	@if [ ! -f $(PYTHON_STAMP) ] || [ -n "$$(find python src lib CMakeLists.txt -newer $(PYTHON_STAMP) -print -quit)" ]; then \
	    scripts/make-python-dist.sh $(PYTHON_DIST) >/dev/null && \
	    $(VENV)/bin/python -m pip install -q --no-index --force-reinstall --no-deps $(PYTHON_DIST)/tervik-*.whl && \
	    touch $(PYTHON_STAMP); \
	fi

dist: build linux
	@scripts/make-dist.sh $(WIN) $(WIN64) dist $(ARM64)
	@scripts/make-dist-linux.sh $(LINUX) dist

test: build linux python native lint arm64-wine
	@scripts/run-tests.sh $(WIN) $(WIN64) $(NATIVE) $(FUZZ) $(LINUX) $(VENV) $(ARM64)

# The ARM64 Wine for the ARM64 DLL's tests, from Debian's arm64 packages,
# once: where it cannot be set up, the script says why and the tests skip.
arm64-wine: deps
	@scripts/setup-arm64-wine.sh build/arm64-wine || true

lint: deps
	@scripts/lint.sh

# The demo's own output and nothing else: the build's goes to a log, which is
# shown only when the build fails.
demo: deps
	@mkdir -p build
	@[ -f $(WIN)/bin/tervik.exe ] || echo "make demo: building first (the log is build/demo-build.log)" >&2
	@$(MAKE) -s --no-print-directory build python >build/demo-build.log 2>&1 || { cat build/demo-build.log; exit 1; }
	@scripts/demo.sh $(WIN) $(LINUX) $(VENV)

# Builds only the DLLs and the benchmarks, and runs the 32-bit one against
# 32-bit Wine's functions, then the x64 one against 64-bit Wine's; LC_ALL
# gives Wine's processes the code pages 1251/866 of tervik's byte tables.
bench: deps
	@$(call preset,win)
	@$(call preset,win64)
	@cmake --build $(WIN) --target tervik_bench tervik_paths_bench tervik_tool -j $(JOBS)
	@cmake --build $(WIN64) --target tervik_bench tervik_paths_bench tervik_tool -j $(JOBS)
	@for tree in $(WIN) $(WIN64); do \
	    echo "== $$tree: tervik.dll against the Wine functions of its bitness"; \
	    LC_ALL=ru_RU.UTF-8 $$tree/wine-run $$tree/bin/tervik_bench.exe --csv $$tree/bench.csv $(BENCH_ARGS) || exit 1; \
	    gnuplot -e "csv='$$tree/bench.csv'; out='$$tree/bench.svg'" bench/chart.gp && \
	        echo "rows: $$tree/bench.csv, chart: $$tree/bench.svg" || exit 1; \
	    echo "== $$tree: the DLL's sources on each instruction set this CPU has"; \
	    $$tree/wine-run $$tree/bin/tervik_paths_bench.exe || exit 1; \
	    echo "== $$tree: tervik sort against LC_ALL=C sort"; \
	    scripts/bench-sort.sh $$tree || exit 1; \
	done
	@$(call preset,native-bench)
	@cmake --build $(NATIVE_BENCH) --target tervik_paths_bench -j $(JOBS)
	@echo "== the native library on each instruction set this CPU has"
	@$(NATIVE_BENCH)/bench/paths/tervik_paths_bench
	@$(MAKE) --no-print-directory python
	@echo "== the Python module and the SQLite extension"
	@$(VENV)/bin/python bench/python/host_order.py --extension $(LINUX)/sqlite/tervik_sqlite.so $(PY_BENCH_ARGS)
	@$(VENV)/bin/python bench/python/index_pages.py --extension $(LINUX)/sqlite/tervik_sqlite.so $(PY_BENCH_ARGS)
	@echo "== the PostgreSQL extension on servers of its own"
	@$(VENV)/bin/python bench/postgres/server_order.py --extension $(LINUX)/postgres $(PG_BENCH_ARGS)

fuzz: deps
	@scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

soak: build
	@scripts/run-soak.sh $(WIN) && scripts/run-soak.sh $(WIN64)

reproducible: build linux
	@scripts/check-reproducible.sh

clean:
	rm -rf build dist
