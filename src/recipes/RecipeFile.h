// Reads the recipe list as a sequence of lines, in blocks of 79 bytes, one line at a time. The
// blocks come out of a larger read-ahead, so that a large file takes few system calls.
// Only a regular file or a FIFO is read. A failure to open or read the file ends the program
// through fatalError.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "recipes/ReadAhead.h"

namespace zarnobel {

class RecipeFile {
  public:
    static constexpr std::size_t blockSize = 79;
    static constexpr std::size_t longestLine = 32'766;

    explicit RecipeFile(std::size_t readAheadBytes = ReadAhead::defaultCapacity)
        : file_(readAheadBytes) {}
    ~RecipeFile() { close(); }
    RecipeFile(const RecipeFile&) = delete;
    RecipeFile& operator=(const RecipeFile&) = delete;

    // Opens name for reading with an empty buffer; a file already open is closed first.
    void open(const std::string& name);
    // True when no line is left. May read ahead, but never takes a byte.
    bool atEnd();
    // The next line without its line end; only after atEnd returned false.
    std::string readLine();
    // Closing a file that is not open does nothing.
    void close();

    [[nodiscard]] bool isOpen() const { return descriptor_ >= 0; }
    // Called after every large read from the file: a huge file can show the lines so far.
    void setAfterEachChunk(std::function<void()> afterChunk) {
        file_.setAfterEachChunk(std::move(afterChunk));
    }
    // Called with the descriptor before every large read from the file; it may throw to leave.
    void setBeforeEachRead(std::function<void(int)> beforeRead) {
        file_.setBeforeEachRead(std::move(beforeRead));
    }

  private:
    std::optional<unsigned char> takeByte();
    void putBack() { --position_; }
    bool fillBuffer();
    std::optional<unsigned char> nextByte(std::string& line);
    std::optional<unsigned char> appendLineFeedRun(std::string& line);
    static void append(std::string& line, unsigned char byte);
    static void append(std::string& line, std::string_view bytes);

    int descriptor_ = -1;
    ReadAhead file_;
    std::array<unsigned char, blockSize> buffer_{};
    std::size_t count_ = 0;
    std::size_t position_ = 0;
    bool more_ = false;
};

}  // namespace zarnobel
