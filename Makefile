# The README's commands. Each installs what is missing, configures, builds and runs.
.PHONY: play test tsan sim bench fuzz deps clean

deps:
	@tools/install-deps

play: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target civic-idle
	./build/release/civic-idle $(ARGS)

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev
	ctest --preset dev

# The tests of the code that runs on more than one thread (the document saver), under ThreadSanitizer.
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan
	ctest --preset tsan

# The headless simulator: `make sim ARGS="--hours 8 --strategy greedy --seed 1 --report out"`.
sim: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target civic-sim
	./build/release/civic-sim $(ARGS)

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	tools/run-bench

# libFuzzer targets of fuzz/ (clang, ASan + UBSan), each run for FUZZ_SECONDS: `make fuzz FUZZ_SECONDS=600`.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	tools/run-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
