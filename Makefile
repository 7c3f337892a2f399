# The two commands of the README:
#   make run   builds VURN_cenA (and VURNlens) and starts VURN_cenA on the sample census edition in ./workdir, with
#              sample scans drawn into ./workdir/scans/data/ft1845 (JPEG) and ft1845tif (TIFF).
#              It builds only the program, its data files and the scan drawer, not the tests and benches; the build folder is
#              configured once (Ninja configures again by itself when a CMakeLists.txt changed),
#              so a second `make run` starts the program at once.
#   make test  installs what is missing, builds everything and runs every test, then builds the
#              Qt-free libraries once more with AddressSanitizer and UBSan and runs their tests
JOBS    ?= $(shell nproc)
BUILD   ?= build
ASAN    ?= build-asan
WORKDIR ?= workdir
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

.PHONY: run test deps build build-asan

deps:
	@scripts/setup-deps

build: deps
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVURN_WITH_QT=OFF -DVURN_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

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
