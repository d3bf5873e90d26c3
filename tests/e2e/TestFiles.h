// What several end-to-end tests read back, and whether they run under the sanitizers.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zarnobel {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

// A file's bytes, or none where it cannot be read.
inline std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

}  // namespace zarnobel
