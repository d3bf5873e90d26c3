// RecipeFile: the line rules over real files, at every alignment to the 79-byte blocks, the line
// length limit, the failures of open, and the letter-case lookup of the name.
#include "recipes/RecipeFile.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "CaseName.h"
#include "console/FatalError.h"
#include "recipes/FileNameLookup.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The format's limits, as the file format states them.
constexpr std::size_t blockSize = 79;
// A line of exactly this many characters is read, and one more makes the read fail with error 5,
// whether or not a line end follows.
constexpr std::size_t longestLine = 32'766;

// Each object owns a directory of its own, so tests can all use the name recipe.lst without
// meeting each other's files.
class TempDirectory {
  public:
    TempDirectory() {
        // mkdtemp writes the final name over the six X's in place, so the pattern has to be a
        // string that can be changed.
        std::string pattern = (fs::temp_directory_path() / "recipe-file-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDirectory() {
        // The overloads that take an error code report failure without throwing, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ignored;
        // The owner's rights come back first, since a directory without them could not be listed
        // or emptied.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    fs::path write(const std::string& name, const std::string& bytes) const {
        const fs::path file = path_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned. An existing file of that name is replaced.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return file;
    }

  private:
    fs::path path_;
};

// Every line until atEnd; atEnd is asked twice each time, since asking must not take a byte.
Lines readAll(const fs::path& file) {
    // The object is local, so when readLine throws on a line that is too long, unwinding destroys
    // it. ClosesOnEveryWayOut relies on this to find no descriptor left open.
    RecipeFile recipes;
    recipes.open(file.string());
    Lines lines;
    while (!recipes.atEnd() && !recipes.atEnd()) {
        lines.push_back(recipes.readLine());
    }
    return lines;
}

// Turns a fatal error into its number so that case tables can list it. 0 means the action finished
// without one, and exceptions of other types pass through to the test.
int failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalErrorRaised& error) {
        return error.errorNumber;
    }
    return 0;
}

// The iterator holds a descriptor on the listed directory while it counts, and that one is counted
// too. Only the difference between two counts means something.
int openDescriptors() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

struct LineCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the case's contents.
void PrintTo(const LineCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Two examples show the rules at work. In "a\n\r\r\nb" the CR right after the LF stays in the
// line, and the next CR ends it and takes the LF along, which gives "a\n\r" and "b". In "a\r\0\nb"
// the NUL parts the CR from the LF, so the LF begins the next line. Literals with a NUL need the s
// suffix to keep their full length, and some are split after \x1A because the escape would take in
// a following hex digit.
const LineCase lineCases[] = {
    {"empty file", "", {}},
    {"CR LF ends lines, none after the last", "ab\r\nc\r\n", {"ab", "c"}},
    {"last line without a line end", "ab\r\nc", {"ab", "c"}},
    {"lone CR ends a line", "a\rb\r", {"a", "b"}},
    {"CR after a line-ending CR", "a\r\r\nb", {"a", "", "b"}},
    {"two line ends give an empty line", "\r\n\r\n", {"", ""}},
    {"LF alone stays in the line", "a\nb\r\nc", {"a\nb", "c"}},
    {"LF-only file is one line", "a\nb\nc\n", {"a\nb\nc\n"}},
    {"lone CR ends an LF-only line", "a\nb\rc\n", {"a\nb", "c\n"}},
    {"CR after a run of LFs stays", "a\n\n\rb\r\nc", {"a\n\n\rb", "c"}},
    {"only the first CR after LFs stays", "a\n\r\r\nb", {"a\n\r", "b"}},
    {"LF after the line end starts a line", "a\r\n\nb\r\n", {"a", "\nb"}},
    {"LF run at end of file", "a\n\n", {"a\n\n"}},
    {"NUL is dropped", "x\0y\0\r\n\0\0\r\n"s, {"xy", ""}},
    {"NUL after LF run", "a\n\0b\r\n"s, {"a\nb"}},
    {"NUL between CR and LF", "a\r\0\nb"s, {"a", "\nb"}},
    {"Ctrl-Z ends the data",
     "a\r\nb\x1A"
     "c\r\nd",
     {"a", "b"}},
    {"Ctrl-Z first",
     "\x1A"
     "abc",
     {}},
    {"Ctrl-Z after a line end", "a\r\n\x1A", {"a"}},
    {"Ctrl-Z after CR", "a\r\x1A\n", {"a"}},
    {"Ctrl-Z after LF",
     "a\n\x1A"
     "b",
     {"a\n"}},
    {"page breaks and near misses", "~\r\n~~\r\n ~\r\n~ \r\n", {"~", "~~", " ~", "~ "}},
    {"controls and high bytes stay", "\t\x01\x1B[2J\x7F\xFF\r\n", {"\t\x01\x1B[2J\x7F\xFF"}},
};

class LineRules : public testing::TestWithParam<LineCase> {};

// For example, with a shift of 77 the CR is byte 78 and the LF byte 79, so the case itself starts
// with the first byte of the second block.
TEST_P(LineRules, GiveTheSameLinesAtEveryBlockAlignment) {
    const LineCase& lineCase = GetParam();
    const TempDirectory directory;
    // A first line of each length from 0 to two blocks moves the case across every boundary.
    for (std::size_t shift = 0; shift <= 2 * blockSize; ++shift) {
        const std::string first(shift, 'p');
        Lines expected{first};
        expected.insert(expected.end(), lineCase.lines.begin(), lineCase.lines.end());
        const fs::path file = directory.write("recipe.lst", first + "\r\n" + lineCase.bytes);
        // The assertion leaves the test at the first wrong shift, which keeps one broken rule from
        // being reported up to 159 times.
        ASSERT_EQ(readAll(file), expected) << "first line of " << shift << " bytes";
    }
    // Only here does the case start at the file's first byte, so this is where a truly empty file
    // and a leading Ctrl-Z are covered.
    EXPECT_EQ(readAll(directory.write("recipe.lst", lineCase.bytes)), lineCase.lines);
}

INSTANTIATE_TEST_SUITE_P(RecipeFile, LineRules, testing::ValuesIn(lineCases), caseName<LineCase>);

TEST(RecipeFile, CrAndLfSplitByTheFirstBlockEnd) {
    const TempDirectory directory;
    const std::string first(blockSize - 1, 'x');  // its CR is byte 79, the LF byte 80
    EXPECT_EQ(readAll(directory.write("recipe.lst", first + "\r\ny")), (Lines{first, "y"}));
}

// Lines across the read-ahead's chunks: one CR LF is split by the first chunk's end.
TEST(RecipeFile, FilesOfManyChunksReadWhole) {
    // With their line ends the first two lines take 60,004 bytes, and 5,531 more make 65,535. The
    // third line's CR is therefore byte 65,536 and its LF the first byte after it.
    Lines lines{std::string(30'000, 'a'), std::string(30'000, 'b'), std::string(5'531, 'c')};
    // 37 and 301 share no factor, so the lengths run through all values from 0 to 300 before one
    // repeats. The letter changes from line to line, which makes a lost or doubled line show up.
    for (std::size_t length = 0; lines.size() < 3'000; length = (length + 37) % 301) {
        lines.push_back(std::string(length, static_cast<char>('d' + lines.size() % 20)));
    }
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    // Ties the lengths above to the real chunk size: if the capacity changes, the test stops here
    // instead of passing without a split CR LF.
    ASSERT_EQ(bytes.substr(ReadAhead::defaultCapacity - 1, 2), "\r\n");
    const TempDirectory directory;
    EXPECT_EQ(readAll(directory.write("recipe.lst", bytes)), lines);
}

struct LengthCase {
    std::string bytes;
    int failure;
};

TEST(RecipeFile, LinesUpTo32766CharactersAreRead) {
    const std::string longest(longestLine, 'a');
    // NULs are dropped before the count, so two of them after the longest line do no harm. With
    // "\n\r" the LF brings 32,765 characters to 32,766, and the CR, which stays because it follows
    // an LF, is one too many.
    const LengthCase cases[] = {
        {longest + "\r\nb", 0},
        {longest + "\0\0\r\n"s, 0},
        {longest + "a", 5},
        {longest + "a\r\n", 5},
        {longest.substr(1) + "\n\n", 5},  // line feeds inside a
                                          // line count
        {longest.substr(1) + "\n\r", 5},
        {std::string(100'000, 'a'), 5},
    };
    const TempDirectory directory;
    for (const LengthCase& lengthCase : cases) {
        const fs::path file = directory.write("recipe.lst", lengthCase.bytes);
        EXPECT_EQ(failureOf([&] { readAll(file); }), lengthCase.failure)
            << lengthCase.bytes.size() << " bytes";
    }
    // The loop above checks error numbers only; this shows that the longest line comes back whole
    // and the next one is still found.
    const Lines lines = readAll(directory.write("recipe.lst", longest + "\r\nb"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), longestLine);
}

TEST(RecipeFile, ClosesOnEveryWayOut) {
    const TempDirectory directory;
    const fs::path tooLong = directory.write("long.lst", std::string(40'000, 'a'));
    const fs::path good = directory.write("recipe.lst", "a\r\nb\r\n");
    // The baseline is taken while no RecipeFile is open.
    const int before = openDescriptors();
    EXPECT_EQ(failureOf([&] { readAll(tooLong); }), 5);
    EXPECT_EQ(openDescriptors(), before);

    RecipeFile recipes;
    recipes.open(good.string());
    recipes.open(good.string());  // a second open replaces the first
    EXPECT_EQ(openDescriptors(), before + 1);
    EXPECT_EQ(recipes.readLine(), "a");
    recipes.close();
    recipes.close();
    EXPECT_EQ(openDescriptors(), before);
    // A closed file counts as being at its end, although "b" was never read, so a loop on atEnd
    // stops.
    EXPECT_TRUE(recipes.atEnd());
}

// No room for the read-ahead is no room for the file's buffer; the file is not left open.
TEST(RecipeFile, NoRoomForTheBufferIsOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer ends the program instead of failing the allocation";
#endif
    const TempDirectory directory;
    const fs::path file = directory.write("recipe.lst", "a\r\n");
    const int before = openDescriptors();
    // The capacity is about 4.6 * 10^18 on a 64-bit system, far more than can be allocated. The
    // constructor runs outside failureOf, so the failure has to come from open.
    RecipeFile recipes(std::numeric_limits<std::ptrdiff_t>::max() / 2);
    EXPECT_EQ(failureOf([&] { recipes.open(file.string()); }), 7);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_FALSE(recipes.isOpen());
}

TEST(RecipeFile, ReopeningStartsAtTheFirstByte) {
    const TempDirectory directory;
    const fs::path file = directory.write("recipe.lst", "one\r\ntwo\r\n");
    RecipeFile recipes;
    recipes.open(file.string());
    EXPECT_EQ(recipes.readLine(), "one");
    // The file is still open with "two" unread, so whatever was read ahead must be dropped for
    // "one" to come back.
    recipes.open(file.string());
    EXPECT_EQ(recipes.readLine(), "one");
}

// Without a writer, a plain blocking open for reading would wait for ever, and the test would hang
// rather than fail. A read with no writer gives end of file at once, hence no lines.
TEST(RecipeFile, FifoWithoutWriterReadsAsEmpty) {
    const TempDirectory directory;
    const fs::path fifo = directory.path() / "recipe.lst";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readAll(fifo), Lines{});
}

// prepare sets up a fresh directory and returns the path to open; failure is the error number
// expected from open.
struct OpenFailureCase {
    const char* name;
    std::function<fs::path(const TempDirectory&)> prepare;
    int failure;
};

TEST(RecipeFile, OpenFailuresMapToErrorNumbers) {
    // 53 stands for a name that leads to no file, 75 for something that is there but cannot be
    // opened as a recipe file, and 76 for a path that goes through a plain file as if it were a
    // directory.
    const OpenFailureCase cases[] = {
        {"missing", [](const auto& dir) { return dir.path() / "recipe.lst"; }, 53},
        {"dangling link",
         [](const auto& dir) {
             fs::create_symlink("nowhere.lst", dir.path() / "recipe.lst");
             return dir.path() / "recipe.lst";
         },
         53},
        {"link loop",
         [](const auto& dir) {
             // The link names itself, so following it never reaches a file.
             fs::create_symlink("recipe.lst", dir.path() / "recipe.lst");
             return dir.path() / "recipe.lst";
         },
         53},
        {"directory",
         [](const auto& dir) {
             fs::create_directory(dir.path() / "recipe.lst");
             return dir.path() / "recipe.lst";
         },
         75},
        {"file used as directory",
         [](const auto& dir) { return dir.write("plain", "x") / "recipe.lst"; }, 76},
        {"character device", [](const auto&) { return fs::path("/dev/zero"); }, 75},
        {"link to a character device",
         [](const auto& dir) {
             fs::create_symlink("/dev/null", dir.path() / "recipe.lst");
             return dir.path() / "recipe.lst";
         },
         75},
    };
    for (const OpenFailureCase& openCase : cases) {
        // A new directory for each case lets them all create an entry called recipe.lst.
        const TempDirectory directory;
        const fs::path file = openCase.prepare(directory);
        RecipeFile recipes;
        EXPECT_EQ(failureOf([&] { recipes.open(file.string()); }), openCase.failure)
            << openCase.name;
        EXPECT_FALSE(recipes.isOpen()) << openCase.name;
    }
}

// Takes from this thread, while it lives, the capabilities that let root read any file, so that
// file modes hold for the test as they do for a user.
class FileModesObeyed {
  public:
    FileModesObeyed() {
        if (::syscall(SYS_capget, &header_, saved_.data()) != 0) {
            return;
        }
        auto lowered = saved_;
        // Both capability numbers are below 32, so their bits are in the first of the two 32-bit
        // sets. Only the effective set is lowered; the permitted set keeps them, which is what
        // allows the destructor to raise them again.
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        lowered_ = ::syscall(SYS_capset, &header_, lowered.data()) == 0;
    }
    ~FileModesObeyed() {
        if (lowered_) {
            ::syscall(SYS_capset, &header_, saved_.data());
        }
    }
    // The destructor of a copy would give the capabilities back while the original still counts on
    // their absence.
    FileModesObeyed(const FileModesObeyed&) = delete;
    FileModesObeyed& operator=(const FileModesObeyed&) = delete;

    // A user other than root is taken to be bound by file modes even if the capabilities could not
    // be lowered.
    bool hold() const { return lowered_ || geteuid() != 0; }

  private:
    // Process id 0 means the calling thread.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> saved_{};
    bool lowered_ = false;
};

TEST(RecipeFile, UnreadableFileIsAnAccessError) {
    const FileModesObeyed obeyed;
    if (!obeyed.hold()) {
        GTEST_SKIP() << "root's capabilities could not be lowered";
    }
    const TempDirectory directory;
    const fs::path file = directory.write("recipe.lst", "a\r\n");
    // The mode is taken away after writing. The directory can still be emptied later, because
    // removing a file needs rights on its directory and not on the file.
    fs::permissions(file, fs::perms::none);
    RecipeFile recipes;
    EXPECT_EQ(failureOf([&] { recipes.open(file.string()); }), 75);
}

struct LookupCase {
    Lines entries;
    std::string found;
};

TEST(FileNameLookup, FindsTheNameInAnyLetterCase) {
    // An exact match wins, then the first match in byte order: "RECIPE.lst" comes before
    // "Recipe.Lst" because 'E' sorts before 'e'. The order in which the directory lists its
    // entries must not matter. With no match the name comes back as asked.
    const LookupCase cases[] = {
        {{}, "recipe.lst"},
        {{"recipe.lst.bak", "xrecipe.lst", "recipe.ls"}, "recipe.lst"},
        {{"RECIPE.LST"}, "RECIPE.LST"},
        {{"RECIPE.LST", "recipe.lst", "Recipe.lst"}, "recipe.lst"},
        {{"recipe.LST", "Recipe.Lst", "RECIPE.lst"}, "RECIPE.lst"},
    };
    for (const LookupCase& lookup : cases) {
        const TempDirectory directory;
        for (const std::string& entry : lookup.entries) {
            directory.write(entry, "x");
        }
        EXPECT_EQ(findNameIgnoringCase(directory.path().string(), "recipe.lst"), lookup.found)
            << testing::PrintToString(lookup.entries);
    }
}

// The directory is chosen although a readable RECIPE.LST lies beside it, and opening a directory
// then fails with 75.
TEST(FileNameLookup, ExactNameWinsEvenAsADirectory) {
    const TempDirectory directory;
    directory.write("RECIPE.LST", "x");
    fs::create_directory(directory.path() / "recipe.lst");
    EXPECT_EQ(findNameIgnoringCase(directory.path().string(), "recipe.lst"), "recipe.lst");
}

}  // namespace
}  // namespace zarnobel
