#include "terminal/KeyDecoder.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace zarnobel {

namespace {

// UTF-8 input or raw bytes, as the decoder says rather than as libtermkey reads the locale;
// keypad keys as the characters they type, Ctrl-C as an ordinary key. libtermkey only parses
// here: the decoder reads the descriptor itself, and the terminal display sets the terminal's
// modes (raw, no signals), so libtermkey touches no termios and writes nothing to the terminal.
constexpr int commonFlags =
    TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_NOTERMIOS | TERMKEY_FLAG_NOSTART;

constexpr char32_t firstHighByte = 0x80;
constexpr char32_t lastByte = 0xFF;

// Two kinds of terminfo key are left out. A key sent as a single byte is that byte's control
// code, as libtermkey reads it by itself (the Linux console's entry names Ctrl-Z the suspend key,
// which would take Ctrl-Z away). And xterm's entry names the prefix "CSI <" as the mouse key, which
// makes libtermkey take that prefix of an SGR mouse report for the whole report and hand the rest
// on as typed characters; without the entry its own parser reads both mouse report forms whole.
const char* withoutSingleBytesAndMouse(const char* name, const char* value, void* /*data*/) {
    const bool singleByte = value != nullptr && value[0] != '\0' && value[1] == '\0';
    return singleByte || std::strcmp(name, "key_mouse") == 0 ? nullptr : value;
}

TermKey* newTermKey(const char* terminalType, bool utf8) {
    TermKey* termKey = termkey_new_abstract(
        terminalType, commonFlags | (utf8 ? TERMKEY_FLAG_UTF8 : TERMKEY_FLAG_RAW));
    if (termKey == nullptr) {
        throw std::bad_alloc();
    }
    termkey_hook_terminfo_getstr(termKey, withoutSingleBytesAndMouse, nullptr);
    if (termkey_start(termKey) == 0) {
        termkey_destroy(termKey);
        throw std::runtime_error("libtermkey could not load the terminal's keys");
    }
    return termKey;
}

bool inputReady(int fd) {
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&input, 1, 0) > 0;
}

bool readWouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// A missing or unknown terminal type leaves the sequences that libtermkey knows by itself.
std::string typeOrNone(const char* terminalType) {
    return terminalType != nullptr ? terminalType : "";
}

}  // namespace

KeyDecoder::KeyDecoder(const std::string& terminalType, int fd, Now now,
                       const std::optional<EightBitCharacters>& eightBit)
    : eightBit_(eightBit),
      termKey_(newTermKey(terminalType.c_str(), !eightBit)),
      guard_(!eightBit),
      numbering_(functionKeyNumberingFor(terminalType)),
      fd_(fd),
      now_(std::move(now)) {}

KeyDecoder KeyDecoder::forTerminal(int fd) {
    return KeyDecoder(typeOrNone(std::getenv("TERM")), fd, Clock::now,
                      eightBitCharactersOfEnvironment());
}

KeyDecoder KeyDecoder::forTerminal(int fd, const std::string& terminalType) {
    return KeyDecoder(terminalType, fd, Clock::now, eightBitCharactersOfEnvironment());
}

KeyDecoder KeyDecoder::forTerminalType(const char* terminalType, Now now,
                                       const std::optional<EightBitCharacters>& eightBit) {
    return KeyDecoder(typeOrNone(terminalType), -1, std::move(now), eightBit);
}

// The answer to a cursor position request is no key: it does not count as bytes that arrived.
void KeyDecoder::push(std::string_view arrived) {
    lastArrival_ = now_();
    const std::string keys = catcher_.filter(arrived);
    bytesArrived_ += keys.size();
    pushToTermKey(guard_.filter(keys));
}

// Bytes held as the start of an answer that has not come in the time the rest of a key would
// have had are keys after all; their wait has passed.
void KeyDecoder::releaseHeldWhenDue() {
    if (catcher_.holding() && (ended_ || now_() - lastArrival_ >= heldWait())) {
        const std::string keys = catcher_.release();
        bytesArrived_ += keys.size();
        pushToTermKey(guard_.filter(keys));
    }
}

// As long as the decoder itself would wait for the rest: of a lone Escape, or of a sequence.
KeyDecoder::Clock::duration KeyDecoder::heldWait() const {
    if (catcher_.holdsLoneEscape()) {
        return std::chrono::milliseconds(termkey_get_waittime(termKey_.get()));
    }
    return sequenceWait;
}

void KeyDecoder::pushToTermKey(std::string_view bytes) {
    TermKey* termKey = termKey_.get();
    const std::size_t room = termkey_get_buffer_remaining(termKey);
    if (room < bytes.size()) {
        const std::size_t size = termkey_get_buffer_size(termKey) + bytes.size() - room;
        if (termkey_set_buffer_size(termKey, size) == 0) {
            throw std::bad_alloc();
        }
    }
    termkey_push_bytes(termKey, bytes.data(), bytes.size());
}

bool KeyDecoder::readAvailable() {
    if (ended_ || !inputReady(fd_)) {
        return !ended_;
    }
    std::array<char, 256> bytes{};
    const ssize_t count = ::read(fd_, bytes.data(), bytes.size());
    if (count > 0) {
        push({bytes.data(), static_cast<std::size_t>(count)});
    } else if (count == 0 || !readWouldBlock(errno)) {
        ended_ = true;
        endError_ = count == 0 ? 0 : errno;
    }
    return !ended_;
}

std::optional<ReportedKey> KeyDecoder::takeKey() {
    releaseHeldWhenDue();
    TermKeyKey key{};
    TermKeyResult result = termkey_getkey(termKey_.get(), &key);
    if (awaitsRest(result)) {
        result = giveUpWhenDue(result, key);
    }
    awaitingRest_ = awaitsRest(result);
    if (result != TERMKEY_RES_KEY) {
        return std::nullopt;
    }
    // Raw, a byte beyond ASCII comes as the character of that number: the locale's is another.
    if (eightBit_ && key.type == TERMKEY_TYPE_UNICODE && key.code.codepoint >= firstHighByte &&
        key.code.codepoint <= lastByte) {
        key.code.codepoint =
            (*eightBit_)[static_cast<std::size_t>(key.code.codepoint - firstHighByte)];
        if (key.code.codepoint == 0) {
            return std::string();
        }
    }
    if (const std::optional<KeyPress> press = keyPressFor(key, numbering_)) {
        return *press;
    }
    return std::string();
}

// Nothing complete: libtermkey holds the start of a key, or the guard the start of a sequence.
bool KeyDecoder::awaitsRest(TermKeyResult result) const {
    return result == TERMKEY_RES_AGAIN || (result == TERMKEY_RES_NONE && guard_.insideSequence());
}

// Once the rest of a key has had its time to come since the latest byte, or at once when no more
// input can come: a sequence begun ends as a key that names none, and anything else pending (a
// lone Escape, a character cut short) comes out as the key it is by itself.
TermKeyResult KeyDecoder::giveUpWhenDue(TermKeyResult result, TermKeyKey& key) {
    if (!ended_ && now_() - lastArrival_ < waitTime()) {
        return result;
    }
    if (guard_.insideSequence()) {
        pushToTermKey(guard_.abandon());
        result = termkey_getkey(termKey_.get(), &key);
        if (result != TERMKEY_RES_AGAIN) {
            return result;
        }
    }
    guard_.reset();
    return termkey_getkey_force(termKey_.get(), &key);
}

std::optional<int> KeyDecoder::msUntilForce() const {
    if (!awaitingRest_ && !catcher_.holding()) {
        return std::nullopt;
    }
    const Clock::duration left =
        lastArrival_ + (catcher_.holding() ? heldWait() : waitTime()) - now_();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 0 ? static_cast<int>(ms) : 0;
}

KeyDecoder::Clock::duration KeyDecoder::waitTime() const {
    if (guard_.insideSequence() || guard_.insideCharacter()) {
        return sequenceWait;
    }
    return std::chrono::milliseconds(termkey_get_waittime(termKey_.get()));
}

}  // namespace zarnobel
