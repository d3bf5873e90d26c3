#include "terminal/TerminalDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

// The library's header declares no C linkage of its own.
extern "C" {
#include <unibilium.h>
}

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/PrintableText.h"
#include "terminal/InputWait.h"
#include "terminal/StreamEncodingOfLocale.h"
#include "terminal/StreamKeyInput.h"
#include "terminal/TerminalKeyInput.h"
#include "terminal/TerminalProfile.h"

namespace zarnobel {
namespace {

std::unique_ptr<KeyInput> makeKeyInput(bool inputIsTerminal, const TerminfoEntry& terminfo) {
    if (inputIsTerminal) {
        return std::make_unique<TerminalKeyInput>(STDIN_FILENO, terminfo.entry.get(),
                                                  terminfo.terminalType);
    }
    return std::make_unique<StreamKeyInput>(STDIN_FILENO);
}

std::string terminalTypeOfThisProcess() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

// The entry of TERM. A screen on a terminal needs cursor addressing: an entry without it (dumb,
// a printing terminal) is refused, as a terminal that cannot be taken over.
TerminfoEntry terminalEntry(bool outputIsTerminal) {
    const std::string type = terminalTypeOfThisProcess();
    TerminfoEntry read = readTerminfoEntry(type, &::getenv);
    if (outputIsTerminal && read.entry &&
        unibi_get_str(read.entry.get(), unibi_cursor_address) == nullptr) {
        throw std::runtime_error("cannot use the terminal TERM=" + printableText(type) +
                                 ": it cannot move its cursor");
    }
    return read;
}

}  // namespace

TerminalDisplay::TerminalDisplay(const TerminalRequests& requests)
    : inputIsTerminal_(::isatty(STDIN_FILENO) == 1),
      outputIsTerminal_(::isatty(STDOUT_FILENO) == 1),
      terminfo_(terminalEntry(outputIsTerminal_)),
      modes_(STDIN_FILENO, inputIsTerminal_, outputIsTerminal_),
      output_(STDOUT_FILENO),
      screen_(outputIsTerminal_
                  ? TextScreen()
                  : TextScreen(output_, streamEncodingOf(localeCharacterOfEnvironment()))),
      keys_(makeKeyInput(inputIsTerminal_, terminfo_)) {
    if (inputIsTerminal_) {
        terminalKeys_ = static_cast<TerminalKeyInput*>(keys_.get());
    }
    if (outputIsTerminal_) {
        TerminalProfile profile =
            profileOf(readTerminalEnvironment(STDOUT_FILENO), terminfo_.entry.get());
        if (requests.colors) {
            profile.depth = *requests.colors;
        }
        presenter_.emplace(output_, profile);
        modes_.setFrameBounds(presenter_->frameBegin(), presenter_->modesReset());
        readTerminalSize();
        if (requests.fitTerminal) {
            askForRoom();
        }
        // Only where the answer comes back on the keys' input; elsewhere it would be left for
        // the shell to read.
        if (terminalKeys_ != nullptr) {
            presenter_->probeAmbiguousWidth();
        }
    }
}

// The terminal's answer, where it gives one, is a resize like any other.
void TerminalDisplay::askForRoom() {
    sizeAsked_ = roomToAsk(size_);
    if (!sizeAsked_) {
        return;
    }
    sizeFound_ = size_;
    modes_.setFarewell(farewell());
    output_.write(sizeRequest(*sizeAsked_));
    output_.flush();
}

TerminalDisplay::~TerminalDisplay() {
    giveBack();
}

// A stop or a signal that comes while the frame is written finds the terminal in the middle of
// a synchronized update, which the give-back then ends.
void TerminalDisplay::show() {
    takeResize();  // a resize may come during a tune, a report or the end, not only at a key wait
    if (presenter_) {
        modes_.setPresenting(true);
        presenter_->present(screen_);
        if (presenter_->probeSent()) {
            terminalKeys_->expectCursorReport();
        }
    }
    output_.flush();
    modes_.setPresenting(false);
}

void TerminalDisplay::ring() {
    if (presenter_) {
        output_.write("\a");
        output_.flush();
    }
}

bool TerminalDisplay::screenVisible() const {
    return !presenter_ || !presenter_->showsNotice();
}

std::optional<DisplayClock::time_point> TerminalDisplay::nextDeadline() const {
    return keys_->deadline();
}

DisplayEvents TerminalDisplay::waitForEvents(const EventWait& wait) {
    const bool wantKeys = wait.want == EventWant::keysAndEvents;
    // A key stream with no room left has nothing to give: its keys wait, and so does the wait.
    const bool keysCanCome = wantKeys && (wait.keyRoom > 0 || !keys_->holdsBackKeys());
    std::optional<DisplayClock::time_point> until = wait.until;
    if (keysCanCome && keys_->holdsKeys()) {
        until = DisplayClock::now();
    }
    DisplayEvents events;
    events.readable =
        awaitInput({keysCanCome ? keys_->fd() : -1, modes_.resizeFd(), wait.readableFd}, until)[2];
    takeResize();
    if (wantKeys) {
        keys_->take(events, wait.keyRoom);
        takeCursorReport();
    }
    return events;
}

void TerminalDisplay::takeCursorReport() {
    if (terminalKeys_ == nullptr || !presenter_) {
        return;
    }
    if (const std::optional<CursorPosition> report = terminalKeys_->takeCursorReport()) {
        presenter_->cursorReported(report->row, report->column);
    }
}

// Drained even without a presenter, or a resize would wake every wait at once from then on.
void TerminalDisplay::takeResize() {
    if (modes_.takeResize() && presenter_) {
        readTerminalSize();
    }
}

void TerminalDisplay::readTerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        size_ = {size.ws_row, size.ws_col};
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
    std::string bytes = "\x1b[0m\x1b[" + std::to_string(row) + ";1H\x1b[2K";
    if (sizeAsked_ && size_ == *sizeAsked_) {
        bytes += sizeRequest(sizeFound_);
    }
    return bytes;
}

void TerminalDisplay::writeReport(std::string_view text) {
    if (outputIsTerminal_) {
        screen_.writeConsoleOutput(text);
    } else {
        output_.write(text);
    }
}

bool TerminalDisplay::answersKeys() const {
    return inputIsTerminal_ && outputIsTerminal_;
}

void TerminalDisplay::giveBack() {
    modes_.giveBack();
}

}  // namespace zarnobel
