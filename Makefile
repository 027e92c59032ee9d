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

.PHONY: all build test demo install clean fuzz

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
	rm -rf build build-sanitize $(FUZZ_BUILD)
