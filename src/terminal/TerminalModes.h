// Takes the terminal over at start (raw keys, cursor hidden) and gives it back exactly as found
// at every end, including every signal that ends the program, from outside or a crash, which
// then ends it as it would have. A stop from outside gives it back until the program continues;
// every continue, however the stop came, takes it over again. SIGWINCH and a continue become a
// readable byte on a pipe, so that a key wait wakes up to repaint the whole screen.
#pragma once

#include <string_view>

namespace zarnobel {

class TerminalModes {
  public:
    // inputFd is put into raw mode when it is a terminal; else standard output, when that is,
    // only stops echoing and line editing; outputIsTerminal decides whether the cursor is hidden
    // and shown again.
    TerminalModes(int inputFd, bool inputIsTerminal, bool outputIsTerminal);
    ~TerminalModes() { giveBack(); }
    TerminalModes(const TerminalModes&) = delete;
    TerminalModes& operator=(const TerminalModes&) = delete;

    // What to write to the terminal on giving it back, before the cursor is shown: where the
    // shell prompt is to go below the last screen.
    void setFarewell(std::string_view bytes);
    // What ends the modes a frame holds while it is written (synchronized output, the alternate
    // character set), written before the farewell only where the end comes during a frame; and
    // what begins the frame's update again where the program continues during one, so that the
    // rest of the frame, whose own end follows, is inside an update again.
    void setFrameBounds(std::string_view begin, std::string_view end);
    void setPresenting(bool presenting);
    // Restores the modes and the cursor; safe to call more than once.
    void giveBack();

    // Readable after the terminal was resized or the program continued after a stop;
    // takeResize drains it.
    [[nodiscard]] int resizeFd() const;
    bool takeResize();
};

}  // namespace zarnobel
