// RecipeFile over arbitrary bytes: every line until atEnd, with the line rules' invariants
// checked. Failures that end the program (an over-long line) are expected results.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/FatalError.h"
#include "recipes/RecipeFile.h"
#include "recipes/RecipeText.h"

namespace {

constexpr std::size_t longestLine = 32'766;  // as the file format states it

// One memory file for the whole run, opened afresh by name for each input.
int memoryFile() {
    static const int descriptor = memfd_create("recipe.lst", MFD_CLOEXEC);
    return descriptor;
}

void check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void checkLine(const std::string& line) {
    check(line.size() <= longestLine);
    for (std::size_t index = 0; index < line.size(); ++index) {
        const char byte = line[index];
        check(byte != '\0' && byte != '\x1A');
        // A carriage return stays in a line only right after a line feed.
        check(byte != '\r' || (index > 0 && line[index - 1] == '\n'));
    }
}

// The codes the screen acts on when they are printed (bell, tab, line ends, cursor moves).
bool actedOn(char code) {
    constexpr std::uint32_t codes = 1u << 7 | 1u << 9 | 1u << 10 | 1u << 11 | 1u << 12 | 1u << 13 |
                                    1u << 28 | 1u << 29 | 1u << 30 | 1u << 31;
    const auto value = static_cast<unsigned char>(code);
    return value < 32 && ((codes >> value) & 1u) != 0;
}

// A line's screen codes are never longer than its bytes, and decoding adds no code the screen
// would act on: only the line's own ASCII control bytes are there.
void checkScreenCodes(const std::string& line, const std::string& codes) {
    check(codes.size() <= line.size());
    std::size_t inLine = 0;
    std::size_t inCodes = 0;
    for (const char byte : line) {
        inLine += actedOn(byte) ? 1 : 0;
    }
    for (const char code : codes) {
        inCodes += actedOn(code) ? 1 : 0;
    }
    check(inLine == inCodes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int descriptor = memoryFile();
    check(descriptor >= 0 && ftruncate(descriptor, 0) == 0);
    check(pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size));
    const std::string name = "/proc/self/fd/" + std::to_string(descriptor);

    zarnobel::RecipeFile file;
    zarnobel::RecipeText text;
    std::size_t lines = 0;
    try {
        file.open(name);
        while (!file.atEnd()) {
            check(!file.atEnd());
            const std::string line = file.readLine();
            checkLine(line);
            checkScreenCodes(line, text.screenCodes(line));
            check(++lines <= size);
        }
    } catch (const zarnobel::FatalErrorRaised& error) {
        check(error.errorNumber == 5 && size > longestLine);
    }
    file.close();
    file.close();
    return 0;
}
