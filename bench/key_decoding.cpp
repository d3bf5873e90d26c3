// The terminal's key decoder on a paste of 64 KiB, read as the terminal display reads it (256
// bytes a read, every complete key taken after each): typed characters, cursor and function keys'
// sequences, and a run of Escapes that waits as one key for its end. Each costs time in
// proportion to its bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "terminal/KeyDecoder.h"

namespace {

constexpr std::size_t pasteBytes = 64 * 1024;
constexpr std::size_t bytesPerRead = 256;

std::string repeated(const std::string& unit) {
    std::string paste;
    while (paste.size() < pasteBytes) {
        paste += unit;
    }
    return paste;
}

void decodePaste(benchmark::State& state, const std::string& paste) {
    for (auto _ : state) {
        zarnobel::KeyDecoder::Clock::time_point now{};
        zarnobel::KeyDecoder decoder =
            zarnobel::KeyDecoder::forTerminalType("xterm-256color", [&now] { return now; });
        std::size_t keys = 0;
        for (std::size_t at = 0; at < paste.size(); at += bytesPerRead) {
            decoder.push(std::string_view(paste).substr(at, bytesPerRead));
            while (decoder.takeKey()) {
                ++keys;
            }
        }
        now += std::chrono::hours(1);
        while (decoder.takeKey()) {
            ++keys;
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}

void baselineCopy(benchmark::State& state) {
    const std::string paste = repeated("brew a pale ale\r");
    for (auto _ : state) {
        std::string copied;
        for (std::size_t at = 0; at < paste.size(); at += bytesPerRead) {
            copied.append(std::string_view(paste).substr(at, bytesPerRead));
        }
        benchmark::DoNotOptimize(copied);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}

void typedCharacters(benchmark::State& state) {
    decodePaste(state, repeated("brew a pale ale\r"));
}

void cursorAndFunctionKeys(benchmark::State& state) {
    decodePaste(state, repeated("\x1b[A\x1bOB\x1b[1;5C\x1b[24;2~\x1bOP"));
}

void escapes(benchmark::State& state) {
    decodePaste(state, std::string(pasteBytes, '\x1b'));
}

}  // namespace

BENCHMARK(baselineCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(typedCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(cursorAndFunctionKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(escapes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
