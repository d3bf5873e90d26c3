// Turns stamped tone changes into samples: each change takes effect at the sample that its tick
// number gives on the tick grid, however late it arrived, as long as that sample is still ahead;
// a change that comes later still takes effect at once.
#pragma once

#include <cstdint>
#include <span>

#include "sound/SquareWave.h"
#include "sound/ToneChangeQueue.h"

namespace zarnobel {

class ToneRenderer {
  public:
    // Sample numbers count from tick 0 at `sampleRate`; rendering begins at `firstSample`.
    ToneRenderer(ToneChangeQueue& changes, std::int64_t sampleRate, std::int64_t firstSample,
                 std::int16_t amplitude);

    // Fills `out` with the samples from position() on and advances position() past them.
    void render(std::span<std::int16_t> out);
    [[nodiscard]] std::int64_t position() const { return position_; }
    [[nodiscard]] std::int64_t sampleRate() const { return sampleRate_; }
    // The sample of the last change pushed so far (position() if none is ahead).
    [[nodiscard]] std::int64_t lastChangeSample() const;
    // The latest change applied was a switch-off (or none has been).
    [[nodiscard]] bool silent() const { return wave_.silent(); }
    // Moves position() on to `sample` without rendering the samples between, as an output that
    // stopped during a silence resumes; changes stamped up to it take effect at the next render.
    // Never moves back.
    void skipTo(std::int64_t sample);

  private:
    void applyDueChanges();

    ToneChangeQueue& changes_;
    std::int64_t sampleRate_;
    std::int64_t position_;
    SquareWave wave_;
};

}  // namespace zarnobel
