// The terminal type's terminfo entry, read once as the program starts and before it takes the
// terminal over: looked for where unibilium looks, and read only from a regular file, so that an
// entry that is a FIFO or a device holds nothing up. The presenter's capabilities and the keys
// both come from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A terminfo entry as unibilium reads it.
struct unibi_term;

namespace zarnobel {

struct TerminfoEntry {
    struct Deleter {
        void operator()(unibi_term* terminfo) const;
    };
    // Nothing where the type has no entry, or where the first file found is no regular file or
    // no entry.
    std::unique_ptr<unibi_term, Deleter> entry;
    // The type (TERM) whose entry it is, or was looked for.
    std::string terminalType;
};

// The value of an environment variable, or nullptr where it is unset.
using VariableLookup = std::function<const char*(const char* name)>;

// The files the entry of the type may be in, in the order they are looked at: under TERMINFO,
// ~/.terminfo, each folder of TERMINFO_DIRS, then the system's folders; in each folder under the
// type's first letter, then under its code in hex. None for a type that names no entry ("", a
// path).
std::vector<std::string> terminfoCandidates(const std::string& terminalType,
                                            const VariableLookup& environment);

TerminfoEntry readTerminfoEntry(const std::string& terminalType, const VariableLookup& environment);

}  // namespace zarnobel
