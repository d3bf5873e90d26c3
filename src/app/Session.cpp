/*
 * Ties the display, the player and the speaker together through callbacks, and orders the two ways
 * a run ends. Waits of the console and the player both pass through the display's present, so the
 * screen is current before the program pauses. finish does its work once, whether called directly
 * or by the destructor.
 */
#include "app/Session.h"

#include <chrono>
#include <string_view>
#include <thread>

#include "audio/OpenSpeaker.h"
#include "audio/SpeakerBeep.h"
#include "console/OutputFailure.h"

namespace zarnobel {
namespace {

constexpr auto keyWaitPause = std::chrono::milliseconds(100);
constexpr std::string_view hitAnyKey = "\r\nHit any key to return to system";

}  // namespace

Session::Session(std::unique_ptr<Display> display)
    : display_(std::move(display)),
      speaker_(openSpeaker()),
      player_(clock_, *speaker_),
      keyboard_(display_->keys()),
      console_{display_->screen(), keyboard_, player_, [this] { display_->present(); }} {
    display_->setSoundSilent([this] { return player_.silent(); });
    display_->setBeep([this] { soundBeep(*speaker_); });
    player_.setBeforeWait([this] { display_->present(); });
    player_.setWhileWaiting(display_->whileTuneWaits());
}

Session::~Session() {
    // An exception that left a destructor would end the process.
    try {
        finish();
    } catch (const OutputFailure&) {  // the output failed on the way out; main tells it
    }
}

int Session::reportFatalError(const FatalErrorRaised& error) {
    display_->writeReport(fatalReportText(error));
    player_.stop();
    if (display_->answersKeys()) {
        display_->writeReport(hitAnyKey);
        display_->present();
        std::this_thread::sleep_for(keyWaitPause);
        display_->awaitFreshKey();
        display_->writeReport("\r\n");
    }
    return error.errorNumber;
}

void Session::finish() {
    if (finished_) {
        return;
    }
    // Set before the steps that may throw, so that the destructor's call does not give the display
    // back again after a failed present.
    finished_ = true;
    player_.stop();
    clock_.halt();  // no tick step may reach the player after this
    try {
        display_->present();
    } catch (const OutputFailure&) {
        display_->giveBack();
        throw;
    }
    display_->giveBack();
}

}  // namespace zarnobel
