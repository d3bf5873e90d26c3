// Runs the program in stream mode: keys from a file as standard input, the screen's texts to a
// file as standard output, as `printf 'keys' | zarnobel > transcript` does.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zarnobel::e2e {

struct StreamResult {
    std::string output;
    std::optional<int> exitStatus;  // nothing when the program was still running at the deadline
};

// The program runs in a test environment of its own (see TestEnvironment.h) with `environment`
// set or replaced, e.g. HOME for a home whose .asoundrc records the sound.
StreamResult runInStreamMode(const std::filesystem::path& workDirectory, std::string_view keys,
                             const std::map<std::string, std::string>& environment = {},
                             std::chrono::seconds timeout = std::chrono::seconds(60));

}  // namespace zarnobel::e2e
