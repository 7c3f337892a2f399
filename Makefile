# The two commands of the README:
#   make run   builds VURN_cenA (and VURNlens) and starts VURN_cenA on the sample census edition in ./workdir, with
#              sample scans drawn into ./workdir/scans/data/ft1845 (JPEG) and ft1845tif (TIFF).
#              It builds only the program, its data files and the scan drawer, not the tests and benches; the build folder is
#              configured once (Ninja configures again by itself when a CMakeLists.txt changed),
#              so a second `make run` starts the program at once.
#   make test  installs what is missing, builds everything and runs every test, then builds the
#              Qt-free libraries once more with AddressSanitizer and UBSan and runs their tests, and
#              the real program once more with UBSan alone and runs a transcriber's day on it.
#              Every suite runs even when one before it failed; the command fails at the end.
JOBS    ?= $(shell nproc)
BUILD   ?= build
ASAN    ?= build-asan
UBSAN   ?= build-ubsan
# The test that starts and ends the real program under UBSan.
UBSAN_TEST = transcriber_day_test
WORKDIR ?= workdir
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

.PHONY: run test deps build build-asan build-ubsan

deps:
	@scripts/setup-deps

build: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVURN_WITH_QT=OFF -DVURN_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

build-ubsan: deps
	@cmake -S . -B $(UBSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURN_SANITIZE_UNDEFINED=ON -DVURN_BENCH=OFF >/dev/null
	@cmake --build $(UBSAN) -j $(JOBS) --target $(UBSAN_TEST)

test: build build-asan build-ubsan
	@failed=; \
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) || failed="$$failed $(BUILD)"; \
	(cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)) || failed="$$failed $(ASAN)"; \
	(cd $(UBSAN) && UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R '^$(UBSAN_TEST)$$') || failed="$$failed $(UBSAN)"; \
	if [ -n "$$failed" ]; then echo "make test: tests failed in$$failed"; exit 1; fi

# What `make run` runs: the program with every edition's data files beside it (copied when the
# folder is configured, or made with the program) and the drawer of the sample scans; and
# VURNlens, which the README starts on the database the program made.
RUN_TARGETS = VURN_cenA make_sample_scans VURNlens

$(BUILD)/build.ninja:
	@$(CONFIGURE)

run: deps $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@mkdir -p $(WORKDIR)
	@$(BUILD)/bin/make_sample_scans $(WORKDIR)/scans/data
	cd $(WORKDIR) && ../$(BUILD)/bin/VURN_cenA
