// Keys from the terminal: libtermkey decodes what arrives on the input descriptor into key texts.
#pragma once

#include "console/Keyboard.h"
#include "terminal/InputWait.h"
#include "terminal/KeyDecoder.h"

namespace zarnobel {

class TerminalKeySource : public KeySource {
  public:
    TerminalKeySource(int fd, InputWait& wait);

    std::optional<std::string> takeKey() override;
    void awaitKey() override;
    // Drops every key typed so far, in the terminal's queue and in the decoder's.
    void discardPending();
    // Blocks until any key is pressed; its bytes are dropped.
    void awaitAnyPress();

  private:
    int fd_;
    InputWait& wait_;
    KeyDecoder decoder_;
};

}  // namespace zarnobel
