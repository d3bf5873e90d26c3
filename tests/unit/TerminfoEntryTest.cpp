// The terminal type's terminfo entry: looked for where unibilium looks, and read only where the
// first file found is a regular one. Anything else (a FIFO, a device, a folder) is not read.
#include "terminal/TerminfoEntry.h"
#include "terminal/TerminfoKeys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <unibilium.h>
}

#include "CaseName.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;

// The returned lookup keeps a reference to the map and hands out pointers into its strings, so the
// map must outlive it unchanged; both tests hold theirs in a named local. A name not in the map
// gives null, as getenv does for an unset variable.
VariableLookup lookupIn(const std::map<std::string, std::string>& variables) {
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    };
}

TEST(TerminfoEntry, CandidatesInUnibiliumsOrder) {
    const std::map<std::string, std::string> variables = {
        {"TERMINFO", "/t"}, {"HOME", "/h"}, {"TERMINFO_DIRS", "/a::/b"}};
    const std::vector<std::string> files = terminfoCandidates("xterm", lookupIn(variables));
    // TERMINFO comes first, then HOME's .terminfo, then the folders of TERMINFO_DIRS, where the
    // empty item in "/a::/b" adds nothing between /a and /b. Each folder gives two paths, by the
    // type's first letter and by that letter's code in hex: x is 78.
    const std::vector<std::string> first = {
        "/t/x/xterm", "/t/78/xterm", "/h/.terminfo/x/xterm", "/h/.terminfo/78/xterm",
        "/a/x/xterm", "/a/78/xterm", "/b/x/xterm",           "/b/78/xterm",
    };
    // Stops the test before begin() + 8 could run past the end; being strict, it also demands
    // candidates after these eight.
    ASSERT_GT(files.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 8), first);
    for (const char* invalid : {"", ".hidden", "../x", "a/b"}) {
        EXPECT_TRUE(terminfoCandidates(invalid, lookupIn(variables)).empty()) << invalid;
    }
}

// What stands at TERMINFO/x/xterm-like, in front of the system's own entry.
struct EntryCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool read;  // an entry is read
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in EntryCase's namespace.
void PrintTo(const EntryCase& test, std::ostream* out) {
    *out << test.name;
}

// A type only this test's folder has, and xterm's compiled entry to copy.
constexpr const char* testType = "zarnobel-test-term";

// Links are followed, so what they lead to decides. Opening a FIFO that has no writer blocks, and
// /dev/zero never ends. NoEntryInIt is a regular file whose bytes don't parse.
const EntryCase entryCases[] = {
    {"RegularFile", [](const fs::path& file) { fs::copy_file("/lib/terminfo/x/xterm", file); },
     true},
    {"LinkToARegularFile",
     [](const fs::path& file) { fs::create_symlink("/lib/terminfo/x/xterm", file); }, true},
    {"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false},
    {"LinkToTheTerminal", [](const fs::path& file) { fs::create_symlink("/dev/tty", file); },
     false},
    {"LinkToZero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, false},
    {"Folder", [](const fs::path& file) { fs::create_directory(file); }, false},
    {"NoEntryInIt", [](const fs::path& file) { std::ofstream(file) << "not an entry"; }, false},
    {"Missing", [](const fs::path&) {}, false},
};

class TerminfoEntryFile : public testing::TestWithParam<EntryCase> {};

TEST_P(TerminfoEntryFile, ReadOnlyFromARegularFile) {
    const EntryCase& test = GetParam();
    char pattern[] = "/tmp/terminfo-entry-XXXXXX";
    // mkdtemp replaces the X's in the array itself, so the folder's path is taken only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // The first letter of testType, hence the first place looked in under TERMINFO.
    fs::create_directories(folder / "z");
    test.make(folder / "z" / testType);
    const std::map<std::string, std::string> variables = {{"TERMINFO", folder.string()},
                                                          {"HOME", (folder / "home").string()}};
    const TerminfoEntry read = readTerminfoEntry(testType, lookupIn(variables));
    EXPECT_EQ(read.entry != nullptr, test.read);
    if (read.entry) {
        EXPECT_NE(unibi_get_str(read.entry.get(), unibi_cursor_address), nullptr);
    }
    EXPECT_EQ(read.terminalType, testType);
    // Where nothing was read this passes null, which must give no keys.
    EXPECT_EQ(!terminfoKeysOf(read.entry.get()).empty(), test.read)
        << "the keys come from the entry read, and only from it";
    // Removes links themselves, never the system files they point to.
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Terminal, TerminfoEntryFile, testing::ValuesIn(entryCases),
                         caseName<EntryCase>);

}  // namespace
}  // namespace zarnobel
