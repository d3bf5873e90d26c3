// What the test harnesses need to start the program or a tool as a child process and wait for
// its end: an environment with some variables changed, argv/envp arrays, and a bounded wait.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarnobel::e2e {

// The test's own environment ("NAME=value" entries) with the given variables set or replaced.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides);

// The strings as the null-terminated pointer array that exec and posix_spawn take; valid while
// the strings are.
std::vector<char*> pointersTo(std::vector<std::string>& strings);

// Whether `holds` comes true before the deadline, asked every few milliseconds: a wait for a
// state a test can see (a process state, a file's contents) where nothing signals it.
bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds timeout);

// Whether the process has the file open, as its /proc entry shows.
bool holdsOpen(pid_t process, const std::filesystem::path& file);

// The child's exit status, or 128 + the signal that ended it; nothing when it is still running at
// the deadline (it is left running).
std::optional<int> reapWithin(pid_t child, std::chrono::milliseconds timeout);

}  // namespace zarnobel::e2e
