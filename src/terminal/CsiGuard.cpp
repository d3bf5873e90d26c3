#include "terminal/CsiGuard.h"

namespace zarnobel {
namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char eightBitCsi = 0x9B;
constexpr char unknownFinal = 'z';
// Far beyond any number a key sends (a code point has at most seven digits), far below what
// overflows libtermkey.
constexpr int longestNumber = 10;

bool isDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

bool isSeparator(unsigned char byte) {
    return byte == ';' || byte == ':';
}

bool isFinal(unsigned char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// How many continuation bytes a UTF-8 lead byte announces; 0 for any other byte.
int continuationsAfter(unsigned char byte) {
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 3;
    }
    if (byte >= 0xE0) {
        return byte <= 0xEF ? 2 : 0;
    }
    return byte >= 0xC2 ? 1 : 0;
}

}  // namespace

std::string CsiGuard::filter(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        switch (state_) {
            case State::ground:
                takeInGround(byte, out);
                break;
            case State::escape:
                if (byte == '[') {
                    out += character;
                    enterSequence();
                } else {
                    state_ = State::ground;
                    takeInGround(byte, out);
                }
                break;
            case State::sequence:
                takeInSequence(byte, out);
                break;
            case State::dropping:
                if (isFinal(byte)) {
                    state_ = State::ground;
                }
                break;
        }
    }
    return out;
}

void CsiGuard::takeInGround(unsigned char byte, std::string& out) {
    out += static_cast<char>(byte);
    if (utf8Continuations_ > 0 && byte >= 0x80 && byte <= 0xBF) {
        --utf8Continuations_;
        return;
    }
    utf8Continuations_ = continuationsAfter(byte);
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == eightBitCsi) {
        enterSequence();
    }
}

void CsiGuard::enterSequence() {
    state_ = State::sequence;
    bytesInSequence_ = 0;
    digitsInARow_ = 0;
    startsWithNumber_ = false;
}

// A key's sequence holds only numbers of a few digits and their separators before its final
// byte. With "u" and "~" the key is named by the leading number, which libtermkey reads even
// where there is none.
void CsiGuard::takeInSequence(unsigned char byte, std::string& out) {
    if (bytesInSequence_++ == 0) {
        startsWithNumber_ = isDigit(byte);
    }
    digitsInARow_ = isDigit(byte) ? digitsInARow_ + 1 : 0;
    if (isFinal(byte)) {
        const bool namesNoKey = (byte == 'u' || byte == '~') && !startsWithNumber_;
        out += namesNoKey ? unknownFinal : static_cast<char>(byte);
        state_ = State::ground;
    } else if (isSeparator(byte) || (isDigit(byte) && digitsInARow_ <= longestNumber)) {
        out += static_cast<char>(byte);
    } else {
        out += unknownFinal;
        state_ = State::dropping;
    }
}

void CsiGuard::reset() {
    state_ = State::ground;
    utf8Continuations_ = 0;
}

}  // namespace zarnobel
