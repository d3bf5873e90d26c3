#include "terminal/CsiGuard.h"

namespace zarnobel {
namespace {

constexpr unsigned char escape = 0x1B;
constexpr unsigned char eightBitCsi = 0x9B;
constexpr unsigned char eightBitSs3 = 0x8F;
constexpr char unknownFinal = 'z';
constexpr std::string_view unknownSequenceAfterEscape = "[z";
// The finals of the SS3 sequences of keys: the cursor keys, F1 to F4, Shift-Tab and the keypad.
constexpr std::string_view knownSs3Finals = "ABCDEFHMPQRSXZjklmnopqrstuvwxy";
// The Linux console's F1 to F5 (ESC [ [ A to E), given as the CSI forms of the same keys
// (ESC [ 11 ~ to 15 ~), which name the same keys on every terminal type.
constexpr std::string_view linuxFunctionFinals = "ABCDE";
// An X10 mouse report, ESC [ M, is followed by three bytes of any value.
constexpr int mouseReportBytes = 3;
// Far beyond any number a key sends (a code point has at most seven digits), far below what
// overflows a parameter.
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

bool isOneOf(unsigned char byte, std::string_view set) {
    return set.find(static_cast<char>(byte)) != std::string_view::npos;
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
                takeInEscape(byte, out);
                break;
            case State::ss3:
                takeInSs3(byte, out);
                break;
            case State::sequence:
                takeInSequence(byte, out);
                break;
            case State::linuxFunction:
                takeInLinuxFunction(byte, out);
                break;
            case State::mouse:
                takeInMouse(byte, out);
                break;
            case State::dropping:
                takeInDropping(byte);
                break;
            case State::droppingEscape:
                takeInDroppingEscape(byte, out);
                break;
        }
    }
    return out;
}

bool CsiGuard::insideSequence() const {
    return state_ != State::ground && state_ != State::escape;
}

std::string CsiGuard::abandon() {
    std::string out;
    switch (state_) {
        case State::ss3:
            out = unknownSequenceAfterEscape;
            break;
        case State::sequence:
        case State::linuxFunction:
            out = unknownFinal;
            break;
        case State::mouse:
            out.assign(static_cast<std::size_t>(mouseBytesLeft_), ' ');
            break;
        default:
            break;
    }
    reset();
    return out;
}

void CsiGuard::takeInGround(unsigned char byte, std::string& out) {
    if (utf8Continuations_ > 0 && byte >= 0x80 && byte <= 0xBF) {
        --utf8Continuations_;
        out += static_cast<char>(byte);
        return;
    }
    utf8Continuations_ = utf8_ ? continuationsAfter(byte) : 0;
    if (byte == eightBitSs3) {
        out += static_cast<char>(escape);
        state_ = State::ss3;
        return;
    }
    out += static_cast<char>(byte);
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == eightBitCsi) {
        enterSequence();
    }
}

void CsiGuard::takeInEscape(unsigned char byte, std::string& out) {
    if (byte == '[') {
        out += static_cast<char>(byte);
        enterSequence();
    } else if (byte == 'O') {
        state_ = State::ss3;  // the "O" is held until its final shows what it is
    } else {
        state_ = State::ground;
        takeInGround(byte, out);
    }
}

void CsiGuard::takeInSs3(unsigned char byte, std::string& out) {
    if (isOneOf(byte, knownSs3Finals)) {
        out += 'O';
        out += static_cast<char>(byte);
        state_ = State::ground;
    } else {
        out += unknownSequenceAfterEscape;
        dropFrom(byte);
    }
}

void CsiGuard::enterSequence() {
    state_ = State::sequence;
    bytesInSequence_ = 0;
    digitsInARow_ = 0;
    startsWithNumber_ = false;
}

// A key's sequence holds only numbers of a few digits and their separators before its final
// byte. With "u" and "~" the key is named by the leading number, which must be there.
void CsiGuard::takeInSequence(unsigned char byte, std::string& out) {
    const bool first = bytesInSequence_++ == 0;
    if (first && byte == '[') {
        state_ = State::linuxFunction;  // the second "[" is held as the "O" is
        return;
    }
    if (first) {
        startsWithNumber_ = isDigit(byte);
    }
    digitsInARow_ = isDigit(byte) ? digitsInARow_ + 1 : 0;
    if (isFinal(byte)) {
        const bool namesNoKey = (byte == 'u' || byte == '~') && !startsWithNumber_;
        out += namesNoKey ? unknownFinal : static_cast<char>(byte);
        state_ = State::ground;
        if (first && byte == 'M') {
            state_ = State::mouse;
            mouseBytesLeft_ = mouseReportBytes;
        }
    } else if (isSeparator(byte) || (isDigit(byte) && digitsInARow_ <= longestNumber)) {
        out += static_cast<char>(byte);
    } else {
        out += unknownFinal;
        state_ = State::dropping;
    }
}

void CsiGuard::takeInLinuxFunction(unsigned char byte, std::string& out) {
    if (isOneOf(byte, linuxFunctionFinals)) {
        out += '1';
        out += static_cast<char>('1' + (byte - 'A'));
        out += '~';
        state_ = State::ground;
    } else {
        out += unknownFinal;
        dropFrom(byte);
    }
}

void CsiGuard::takeInMouse(unsigned char byte, std::string& out) {
    out += static_cast<char>(byte);
    if (--mouseBytesLeft_ == 0) {
        state_ = State::ground;
    }
}

// The byte after a sequence's start that no key continues with: it and the rest of the sequence,
// up to and including its final byte, are dropped.
void CsiGuard::dropFrom(unsigned char byte) {
    state_ = isFinal(byte) ? State::ground : State::dropping;
}

void CsiGuard::takeInDropping(unsigned char byte) {
    if (byte == escape) {
        state_ = State::droppingEscape;
    } else if (isFinal(byte)) {
        state_ = State::ground;
    }
}

void CsiGuard::takeInDroppingEscape(unsigned char byte, std::string& out) {
    if (byte == '[' || byte == 'O') {
        out += static_cast<char>(escape);
        takeInEscape(byte, out);
    } else {
        state_ = State::dropping;
        takeInDropping(byte);
    }
}

void CsiGuard::reset() {
    state_ = State::ground;
    utf8Continuations_ = 0;
}

}  // namespace zarnobel
