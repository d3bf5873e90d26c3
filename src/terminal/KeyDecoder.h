// Terminal input to key texts: the keys in the bytes (the terminfo entry's, escape sequences,
// modifiers, UTF-8 or the locale's 8-bit set) become key presses, and the key text tables name
// them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/KeyText.h"
#include "terminal/CsiGuard.h"
#include "terminal/CursorReportCatcher.h"
#include "terminal/KeyParser.h"
#include "terminal/LocaleKeyCharacters.h"
#include "terminal/TerminalKey.h"

// A terminfo entry as unibilium reads it.
struct unibi_term;

namespace zarnobel {

class KeyDecoder {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    // How long the rest of a key may take to come after an Escape that may be the Escape key by
    // itself, or after the start of a control string, counted from the latest byte.
    static constexpr std::chrono::milliseconds escapeWait{50};
    // How long the rest of a sequence may take to come once "ESC [" or "ESC O" has come, and the
    // rest of a UTF-8 character once its first byte has, counted from the latest byte: a slow
    // link splits keys by far more than the short wait for the rest of a lone Escape.
    static constexpr std::chrono::milliseconds sequenceWait{1000};

    // Reads the terminal on fd, of the type that TERM names, whose terminfo entry it reads, its
    // characters in the locale's encoding. It never changes the terminal's modes and writes
    // nothing to it; the terminal display owns both.
    static KeyDecoder forTerminal(int fd);
    // The same with the keys of the entry given (none for no entry), of the type given (a TERM
    // name, which tells how the function keys are numbered).
    static KeyDecoder forTerminal(int fd, const unibi_term* entry, std::string_view terminalType);
    // Decodes only the bytes pushed in, as a terminal of the given type (a TERM name, whose
    // terminfo entry it reads) sends them, its characters in UTF-8 or in the 8-bit set given; the
    // waits for the rest of a key are timed by `now`.
    static KeyDecoder forTerminalType(const char* terminalType, Now now = Clock::now,
                                      const std::optional<EightBitCharacters>& eightBit = {});

    // Adds bytes as if they had been read from the terminal.
    void push(std::string_view bytes);
    // Reads what the terminal has sent, without waiting. False once the input has ended (end of
    // file, hangup, a read error); keys read before stay pending.
    bool readAvailable();
    // After the input has ended: the read's error number, or 0 for an end of file.
    [[nodiscard]] int endError() const { return endError_; }
    // How many bytes have arrived so far, pushed or read.
    [[nodiscard]] std::uint64_t bytesArrived() const { return bytesArrived_; }

    // The oldest pending key (the empty text for a sequence that names no key of the PC
    // keyboard), or nothing when no complete key is pending. An ESC that may begin a key stays
    // pending until msUntilForce has run out; the call after that gives it as the key it is by
    // itself. A sequence whose rest does not come in time gives a key without a text: its bytes
    // never count as typed characters.
    std::optional<ReportedKey> takeKey();
    // After takeKey gave nothing: milliseconds to wait for the rest of a key before calling
    // takeKey again, 0 when it is due. Nothing when no key waits to be completed.
    [[nodiscard]] std::optional<int> msUntilForce() const;

    // The terminal has been asked where its cursor is: its answer is taken out of the input.
    void expectCursorReport() { catcher_.expect(); }
    // The answer, once it has come.
    std::optional<CursorPosition> takeCursorReport() { return catcher_.takeReport(); }

  private:
    KeyDecoder(const unibi_term* entry, std::string_view terminalType, int fd, Now now,
               const std::optional<EightBitCharacters>& eightBit);

    void pushToParser(std::string_view bytes);
    void releaseHeldWhenDue();
    [[nodiscard]] Clock::duration heldWait() const;
    [[nodiscard]] bool awaitsRest(const ParsedKey& parsed) const;
    ParsedKey giveUpWhenDue(const ParsedKey& parsed);
    [[nodiscard]] Clock::duration waitTime() const;
    [[nodiscard]] std::string_view pending() const;
    void consume(std::size_t length);
    [[nodiscard]] ReportedKey reportedKeyOf(TerminalKey key) const;

    std::optional<EightBitCharacters> eightBit_;  // nothing for UTF-8
    KeyParser parser_;
    std::string pending_;  // the bytes that the guard passed on, from consumed_ on not read
    std::size_t consumed_ = 0;
    CursorReportCatcher catcher_;
    CsiGuard guard_;
    FunctionKeyNumbering numbering_;
    int fd_;
    Now now_;
    bool ended_ = false;
    int endError_ = 0;
    std::uint64_t bytesArrived_ = 0;
    bool awaitingRest_ = false;  // the last takeKey found the start of a key, and no more
    Clock::time_point lastArrival_{};
};

}  // namespace zarnobel
