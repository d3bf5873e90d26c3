// The terminal display's two key inputs at the keyboard's limit: the terminal's keys beyond the
// room are read and dropped as they come, a key stream's are held back and none is lost.
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/ProgramEnd.h"
#include "terminal/StreamKeyInput.h"
#include "terminal/TerminalKeyInput.h"

namespace zarnobel {
namespace {

// A pipe whose reading end stands in for standard input.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe(ends.data()), 0); }
    ~Pipe() {
        closeWriter();
        ::close(ends[0]);
    }
    void write(const std::string& bytes) const {
        EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void closeWriter() {
        if (ends[1] >= 0) {
            ::close(ends[1]);
            ends[1] = -1;
        }
    }
    std::array<int, 2> ends{-1, -1};
};

std::string textsOf(const DisplayEvents& events) {
    std::string texts;
    for (const std::string& text : events.keys) {
        texts += text;
    }
    return texts;
}

TEST(TerminalKeyInput, KeysBeyondTheRoomAreReadAndDropped) {
    Pipe input;
    input.write(std::string(4000, 'q') + "6");
    TerminalKeyInput keys(input.ends[0], nullptr, "xterm");
    DisplayEvents first;
    keys.take(first, 15);
    EXPECT_EQ(textsOf(first), std::string(15, 'q'));
    EXPECT_TRUE(first.keyPressed);
    DisplayEvents second;
    keys.take(second, 15);
    EXPECT_EQ(textsOf(second), "") << "the rest of the paste was read with the first";
    input.write("7");
    DisplayEvents third;
    keys.take(third, 15);
    EXPECT_EQ(textsOf(third), "7");
}

TEST(StreamKeyInput, KeysBeyondTheRoomWaitAndNoneIsLost) {
    Pipe input;
    std::string sent;
    for (int key = 0; key < 5000; ++key) {
        sent += static_cast<char>('a' + key % 26);
    }
    input.write(sent);
    input.closeWriter();
    StreamKeyInput keys(input.ends[0]);
    std::string taken;
    for (int look = 0; look < 1000; ++look) {
        DisplayEvents events;
        keys.take(events, 15);
        EXPECT_LE(events.keys.size(), 15u);
        taken += textsOf(events);
        if (events.inputEnd) {
            EXPECT_THROW(std::rethrow_exception(events.inputEnd), ProgramEnd);
            break;
        }
    }
    EXPECT_EQ(taken, sent);
}

}  // namespace
}  // namespace zarnobel
