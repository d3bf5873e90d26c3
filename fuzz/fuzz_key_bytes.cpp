// Terminal bytes to key texts: every key that comes out is the empty text, one character, or code
// 0 with a scan code of the extended key table; printable ASCII comes out byte for byte, in
// order. The first byte picks the terminal type, since xterm and the Linux console number their
// keys differently.
#include <array>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal/KeyDecoder.h"

namespace {

constexpr std::array terminalTypes{"xterm-256color", "linux", "screen", "tmux-256color", ""};

// The second characters of the extended key table, as ranges from first to last.
constexpr auto extendedRanges = std::to_array<std::array<int, 2>>({
    {3, 3},
    {15, 25},
    {30, 38},
    {44, 50},
    {59, 68},
    {71, 73},
    {75, 75},
    {77, 77},
    {79, 140},
});

std::bitset<256> extendedCodes() {
    std::bitset<256> codes;
    for (const auto& [first, last] : extendedRanges) {
        for (int code = first; code <= last; ++code) {
            codes.set(static_cast<std::size_t>(code));
        }
    }
    return codes;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool printableAscii(std::string_view bytes) {
    for (const char byte : bytes) {
        if (byte < 0x20 || byte > 0x7E) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::bitset<256> extended = extendedCodes();
    if (size == 0) {
        return 0;
    }
    const char* terminalType = terminalTypes[data[0] % terminalTypes.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Time stands still until everything has been taken, then runs past every wait, so that a
    // key cut short at the end is given up too.
    zarnobel::KeyDecoder::Clock::time_point now{};
    zarnobel::KeyDecoder decoder =
        zarnobel::KeyDecoder::forTerminalType(terminalType, [&now] { return now; });
    decoder.push(bytes);
    std::string typed;
    std::size_t keys = 0;
    for (int round = 0; round < 2; ++round) {
        while (const auto key = decoder.takeKey()) {
            const std::string text = zarnobel::keyTextOf(*key);
            check(++keys <= bytes.size());
            if (text.size() == 2) {
                check(text[0] == '\0' && extended.test(static_cast<unsigned char>(text[1])));
            } else {
                check(text.size() <= 1);
            }
            typed += text;
        }
        now += std::chrono::hours(1);
    }
    check(!decoder.msUntilForce().has_value());
    if (printableAscii(bytes)) {
        check(typed == bytes);
    }
    return 0;
}
