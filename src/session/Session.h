// The session runs one display with the sound and the console services, the same way whatever
// the display: it keeps the typed keys, shows the screen before every wait, rings the bell once
// the tunes are silent, answers the display during tunes, and runs the fatal error report and
// the end. It is given its display, clock and speaker, which outlive it.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/Display.h"
#include "console/FatalError.h"
#include "console/KeyQueue.h"
#include "console/Keyboard.h"
#include "shell/Console.h"
#include "sound/TickClock.h"
#include "sound/ToneGenerator.h"
#include "sound/TunePlayer.h"

namespace zarnobel {

class Session : private Keyboard {
  public:
    // Lets a little time pass while nothing is to happen; a page gives control back meanwhile.
    using Pause = std::function<void(DisplayClock::duration)>;
    // A pause of the calling thread, for displays that have a thread of their own.
    static void sleepingPause(DisplayClock::duration duration);

    Session(Display& display, TickClock& clock, ToneGenerator& speaker,
            Pause pause = &Session::sleepingPause);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Console& console() { return console_; }
    // Runs `then` once, as soon as the display has shown its first screen: what a start does not
    // need for that screen (the sound device's opening) waits for it.
    void afterFirstShow(std::function<void()> then) { afterFirstShow_ = std::move(then); }
    // Writes the fatal error report, silences the player, asks for a key where the user sits at
    // the display; returns the exit status.
    int reportFatalError(const FatalErrorRaised& error);
    // Stops the player and the clock, shows the last screen (until a key or a close where the
    // display holds it) and gives the display back, also where that fails and throws.
    void finish();

  private:
    std::string pollKey() override;
    void awaitKey() override;

    // Shows the screen, and rings a bell asked for since the last time once no tune sounds.
    void present();
    // While a tune plays, until `until`: a close ends the program at once, keys that cannot wait
    // are kept, and the screen is shown again where it changed by itself.
    void attendDuringTune(DisplayClock::time_point until);
    void takeArrivedKeys();
    // Until fd has something to read, answering the display meanwhile; false when a key typed is
    // one that `leaves` names.
    bool awaitFile(int fd, Console::KeyTest leaves, Console::LeaveLook leaveLook);
    // Takes the typed keys through the first that `leaves` names, where the screen can be seen.
    bool takeLeavingKey(Console::KeyTest leaves);
    [[nodiscard]] std::optional<DisplayClock::time_point> deadline() const;
    // The display's wait, without the keys typed while the screen cannot be seen.
    DisplayEvents look(const EventWait& wait);
    [[nodiscard]] bool typedKeysAreDropped() const;
    void take(const DisplayEvents& events);
    void throwIfClosed() const;
    // Drops every key typed so far, then waits for a key to go down, a close or the input's end.
    void dropTypedKeys();
    void awaitPress();

    Display& display_;
    TickClock& clock_;
    Pause pause_;
    TunePlayer player_;
    KeyQueue keys_;
    Console console_;
    std::function<void()> afterFirstShow_;
    bool bellPending_ = false;
    bool closed_ = false;
    bool lookFoundKeys_ = false;  // the latest look had keys, dropped ones too
    std::exception_ptr inputEnd_;
    bool lastKeyAnswered_ = false;  // the fatal report's key has been had
    bool finished_ = false;
};

}  // namespace zarnobel
