# The commands of the README: `make demo`, `make test` and `make install`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
CMAKE_FLAGS += -DSANITIZE=ON
endif

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build test test-tsan demo install clean fuzz

# `make fuzz`: the libFuzzer targets built with clang in build-fuzz, each run for
# FUZZ_SECONDS in parallel (see fuzz/README.md).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120

all: build

# libzip (GEDZIP packages for ged2paf) is installed before the configure step, and a
# folder configured without it is configured again once it is there.
$(BUILD)/CMakeCache.txt:
	sh tools/setup-gedzip.sh
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	sh tools/setup-gedzip.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	sh tools/setup-browser.sh
	sh tools/setup-groff.sh
	status=0; (cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) || status=$$?; \
		sh tools/skipped-tests.sh $(BUILD); exit $$status

# `make test-tsan`: the tests of the work on threads (ged2paf's survey in parts,
# pedsite's pages) under ThreadSanitizer, built in build-tsan.
TSAN_BUILD ?= build-tsan
TSAN_TARGETS = ged2paf import_survey_parts_test on_threads_test hostile_surroundings_e2e_test \
	fuzz_survey_replay pedsite pedchart site_pages_e2e_test
TSAN_TESTS = ^OnThreads[.]|^SurveyParts[.]|^SurveyRecords[.]|^fuzz_replay_survey$$|ReadingInParts|ALargeFile|^SitePagesOnThreads[.]

test-tsan:
	sh tools/setup-gedzip.sh
	cmake -S . -B $(TSAN_BUILD) -DSANITIZE_THREAD=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) \
		-R '$(TSAN_TESTS)'

demo: build
	sh tools/demo.sh $(BUILD)

# `make install PREFIX=$$HOME/.local`: bin/, share/pedchart/ and share/man/man1/ under
# PREFIX, below DESTDIR when it is given (a staged install).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEDCHART_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize $(TSAN_BUILD) $(FUZZ_BUILD)
