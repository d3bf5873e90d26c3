#include "app/ConsoleSession.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "audio/OpenSpeaker.h"
#include "terminal/StreamKeySource.h"
#include "terminal/TerminalKeySource.h"

namespace zarnobel {
namespace {

constexpr int bellRecheckMs = 10;
constexpr auto keyWaitPause = std::chrono::milliseconds(100);
constexpr std::string_view hitAnyKey = "\r\nHit any key to return to system";

ColorDepth terminalColorDepth() {
    const char* colorTerm = std::getenv("COLORTERM");
    const std::string_view value = colorTerm ? colorTerm : "";
    return value == "truecolor" || value == "24bit" ? ColorDepth::trueColor : ColorDepth::ansi16;
}

std::unique_ptr<KeySource> makeKeySource(bool inputIsTerminal, InputWait& wait) {
    if (inputIsTerminal) {
        return std::make_unique<TerminalKeySource>(STDIN_FILENO, wait);
    }
    return std::make_unique<StreamKeySource>(STDIN_FILENO, wait);
}

}  // namespace

ConsoleSession::ConsoleSession()
    : inputIsTerminal_(::isatty(STDIN_FILENO) == 1),
      outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
      modes_(STDIN_FILENO, inputIsTerminal_, outputIsTerminal_),
      output_(STDOUT_FILENO),
      screen_(outputIsTerminal_ ? TextScreen() : TextScreen(output_)),
      speaker_(openSpeaker()),
      player_(clock_, *speaker_),
      keys_(makeKeySource(inputIsTerminal_, *this)),
      terminalKeys_(dynamic_cast<TerminalKeySource*>(keys_.get())),
      keyboard_(*keys_),
      console_{screen_, keyboard_, player_} {
    if (outputIsTerminal_) {
        presenter_.emplace(output_, terminalColorDepth());
        readTerminalSize();
    }
    player_.setBeforeWait([this] { present(); });
}

ConsoleSession::~ConsoleSession() {
    finish();
}

void ConsoleSession::present() {
    onWake();  // a resize may come during a tune, a report or the end, not only at a key wait
    pendingBells_ += screen_.takeBellRequests();
    if (presenter_) {
        presenter_->present(screen_);
        ringBells();
    }
    output_.flush();
}

void ConsoleSession::ringBells() {
    if (pendingBells_ > 0 && player_.silent()) {
        output_.write(std::string(static_cast<std::size_t>(pendingBells_), '\a'));
        pendingBells_ = 0;
    }
}

int ConsoleSession::waitLimitMs() {
    return pendingBells_ > 0 ? bellRecheckMs : -1;
}

// Drained even without a presenter, or a resize would wake every wait at once from then on.
void ConsoleSession::onWake() {
    if (modes_.takeResize() && presenter_) {
        readTerminalSize();
    }
}

void ConsoleSession::readTerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        presenter_->resize(size.ws_row, size.ws_col);
    }
    modes_.setFarewell(farewell());
}

// Puts the terminal's cursor on the row below the last screen, so that the shell prompt appears
// under it. Where the terminal has no row below, the prompt takes the screen's last row, which
// the program never writes, rather than scrolling the screen's first row away.
std::string ConsoleSession::farewell() const {
    winsize size{};
    ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    const int lastRow = size.ws_row > 0 ? size.ws_row : TextScreen::rows;
    const int row = std::min(presenter_->rowBelowScreen(), lastRow);
    return "\x1b[0m\x1b[" + std::to_string(row) + ";1H\x1b[2K";
}

void ConsoleSession::writeReport(std::string_view text) {
    if (outputIsTerminal_) {
        screen_.writeConsoleOutput(text);
    } else {
        output_.write(text);
    }
}

int ConsoleSession::reportFatalError(const FatalErrorRaised& error) {
    writeReport(fatalReportText(error));
    player_.stop();
    if (terminalKeys_ && outputIsTerminal_) {
        writeReport(hitAnyKey);
        present();
        std::this_thread::sleep_for(keyWaitPause);
        terminalKeys_->discardPending();
        terminalKeys_->awaitAnyPress();
        writeReport("\r\n");
    }
    return error.errorNumber;
}

void ConsoleSession::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    player_.stop();
    clock_.halt();  // no tick step may reach the player after this
    present();
    modes_.giveBack();
}

}  // namespace zarnobel
