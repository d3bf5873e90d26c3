#include "terminal/TerminalDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "terminal/StreamKeySource.h"
#include "terminal/TerminalKeySource.h"
#include "terminal/TerminalProfile.h"

namespace zarnobel {
namespace {

constexpr int bellRecheckMs = 10;

std::unique_ptr<KeySource> makeKeySource(bool inputIsTerminal, InputWait& wait) {
    if (inputIsTerminal) {
        return std::make_unique<TerminalKeySource>(STDIN_FILENO, wait);
    }
    return std::make_unique<StreamKeySource>(STDIN_FILENO, wait);
}

}  // namespace

TerminalDisplay::TerminalDisplay()
    : inputIsTerminal_(::isatty(STDIN_FILENO) == 1),
      outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
      modes_(STDIN_FILENO, inputIsTerminal_, outputIsTerminal_),
      output_(STDOUT_FILENO),
      screen_(outputIsTerminal_ ? TextScreen() : TextScreen(output_)),
      keys_(makeKeySource(inputIsTerminal_, *this)),
      terminalKeys_(dynamic_cast<TerminalKeySource*>(keys_.get())) {
    if (outputIsTerminal_) {
        presenter_.emplace(output_, profileOf(readTerminalEnvironment(STDOUT_FILENO)));
        readTerminalSize();
    }
}

TerminalDisplay::~TerminalDisplay() {
    giveBack();
}

void TerminalDisplay::setSoundSilent(std::function<bool()> soundSilent) {
    soundSilent_ = std::move(soundSilent);
}

void TerminalDisplay::present() {
    onWake();  // a resize may come during a tune, a report or the end, not only at a key wait
    pendingBells_ += screen_.takeBellRequests();
    if (presenter_) {
        presenter_->present(screen_);
        ringBells();
    }
    output_.flush();
}

void TerminalDisplay::ringBells() {
    if (pendingBells_ > 0 && soundSilent_()) {
        output_.write(std::string(static_cast<std::size_t>(pendingBells_), '\a'));
        pendingBells_ = 0;
    }
}

int TerminalDisplay::waitLimitMs() {
    return pendingBells_ > 0 ? bellRecheckMs : -1;
}

// Drained even without a presenter, or a resize would wake every wait at once from then on.
void TerminalDisplay::onWake() {
    if (modes_.takeResize() && presenter_) {
        readTerminalSize();
    }
}

void TerminalDisplay::readTerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        presenter_->resize(size.ws_row, size.ws_col);
    }
    modes_.setFarewell(farewell());
}

// Puts the terminal's cursor on the row below the last screen, so that the shell prompt appears
// under it. Where the terminal has no row below, the prompt takes the screen's last row, which
// the program never writes, rather than scrolling the screen's first row away.
std::string TerminalDisplay::farewell() const {
    winsize size{};
    ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    const int lastRow = size.ws_row > 0 ? size.ws_row : TextScreen::rows;
    const int row = std::min(presenter_->rowBelowScreen(), lastRow);
    return "\x1b[0m\x1b[" + std::to_string(row) + ";1H\x1b[2K";
}

void TerminalDisplay::writeReport(std::string_view text) {
    if (outputIsTerminal_) {
        screen_.writeConsoleOutput(text);
    } else {
        output_.write(text);
    }
}

bool TerminalDisplay::answersKeys() const {
    return terminalKeys_ != nullptr && outputIsTerminal_;
}

void TerminalDisplay::awaitFreshKey() {
    terminalKeys_->discardPending();
    terminalKeys_->awaitAnyPress();
}

void TerminalDisplay::giveBack() {
    modes_.giveBack();
}

}  // namespace zarnobel
