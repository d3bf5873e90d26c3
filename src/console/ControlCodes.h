// The control codes that the text screen acts on when they are printed, rather than showing
// their glyphs.
#pragma once

namespace zarnobel::control {

inline constexpr unsigned char bell = 7;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char lineFeed = 10;
inline constexpr unsigned char home = 11;
inline constexpr unsigned char formFeed = 12;  // clears the text rows
inline constexpr unsigned char carriageReturn = 13;
inline constexpr unsigned char cursorRight = 28;
inline constexpr unsigned char cursorLeft = 29;
inline constexpr unsigned char cursorUp = 30;
inline constexpr unsigned char cursorDown = 31;

}  // namespace zarnobel::control
