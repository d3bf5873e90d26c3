// The speaker that stands in when no sound device opens: every change is accepted and none heard.
#pragma once

#include <cstdint>

#include "sound/ToneGenerator.h"

namespace zarnobel {

class SilentSpeaker final : public ToneGenerator {
  public:
    void startTone(std::uint16_t, std::uint64_t) override {}
    void switchOff(std::uint64_t) override {}
};

}  // namespace zarnobel
