// Finds a file by a name whose letter case does not matter, on a file system where it does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarnobel {

// The entry of directory for name: name itself when an entry has exactly that name, otherwise
// the first, in byte order, of the entries equal to it ignoring ASCII letter case; nothing when
// there is none. A directory that cannot be listed has name when the name itself is there.
std::optional<std::string> findEntryIgnoringCase(const std::string& directory,
                                                 std::string_view name);

// The entry of directory to open for name, as findEntryIgnoringCase finds it, otherwise name
// itself (so that opening it reports the file as missing).
std::string findNameIgnoringCase(const std::string& directory, std::string_view name);

}  // namespace zarnobel
