/*
 * Renders in stretches of unchanged pitch: apply the changes that are due, generate samples up to
 * the next change or the end of the buffer, and repeat. position_, the number of the next sample,
 * is what each stamp is compared with, and it carries over from one buffer to the next.
 */
#include "sound/ToneRenderer.h"

#include <algorithm>

#include "sound/TickGrid.h"

namespace zarnobel {

ToneRenderer::ToneRenderer(ToneChangeQueue& changes, std::int64_t sampleRate,
                           std::int64_t firstSample, std::int16_t amplitude)
    : changes_(changes),
      sampleRate_(sampleRate),
      position_(firstSample),
      wave_(sampleRate, amplitude) {}

void ToneRenderer::render(std::span<std::int16_t> out) {
    auto next = out.begin();
    while (next != out.end()) {
        applyDueChanges();
        auto until = out.end();
        if (const auto change = changes_.front()) {
            // With position_ at 1000 and a change at sample 1300, the stretch is 300 samples, or
            // less if the buffer ends sooner.
            const std::int64_t ahead = tickSample(change->tick, sampleRate_) - position_;
            // A change pushed since applyDueChanges may already be due: it is applied next round.
            until = next + std::clamp<std::int64_t>(ahead, 0, out.end() - next);
        }
        std::generate(next, until, [this] { return wave_.next(); });
        position_ += until - next;
        next = until;
    }
}

void ToneRenderer::applyDueChanges() {
    while (const auto change = changes_.front()) {
        // A change exactly at position_ counts as due; left waiting, it would make every stretch
        // empty and render would never finish.
        if (tickSample(change->tick, sampleRate_) > position_) {
            return;
        }
        wave_.setDivisor(change->divisor);
        changes_.pop();
    }
}

void ToneRenderer::skipTo(std::int64_t sample) {
    position_ = std::max(position_, sample);
}

std::int64_t ToneRenderer::lastChangeSample() const {
    const auto tick = changes_.latestTick();
    // The latest tick stays known after its change is popped, so a sample already passed is raised
    // to position_.
    return tick ? std::max(position_, tickSample(*tick, sampleRate_)) : position_;
}

}  // namespace zarnobel
