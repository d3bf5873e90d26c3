// The program title and the author name, shown on the title and exit screens.
#pragma once

#include <string_view>

namespace zarnobel {

inline constexpr std::string_view programTitle = "Zarnobel";
inline constexpr std::string_view authorName = "Tobiwick";

}  // namespace zarnobel
