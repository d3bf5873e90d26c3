#include "terminal/KeyDecoder.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "terminal/TerminfoEntry.h"

namespace zarnobel {

namespace {

constexpr char32_t firstHighByte = 0x80;
constexpr char32_t lastByte = 0xFF;
// Bytes read are dropped from the front of what is pending once there are this many.
constexpr std::size_t consumedToDrop = 4096;

bool inputReady(int fd) {
    pollfd input{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&input, 1, 0) > 0;
}

bool readWouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

std::string terminalTypeOfThisProcess() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

std::string typeOrNone(const char* terminalType) {
    return terminalType != nullptr ? terminalType : "";
}

}  // namespace

KeyDecoder::KeyDecoder(const unibi_term* entry, std::string_view terminalType, int fd, Now now,
                       const std::optional<EightBitCharacters>& eightBit)
    : eightBit_(eightBit),
      parser_(terminfoKeysOf(entry), !eightBit),
      guard_(!eightBit),
      numbering_(functionKeyNumberingFor(terminalType)),
      fd_(fd),
      now_(std::move(now)) {}

KeyDecoder KeyDecoder::forTerminal(int fd) {
    const std::string type = terminalTypeOfThisProcess();
    const TerminfoEntry terminfo = readTerminfoEntry(type, &::getenv);
    return KeyDecoder(terminfo.entry.get(), type, fd, Clock::now,
                      eightBitCharactersOfEnvironment());
}

KeyDecoder KeyDecoder::forTerminal(int fd, const unibi_term* entry, std::string_view terminalType) {
    return KeyDecoder(entry, terminalType, fd, Clock::now, eightBitCharactersOfEnvironment());
}

KeyDecoder KeyDecoder::forTerminalType(const char* terminalType, Now now,
                                       const std::optional<EightBitCharacters>& eightBit) {
    const std::string type = typeOrNone(terminalType);
    const TerminfoEntry terminfo = readTerminfoEntry(type, &::getenv);
    return KeyDecoder(terminfo.entry.get(), type, -1, std::move(now), eightBit);
}

// The answer to a cursor position request is no key: it does not count as bytes that arrived.
void KeyDecoder::push(std::string_view arrived) {
    lastArrival_ = now_();
    const std::string keys = catcher_.filter(arrived);
    bytesArrived_ += keys.size();
    pushToParser(guard_.filter(keys));
}

// Bytes held as the start of an answer that has not come in the time the rest of a key would
// have had are keys after all; their wait has passed.
void KeyDecoder::releaseHeldWhenDue() {
    if (catcher_.holding() && (ended_ || now_() - lastArrival_ >= heldWait())) {
        const std::string keys = catcher_.release();
        bytesArrived_ += keys.size();
        pushToParser(guard_.filter(keys));
    }
}

// As long as the decoder itself would wait for the rest: of a lone Escape, or of a sequence.
KeyDecoder::Clock::duration KeyDecoder::heldWait() const {
    if (catcher_.holdsLoneEscape()) {
        return escapeWait;
    }
    return sequenceWait;
}

void KeyDecoder::pushToParser(std::string_view bytes) {
    pending_.append(bytes);
}

std::string_view KeyDecoder::pending() const {
    return std::string_view(pending_).substr(consumed_);
}

void KeyDecoder::consume(std::size_t length) {
    consumed_ += length;
    if (consumed_ >= pending_.size()) {
        pending_.clear();
        consumed_ = 0;
    } else if (consumed_ >= consumedToDrop) {
        pending_.erase(0, consumed_);
        consumed_ = 0;
    }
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
    ParsedKey parsed = parser_.parse(pending(), false);
    if (awaitsRest(parsed)) {
        parsed = giveUpWhenDue(parsed);
    }
    awaitingRest_ = awaitsRest(parsed);
    if (parsed.result != ParsedKey::Result::key) {
        return std::nullopt;
    }
    consume(parsed.length);
    return reportedKeyOf(parsed.key);
}

// Raw, a byte beyond ASCII is the character of that number: the locale's is another.
ReportedKey KeyDecoder::reportedKeyOf(TerminalKey key) const {
    const bool highByte = key.kind == TerminalKey::Kind::character && key.code >= firstHighByte &&
                          key.code <= lastByte;
    if (eightBit_ && highByte) {
        key.code = (*eightBit_)[static_cast<std::size_t>(key.code - firstHighByte)];
        if (key.code == 0) {
            return std::string();
        }
    }
    if (const std::optional<KeyPress> press = keyPressFor(key, numbering_)) {
        return *press;
    }
    return std::string();
}

// Nothing complete: the parser holds the start of a key, or the guard the start of a sequence.
bool KeyDecoder::awaitsRest(const ParsedKey& parsed) const {
    return parsed.result == ParsedKey::Result::needsMore ||
           (parsed.result == ParsedKey::Result::nothing && guard_.insideSequence());
}

// Once the rest of a key has had its time to come since the latest byte, or at once when no more
// input can come: a sequence begun ends as a key that names none, and anything else pending (a
// lone Escape, a character cut short) comes out as the key it is by itself.
ParsedKey KeyDecoder::giveUpWhenDue(const ParsedKey& parsed) {
    if (!ended_ && now_() - lastArrival_ < waitTime()) {
        return parsed;
    }
    if (guard_.insideSequence()) {
        pushToParser(guard_.abandon());
        ParsedKey ended = parser_.parse(pending(), false);
        if (ended.result != ParsedKey::Result::needsMore) {
            return ended;
        }
    }
    guard_.reset();
    return parser_.parse(pending(), true);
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
    return escapeWait;
}

}  // namespace zarnobel
