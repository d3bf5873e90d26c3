/*
 * Finds a terminal type's terminfo file and reads it into a unibilium entry. terminfoCandidates
 * lists the possible paths in order of preference, and readTerminfoEntry walks them until one
 * exists. That one is read if it is a regular file, and the search ends there whether or not
 * reading succeeds. The result carries the terminal type in each case, with a null entry where
 * none was read.
 */
#include "terminal/TerminfoEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace zarnobel {
namespace {

// Far more than any entry takes (xterm's is about 4 kB).
constexpr std::size_t maxEntryBytes = std::size_t{1} << 20;

// Splits at colons and leaves out empty parts: "/a::/b" gives "/a" and "/b", an empty list gives
// none.
std::vector<std::string> foldersOf(std::string_view list) {
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start) {
            folders.emplace_back(list.substr(start, end - start));
        }
        // After the last part this lands one past the list's size, which ends the loop.
        start = end + 1;
    }
    return folders;
}

// Entries are filed under their first letter or, on some systems, its hex code: "xterm" gives
// x/xterm and 78/xterm. The type must not be empty.
void addFolder(std::vector<std::string>& files, const std::string& folder,
               const std::string& terminalType) {
    std::array<char, 3> hex{};
    // Without the cast a negative char would print as more than two digits and be cut off by the
    // buffer.
    std::snprintf(hex.data(), hex.size(), "%02x", static_cast<unsigned char>(terminalType[0]));
    files.push_back(folder + "/" + terminalType[0] + "/" + terminalType);
    files.push_back(folder + "/" + hex.data() + "/" + terminalType);
}

enum class Found { nothing, notRegular, regular };

// Follows symbolic links, so a link to a regular file counts as regular. A failure of any kind, a
// forbidden folder too, counts as nothing there.
Found look(const std::string& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return Found::nothing;
    }
    return S_ISREG(status.st_mode) ? Found::regular : Found::notRegular;
}

// The entry from a regular file; nothing where the file is not one by the time it is opened, is
// too long or holds no entry.
unibi_term* readEntryFile(const std::string& file) {
    // The file may have been replaced since look saw it: O_NONBLOCK keeps the open from waiting on
    // a pipe without a writer, and O_NOCTTY keeps a terminal device from becoming the controlling
    // terminal.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    std::string bytes;
    // Asks the opened descriptor, not the path, so the answer holds for what is read; the size is
    // checked before memory is taken for it.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) <= maxEntryBytes) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        const ssize_t got = ::read(fd, bytes.data(), bytes.size());
        // Cut to what arrived; a failed read leaves it empty and so yields no entry.
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
    return bytes.empty() ? nullptr : unibi_from_mem(bytes.data(), bytes.size());
}

}  // namespace

void TerminfoEntry::Deleter::operator()(unibi_term* terminfo) const {
    unibi_destroy(terminfo);
}

std::vector<std::string> terminfoCandidates(const std::string& terminalType,
                                            const VariableLookup& environment) {
    // A slash or a leading dot, as in "../x", could lead out of the folder searched; the test for
    // empty protects the use of the first character in addFolder.
    if (terminalType.empty() || terminalType[0] == '.' ||
        terminalType.find('/') != std::string::npos) {
        return {};
    }
    std::vector<std::string> files;
    if (const char* folder = environment("TERMINFO"); folder != nullptr) {
        addFolder(files, folder, terminalType);
    }
    if (const char* home = environment("HOME"); home != nullptr) {
        addFolder(files, std::string(home) + "/.terminfo", terminalType);
    }
    if (const char* list = environment("TERMINFO_DIRS"); list != nullptr) {
        for (const std::string& folder : foldersOf(list)) {
            addFolder(files, folder, terminalType);
        }
    }
    // The library's built-in folders come last, so that whatever the environment names wins over
    // them.
    for (const std::string& folder : foldersOf(unibi_terminfo_dirs)) {
        addFolder(files, folder, terminalType);
    }
    return files;
}

// The first file that is there decides: read where it is a regular file, else nothing is read.
TerminfoEntry readTerminfoEntry(const std::string& terminalType,
                                const VariableLookup& environment) {
    for (const std::string& file : terminfoCandidates(terminalType, environment)) {
        switch (look(file)) {
            case Found::nothing:
                continue;
            case Found::notRegular:
                // A folder or device under the name ends the search; later candidates are not
                // tried.
                return {.entry = nullptr, .terminalType = terminalType};
            case Found::regular:
                return {.entry = {readEntryFile(file), {}}, .terminalType = terminalType};
        }
    }
    return {.entry = nullptr, .terminalType = terminalType};
}

}  // namespace zarnobel
