// Notes that only one of the program's tunes has, by their divisors: a test counts how often a
// tune was played by how often its note started.
#pragma once

#include <cstdint>

namespace zarnobel::tuneNotes {

inline constexpr std::uint16_t errorTuneLast = 8116;   // D of octave 1
inline constexpr std::uint16_t acceptTuneLast = 1139;  // C of octave 4
inline constexpr std::uint16_t menuTuneLast = 854;     // F of octave 4
inline constexpr std::uint16_t introTuneB = 4830;      // B of octave 1

}  // namespace zarnobel::tuneNotes
