// Terminal input to key texts: libtermkey recognises the keys in the bytes (escape sequences,
// modifiers, UTF-8), they become key presses, and the key text tables name them.
#pragma once

#include <termkey.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/CsiGuard.h"
#include "terminal/TermKeyPress.h"

namespace zarnobel {

class KeyDecoder {
  public:
    // Reads the terminal on fd, of the type that TERM names. It never changes the terminal's
    // modes and writes nothing to it; the terminal display owns both.
    static KeyDecoder forTerminal(int fd);
    // Decodes only the bytes pushed in, as a terminal of the given type (a TERM name) sends them.
    static KeyDecoder forTerminalType(const char* terminalType);

    // Adds bytes as if they had been read from the terminal.
    void push(std::string_view bytes);
    // Reads what the terminal has sent, without waiting. False once the input has ended (end of
    // file, hangup, a read error); keys read before stay pending.
    bool readAvailable();

    // The oldest pending key's text ("" for a key that gives none), or nothing when no complete
    // key is pending. An ESC that may begin a sequence stays pending until msUntilForce has run
    // out; the call after that gives it as the key it is by itself.
    std::optional<std::string> takeKey();
    // After takeKey gave nothing: milliseconds to wait for the rest of a sequence before calling
    // takeKey again, 0 when it is due. Nothing when no key waits to be completed.
    std::optional<int> msUntilForce() const;

  private:
    using Clock = std::chrono::steady_clock;
    struct Destroy {
        void operator()(TermKey* termKey) const { termkey_destroy(termKey); }
    };

    KeyDecoder(const std::string& terminalType, int fd);

    TermKeyResult forceWhenDue(TermKeyKey& key);
    Clock::duration waitTime() const;

    std::unique_ptr<TermKey, Destroy> termKey_;
    CsiGuard guard_;
    FunctionKeyNumbering numbering_;
    int fd_;
    bool ended_ = false;
    std::optional<Clock::time_point> incompleteSince_;
};

}  // namespace zarnobel
