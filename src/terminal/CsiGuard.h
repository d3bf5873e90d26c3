// Keeps from the key parser the sequences that no key sends, and holds the bytes of a key's
// sequence together until its end. A key's CSI sequence holds only numbers of a few digits, their
// separators ";" and ":", and its final byte (0x40 to 0x7E); with the finals "u" and "~" it starts
// with a number. Any other sequence (one with an intermediate byte, 0x20 to 0x2F, such as
// ESC [ & F; one with a private marker, "<", "=", ">" or "?", such as ESC [ ? S; one with a number
// too long, such as ESC [ followed by nineteen 9s and "u", even with other bytes strewn among the
// digits) comes from a paste, a stray reply or a mouse report: it is ended at its first other
// byte with the final byte "z", which names no key, and its remaining bytes, up to and including
// its own final byte, are dropped; an "ESC [" or "ESC O" among them begins a new sequence.
//
// An SS3 sequence (ESC O) is held back until its final byte shows whether it is a key's, and the
// Linux console's function keys (ESC [ [ A to E) until their letter has come, which makes them
// the CSI forms of the same keys (ESC [ 11 ~ to 15 ~); any other such sequence becomes the CSI
// sequence that names no key.
#pragma once

#include <string>
#include <string_view>

namespace zarnobel {

class CsiGuard {
  public:
    // Where the input is not UTF-8, no byte begins a character of several.
    explicit CsiGuard(bool utf8 = true) : utf8_(utf8) {}

    // The bytes to hand to the key parser for the next bytes that arrived; sequences may be split
    // between calls.
    std::string filter(std::string_view bytes);
    // True while the bytes so far begin a sequence (ESC [, ESC O, or their one-byte forms) whose
    // final byte has not come, or while the rest of a dropped sequence is being dropped.
    [[nodiscard]] bool insideSequence() const;
    // True while a UTF-8 character has begun and not all of its bytes have come.
    [[nodiscard]] bool insideCharacter() const {
        return state_ == State::ground && utf8Continuations_ > 0;
    }
    // Gives up on the sequence begun: the bytes that end it, for the key parser, as a key that
    // names none, and nothing of it is held any longer.
    std::string abandon();
    // After the decoder gave up waiting for the rest of a key: what follows starts afresh.
    void reset();

  private:
    enum class State {
        ground,
        escape,
        ss3,
        sequence,
        linuxFunction,
        mouse,
        dropping,
        droppingEscape,  // an ESC among the bytes dropped: a new sequence, if "[" or "O" follows
    };

    void takeInGround(unsigned char byte, std::string& out);
    void takeInEscape(unsigned char byte, std::string& out);
    void takeInSs3(unsigned char byte, std::string& out);
    void enterSequence();
    void takeInSequence(unsigned char byte, std::string& out);
    void takeInLinuxFunction(unsigned char byte, std::string& out);
    void takeInMouse(unsigned char byte, std::string& out);
    void dropFrom(unsigned char byte);
    void takeInDropping(unsigned char byte);
    void takeInDroppingEscape(unsigned char byte, std::string& out);

    bool utf8_;
    State state_ = State::ground;
    int utf8Continuations_ = 0;  // bytes still to come of a UTF-8 character
    int bytesInSequence_ = 0;
    int digitsInARow_ = 0;  // of the sequence's current number
    bool startsWithNumber_ = false;
    int mouseBytesLeft_ = 0;
};

}  // namespace zarnobel
