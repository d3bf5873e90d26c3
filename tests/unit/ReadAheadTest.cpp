// ReadAhead: blocks of any size out of chunks of any size give back the file's bytes in order,
// never more than asked for, then the end; a failing read is reported as ::read reports it.
#include "recipes/ReadAhead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zarnobel {
namespace {

namespace fs = std::filesystem;

// Checks the reader against real files on disk, since it is attached to a raw descriptor.
// ScratchFile owns a temporary file and an open read-only descriptor for as long as a test needs
// them. One test drains the same file through many pairs of chunk and block size, one switches
// files midway, and one reads from a directory to provoke an error.
struct ChunkCase {
    std::size_t capacity;
    std::size_t block;
};

class ScratchFile {
  public:
    explicit ScratchFile(const std::string& bytes) {
        std::string pattern = (fs::temp_directory_path() / "read-ahead-XXXXXX").string();
        // mkstemp replaces the X's in place, so the real name can be taken from pattern only after
        // this call.
        const int descriptor = mkstemp(pattern.data());
        path_ = pattern;
        ::close(descriptor);
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are in the file before it is opened for reading.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~ScratchFile() {
        ::close(descriptor_);
        fs::remove(path_);
    }
    int descriptor() const { return descriptor_; }

  private:
    fs::path path_;
    int descriptor_ = -1;
};

std::string patternBytes(std::size_t size) {
    std::string bytes;
    for (std::size_t index = 0; index < size; ++index) {
        // Values repeat every 251 bytes, a prime, so chunks of 79, 80 or 4096 bytes that are
        // swapped or repeated do not look alike.
        bytes.push_back(static_cast<char>(index * 7 % 251));
    }
    return bytes;
}

TEST(ReadAhead, HandsOutTheFileInOrderInBlocksNoLargerThanAsked) {
    // The pairs cover chunks smaller than, equal to and larger than the block; 64 * 1024 exceeds
    // the whole file.
    const ChunkCase cases[] = {{1, 1},    {1, 79},    {79, 79},     {80, 79},       {100, 79},
                               {158, 79}, {4096, 79}, {4096, 5000}, {64 * 1024, 79}};
    const std::string bytes = patternBytes(10'007);
    const ScratchFile file(bytes);
    for (const ChunkCase& chunkCase : cases) {
        // All cases share one descriptor, and the case before leaves its offset at the end.
        ASSERT_EQ(::lseek(file.descriptor(), 0, SEEK_SET), 0);
        ReadAhead reader(chunkCase.capacity);
        reader.attach(file.descriptor());
        std::string got;
        std::vector<unsigned char> block(chunkCase.block);
        for (ssize_t count = reader.read(block); count != 0; count = reader.read(block)) {
            ASSERT_GT(count, 0);
            ASSERT_LE(static_cast<std::size_t>(count), chunkCase.block);
            got.append(reinterpret_cast<const char*>(block.data()),
                       static_cast<std::size_t>(count));
        }
        EXPECT_EQ(got, bytes) << "chunks of " << chunkCase.capacity << ", blocks of "
                              << chunkCase.block;
        EXPECT_EQ(reader.read(block), 0) << "the end stays the end";
    }
}

TEST(ReadAhead, AttachingDropsWhatWasHeld) {
    const ScratchFile first("first file");
    const ScratchFile second("second");
    ReadAhead reader(64);
    std::vector<unsigned char> block(5);
    reader.attach(first.descriptor());
    // This leaves " file" unread, which the next read would return if attach kept held bytes.
    ASSERT_EQ(reader.read(block), 5);
    reader.attach(second.descriptor());
    ASSERT_EQ(reader.read(block), 5);
    EXPECT_EQ(std::string(block.begin(), block.end()), "secon");
}

TEST(ReadAhead, ReportsAFailingReadWithItsCause) {
    const int directory = ::open(fs::temp_directory_path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    ReadAhead reader;
    reader.attach(directory);
    std::vector<unsigned char> block(79);
    // Cleared so that an older error cannot pass for this one.
    errno = 0;
    EXPECT_EQ(reader.read(block), -1);
    EXPECT_EQ(errno, EISDIR);
    ::close(directory);
}

}  // namespace
}  // namespace zarnobel
