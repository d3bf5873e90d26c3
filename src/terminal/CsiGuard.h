// Keeps from libtermkey the input it cannot take. Some CSI sequences make libtermkey 0.22 read
// outside its tables, or hand over a key of garbage: one with an intermediate byte (0x20 to
// 0x2F), such as ESC [ & F; one with a private marker ("<", "=", ">", "?"), such as ESC [ ? S;
// and one with a number too long for it, such as ESC [ followed by nineteen 9s and "u", even
// with other bytes strewn among the digits. No terminal sends any of these for a key; a paste, a
// stray reply or a mouse report can. A key's sequence holds only numbers of a few digits, their
// separators ";" and ":", and its final byte (0x40 to 0x7E); with the finals "u" and "~" it starts
// with a number, which libtermkey reads even where there is none. Any other sequence is ended at
// its first other byte with the final byte "z", which libtermkey reads as an unknown sequence (a
// key that gives no text), and its remaining bytes, up to and including its own final byte, are
// dropped.
#pragma once

#include <string>
#include <string_view>

namespace zarnobel {

class CsiGuard {
  public:
    // The bytes to hand to libtermkey for the next bytes that arrived; sequences may be split
    // between calls.
    std::string filter(std::string_view bytes);
    // After libtermkey gave up waiting for the rest of a sequence: what follows starts afresh.
    void reset();

  private:
    enum class State { ground, escape, sequence, dropping };

    void takeInGround(unsigned char byte, std::string& out);
    void enterSequence();
    void takeInSequence(unsigned char byte, std::string& out);

    State state_ = State::ground;
    int utf8Continuations_ = 0;  // bytes still to come of a UTF-8 character
    int bytesInSequence_ = 0;
    int digitsInARow_ = 0;  // of the sequence's current number
    bool startsWithNumber_ = false;
};

}  // namespace zarnobel
