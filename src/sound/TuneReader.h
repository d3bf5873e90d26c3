// Reads a tune string from left to right: applies its setting commands and hands out its tones
// and rests one at a time, so that each can be queued before the rest of the string is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "sound/Sound.h"
#include "sound/TuneSettings.h"

namespace zarnobel {

class TuneReader {
  public:
    TuneReader(std::string_view tune, TuneSettings& settings) : tune_(tune), settings_(settings) {}

    // The next tone or rest, after every command before it has changed the settings; nothing at
    // the end of the string. A fault in the string raises error 5.
    std::optional<Sound> next();

  private:
    void applySetting(int command);
    int peek();
    void skipSemicolon();
    int readDigits();
    int readArgument(int lowest, int highest);
    int readDots();
    Sound readNote(int letter);
    Sound readNumberedNote();
    std::optional<Sound> readPause();
    void readMode();

    std::string_view tune_;
    std::size_t position_ = 0;
    TuneSettings& settings_;
};

}  // namespace zarnobel
