// The code page 437 codes of the box-drawing and shade glyphs that frames and strips are drawn
// with, by the names of their Unicode counterparts.
#pragma once

namespace zarnobel::cp437 {

inline constexpr int lightHorizontal = 196;               // ─
inline constexpr int lightVertical = 179;                 // │
inline constexpr int doubleHorizontal = 205;              // ═
inline constexpr int doubleVertical = 186;                // ║
inline constexpr int doubleDownAndRight = 201;            // ╔
inline constexpr int doubleDownAndLeft = 187;             // ╗
inline constexpr int doubleUpAndRight = 200;              // ╚
inline constexpr int doubleUpAndLeft = 188;               // ╝
inline constexpr int downSingleAndRightDouble = 213;      // ╒
inline constexpr int downSingleAndLeftDouble = 184;       // ╕
inline constexpr int upSingleAndRightDouble = 212;        // ╘
inline constexpr int upSingleAndLeftDouble = 190;         // ╛
inline constexpr int verticalSingleAndRightDouble = 198;  // ╞
inline constexpr int verticalSingleAndLeftDouble = 181;   // ╡
inline constexpr int lightShade = 176;                    // ░
inline constexpr int mediumShade = 177;                   // ▒
inline constexpr int darkShade = 178;                     // ▓
inline constexpr int fullBlock = 219;                     // █

}  // namespace zarnobel::cp437
