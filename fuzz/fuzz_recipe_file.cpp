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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int descriptor = memoryFile();
    check(descriptor >= 0 && ftruncate(descriptor, 0) == 0);
    check(pwrite(descriptor, data, size, 0) == static_cast<ssize_t>(size));
    const std::string name = "/proc/self/fd/" + std::to_string(descriptor);

    zarnobel::RecipeFile file;
    std::size_t lines = 0;
    try {
        file.open(name);
        while (!file.atEnd()) {
            check(!file.atEnd());
            checkLine(file.readLine());
            check(++lines <= size);
        }
    } catch (const zarnobel::FatalErrorRaised& error) {
        check(error.errorNumber == 5 && size > longestLine);
    }
    file.close();
    file.close();
    return 0;
}
