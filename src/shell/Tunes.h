// The four tunes of the program.
#pragma once

#include <string_view>

namespace zarnobel {

inline constexpr std::string_view introTune = "MFT220L8O1BBBL2G";
inline constexpr std::string_view menuTune = "MFT220L12O4egbdf";
inline constexpr std::string_view errorTune = "MFT220O1L12GEGFD";
inline constexpr std::string_view acceptTune = "MFT220O3L12CDEFGABO4C";

}  // namespace zarnobel
