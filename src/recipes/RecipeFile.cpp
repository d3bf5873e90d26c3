#include "recipes/RecipeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <string>

#include "console/FatalError.h"
#include "recipes/FileFailures.h"

namespace zarnobel {
namespace {

constexpr unsigned char nul = 0;
constexpr unsigned char lineFeed = 10;
constexpr unsigned char carriageReturn = 13;
constexpr unsigned char endOfData = 26;  // Ctrl-Z

bool hasOwnRule(unsigned char byte) {
    constexpr std::uint32_t rules =
        1u << nul | 1u << lineFeed | 1u << carriageReturn | 1u << endOfData;
    return byte <= endOfData && ((rules >> byte) & 1u) != 0;
}

[[noreturn]] void closeAndFail(int descriptor, ErrorNumber errorNumber) {
    ::close(descriptor);
    fatalError(errorNumber);
}

// A device would never end (/dev/zero), read the keys typed at the terminal (/dev/tty), or do
// something by being opened at all, so it is refused as an access, and never opened.
bool isReadableKind(mode_t mode) {
    return S_ISREG(mode) || S_ISFIFO(mode);
}

ErrorNumber refusedNumber(mode_t mode) {
    return openFailureNumber(S_ISDIR(mode) ? EISDIR : EACCES);
}

int openRetried(const char* path, int flags) {
    int descriptor = -1;
    do {
        descriptor = ::open(path, flags);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// O_NONBLOCK only for the open itself: a FIFO without a writer must not hang it, and a file
// under another program's lease reports the conflict instead of waiting for it.
constexpr int readingFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The browser's in-memory file system lists /proc/self/fd but opens nothing through it (it
// refuses as an access); it holds no devices either, so there the name is opened again.
#ifdef __EMSCRIPTEN__
constexpr bool opensThroughProc = false;
#else
constexpr bool opensThroughProc = true;
#endif

// Opens for reading the very file that located refers to, through /proc; where /proc is not
// there, by its name again, which must still be that file.
int reopenForReading(int located, const std::string& name, const struct stat& found) {
    if constexpr (opensThroughProc) {
        const std::string path = "/proc/self/fd/" + std::to_string(located);
        const int descriptor = openRetried(path.c_str(), readingFlags);
        if (descriptor >= 0 || errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) {
            return descriptor;
        }
    }
    const int descriptor = openRetried(name.c_str(), readingFlags);
    struct stat opened {};
    if (descriptor >= 0 && (::fstat(descriptor, &opened) != 0 || opened.st_dev != found.st_dev ||
                            opened.st_ino != found.st_ino)) {
        ::close(descriptor);
        errno = EACCES;  // replaced since it was looked at
        return -1;
    }
    return descriptor;
}

// The name is looked up once, into a descriptor that opens nothing (O_PATH); the kind of file
// is checked on that descriptor, and only a regular file or a FIFO is then opened for reading,
// through it. A link swapped to a device meanwhile therefore never gets the device opened (only
// without /proc is the name looked up a second time).
int openForReading(const std::string& name) {
    const int located = openRetried(name.c_str(), O_PATH | O_CLOEXEC);
    if (located < 0) {
        fatalError(openFailureNumber(errno));
    }
    struct stat found {};
    if (::fstat(located, &found) != 0) {
        closeAndFail(located, openFailureNumber(errno));
    }
    if (!isReadableKind(found.st_mode)) {
        closeAndFail(located, refusedNumber(found.st_mode));
    }
    const int descriptor = reopenForReading(located, name, found);
    const int openErrno = errno;
    ::close(located);
    if (descriptor < 0) {
        fatalError(openFailureNumber(openErrno));
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        closeAndFail(descriptor, openFailureNumber(errno));
    }
    return descriptor;
}

}  // namespace

void RecipeFile::open(const std::string& name) {
    close();
    const int descriptor = openForReading(name);
    try {
        file_.attach(descriptor);
    } catch (const std::bad_alloc&) {
        closeAndFail(descriptor, ErrorNumber::outOfMemory);  // no room for the buffer
    }
    descriptor_ = descriptor;
    count_ = 0;
    position_ = 0;
    more_ = true;
}

void RecipeFile::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    more_ = false;
}

bool RecipeFile::fillBuffer() {
    const ssize_t got = file_.read(buffer_);
    if (got < 0) {
        fatalError(readFailureNumber(errno));
    }
    count_ = static_cast<std::size_t>(got);
    position_ = 0;
    return got > 0;
}

std::optional<unsigned char> RecipeFile::takeByte() {
    if (!more_) {
        return std::nullopt;
    }
    if (position_ == count_ && !fillBuffer()) {
        more_ = false;
        return std::nullopt;
    }
    const unsigned char byte = buffer_[position_++];
    if (byte == endOfData) {
        putBack();
        more_ = false;
        return std::nullopt;
    }
    return byte;
}

bool RecipeFile::atEnd() {
    if (!takeByte()) {
        return true;
    }
    putBack();
    return false;
}

std::string RecipeFile::readLine() {
    std::string line;
    std::optional<unsigned char> byte = nextByte(line);
    while (byte) {
        switch (*byte) {
            case carriageReturn:
                if (const auto next = takeByte(); next && *next != lineFeed) {
                    putBack();
                }
                return line;
            case lineFeed:
                byte = appendLineFeedRun(line);
                continue;
            case nul:
                break;
            default:
                append(line, *byte);
        }
        byte = nextByte(line);
    }
    return line;
}

// The bytes up to the next one with a rule of its own would each be taken and appended: they go
// into the line in one step, as far as the buffer holds them.
std::optional<unsigned char> RecipeFile::nextByte(std::string& line) {
    if (more_ && position_ < count_) {
        std::size_t end = position_;
        while (end < count_ && !hasOwnRule(buffer_[end])) {
            ++end;
        }
        append(line, std::string_view(reinterpret_cast<const char*>(&buffer_[position_]),
                                      end - position_));
        position_ = end;
    }
    return takeByte();
}

// A line feed that does not end a line stays in it with the line feeds after it and a carriage
// return directly after them. Gives the first byte not taken in, if any.
std::optional<unsigned char> RecipeFile::appendLineFeedRun(std::string& line) {
    append(line, lineFeed);
    std::optional<unsigned char> byte = takeByte();
    while (byte == lineFeed) {
        append(line, lineFeed);
        byte = takeByte();
    }
    if (byte == carriageReturn) {
        append(line, carriageReturn);
        byte = takeByte();
    }
    return byte;
}

void RecipeFile::append(std::string& line, unsigned char byte) {
    const auto character = static_cast<char>(byte);
    append(line, std::string_view(&character, 1));
}

void RecipeFile::append(std::string& line, std::string_view bytes) {
    if (bytes.size() > longestLine - line.size()) {
        fatalError(ErrorNumber::illegalFunctionCall);
    }
    try {
        line.append(bytes);
    } catch (const std::bad_alloc&) {
        fatalError(ErrorNumber::outOfStringSpace);
    }
}

}  // namespace zarnobel
