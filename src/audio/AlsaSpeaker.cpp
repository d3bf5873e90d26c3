#include "audio/AlsaSpeaker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "audio/AlsaLibrary.h"
#include "audio/SignalsBlocked.h"
#include "audio/TickEpoch.h"
#include "sound/TickGrid.h"
#include "sound/ToneChangeQueue.h"
#include "sound/ToneRenderer.h"

namespace zarnobel {

namespace {

struct SpeakerSettings {
    unsigned requestedRate = 48'000;
    // How far rendering stays behind real time: a change stamped with its tick that reaches the
    // speaker up to this late is still placed on its own sample. The clock steps each change at
    // its tick, so this is only for a clock thread that a busy machine holds up.
    std::int64_t latencyNanos = 40'000'000;
    // Each round renders what real time has added since the last: the longer, the fewer
    // wake-ups, as long as the cushion outlasts a round with room to spare.
    std::int64_t renderPeriodNanos = 40'000'000;
    // Silence the device holds before it starts, and again after an underrun, so that a round
    // that comes late does not starve it. With the latency, how long after its tick a change is
    // heard (110 ms).
    std::int64_t cushionNanos = 70'000'000;
    unsigned deviceBufferMicros = 250'000;
    // Silence rendered after the last change before the stream stops: no less than the device's
    // buffer, so that all it still holds is silence, and well above the pause between a key and
    // the tune it plays.
    std::int64_t restAfterNanos = 250'000'000;
    // How far rendering may fall behind while the device takes nothing: a sound server's new
    // stream may take its first block and then no more for a second or two, while a mixer that
    // runs far ahead of real time (PulseAudio's null sink mixes up to 2 s ahead) catches up. What
    // the device refuses waits for it, and the tune is heard late but whole; a device that takes
    // nothing for longer than this drops what it refused, and rendering goes on from real time.
    std::int64_t refusedLimitNanos = 5'000'000'000;
    // How long the end waits for the device to play out and close; a device that takes longer
    // (its writes or its drain hang) is left to the render thread, and the program goes on.
    std::chrono::milliseconds closeWait{1000};
    // The device's period, as long as a render round: a sound server then wakes for the stream
    // once a round.
    unsigned devicePeriodMicros = 100'000;
    std::int16_t amplitude = 6000;
    std::size_t bufferFrames = 4096;
};

constexpr SpeakerSettings settings{};

void ignoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

std::int64_t framesIn(std::int64_t nanos, std::int64_t rate) {
    return sampleAtNanos(nanos, rate);
}

// Sets mono 16-bit interleaved playback near the requested rate; returns the rate the device took.
std::optional<unsigned> setHardwareParams(const AlsaLibrary& alsa, snd_pcm_t* pcm) {
    snd_pcm_hw_params_t* raw = nullptr;
    if (alsa.pcmHwParamsMalloc(&raw) < 0) {
        return std::nullopt;
    }
    const std::unique_ptr<snd_pcm_hw_params_t, decltype(alsa.pcmHwParamsFree)> params(
        raw, alsa.pcmHwParamsFree);
    unsigned rate = settings.requestedRate;
    unsigned periodMicros = settings.devicePeriodMicros;
    unsigned bufferMicros = settings.deviceBufferMicros;
    if (alsa.pcmHwParamsAny(pcm, raw) < 0 ||
        alsa.pcmHwParamsSetAccess(pcm, raw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        alsa.pcmHwParamsSetFormat(pcm, raw, SND_PCM_FORMAT_S16) < 0 ||
        alsa.pcmHwParamsSetChannels(pcm, raw, 1) < 0 ||
        alsa.pcmHwParamsSetRateNear(pcm, raw, &rate, nullptr) < 0) {
        return std::nullopt;
    }
    // Only wishes: a device that cannot meet them still plays.
    alsa.pcmHwParamsSetPeriodTimeNear(pcm, raw, &periodMicros, nullptr);
    alsa.pcmHwParamsSetBufferTimeNear(pcm, raw, &bufferMicros, nullptr);
    if (alsa.pcmHwParams(pcm, raw) < 0) {
        return std::nullopt;
    }
    return rate;
}

bool setSoftwareParams(const AlsaLibrary& alsa, snd_pcm_t* pcm, unsigned rate) {
    snd_pcm_sw_params_t* raw = nullptr;
    if (alsa.pcmSwParamsMalloc(&raw) < 0) {
        return false;
    }
    const std::unique_ptr<snd_pcm_sw_params_t, decltype(alsa.pcmSwParamsFree)> params(
        raw, alsa.pcmSwParamsFree);
    const auto cushion = static_cast<snd_pcm_uframes_t>(framesIn(settings.cushionNanos, rate));
    return alsa.pcmSwParamsCurrent(pcm, raw) >= 0 &&
           alsa.pcmSwParamsSetStartThreshold(pcm, raw, cushion) >= 0 &&
           alsa.pcmSwParams(pcm, raw) >= 0;
}

// ALSA keeps its parsed configuration for the whole process unless told to let it go.
void closeAlsa(const AlsaLibrary& alsa, snd_pcm_t* pcm) {
    if (pcm != nullptr) {
        alsa.pcmClose(pcm);
    }
    alsa.configUpdateFreeGlobal();
}

}  // namespace

// What the speaker and its render thread share. The thread holds it to its end, so that a device
// whose writes or drain hang keeps its state even after the speaker has stopped waiting for it.
struct AlsaSpeaker::Stream {
    Stream(const AlsaLibrary& library, snd_pcm_t* device, std::int64_t rate);
    void push(ToneChange change);
    void run();
    bool silentToTheEnd() const;
    std::int64_t writtenPosition() const;
    bool refusedOnlySilence() const;
    void rest();
    void renderUntil(std::int64_t sample);
    bool writePending();
    std::int64_t write(const std::int16_t* samples, std::int64_t count);
    void writeSilence(std::int64_t count);
    void close();
    std::int64_t sampleRate() const { return renderer.sampleRate(); }

    const AlsaLibrary alsa;
    snd_pcm_t* const pcm;
    const std::int64_t epoch;
    const std::int64_t firstSample;
    ToneChangeQueue changes;
    ToneRenderer renderer;
    std::vector<std::int16_t> buffer;
    // The samples of the buffer, from this one on to the end of the last render, that the device
    // has not taken yet.
    std::size_t pendingFrom = 0;
    std::size_t pendingTo = 0;
    // Guards the wait of a resting render thread against a change or the end that wakes it, and
    // the end's wait for the device to close.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable closedOrTimeUp;
    std::atomic<bool> finishing{false};
    std::atomic<bool> resting{false};
    std::atomic<std::uint64_t> renderRounds{0};
    bool closed = false;
};

std::unique_ptr<AlsaSpeaker> AlsaSpeaker::open(const AlsaLibrary* library, const char* device) {
    if (library == nullptr) {
        return nullptr;
    }
    const AlsaLibrary& alsa = *library;
    alsa.libErrorSetHandler(&ignoreAlsaDiagnostic);
    snd_pcm_t* pcm = nullptr;
    if (alsa.pcmOpen(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        closeAlsa(alsa, nullptr);
        return nullptr;
    }
    const auto rate = setHardwareParams(alsa, pcm);
    if (!rate || !setSoftwareParams(alsa, pcm, *rate)) {
        closeAlsa(alsa, pcm);
        return nullptr;
    }
    // The open device needs none of the parsed configuration (an open takes what it needs and
    // lets go of the rest), and no other device is opened.
    alsa.configUpdateFreeGlobal();
    std::shared_ptr<Stream> stream;
    try {
        stream = std::make_shared<Stream>(alsa, pcm, *rate);
        threadWithoutSignals([stream] {
            stream->run();
            stream->close();
        }).detach();
    } catch (const std::exception&) {  // no room or no render thread: the silent speaker stands in
        closeAlsa(alsa, pcm);
        return nullptr;
    }
    return std::unique_ptr<AlsaSpeaker>(new AlsaSpeaker(std::move(stream)));
}

AlsaSpeaker::Stream::Stream(const AlsaLibrary& library, snd_pcm_t* device, std::int64_t rate)
    : alsa(library),
      pcm(device),
      epoch(tickEpochNanos()),
      firstSample(sampleAtNanos(monotonicNanos() - epoch - settings.latencyNanos, rate) -
                  framesIn(settings.cushionNanos, rate)),
      renderer(changes, rate, firstSample, settings.amplitude),
      buffer(settings.bufferFrames) {}

AlsaSpeaker::AlsaSpeaker(std::shared_ptr<Stream> stream) : stream_(std::move(stream)) {}

AlsaSpeaker::~AlsaSpeaker() {
    std::unique_lock lock(stream_->mutex);
    stream_->finishing.store(true, std::memory_order_release);
    stream_->wake.notify_one();
    stream_->closedOrTimeUp.wait_for(lock, settings.closeWait, [this] { return stream_->closed; });
}

std::int64_t AlsaSpeaker::sampleRate() const {
    return stream_->sampleRate();
}

std::uint64_t AlsaSpeaker::renderRounds() const {
    return stream_->renderRounds.load(std::memory_order_acquire);
}

bool AlsaSpeaker::resting() const {
    return stream_->resting.load(std::memory_order_acquire);
}

void AlsaSpeaker::startTone(std::uint16_t divisor, std::uint64_t tick) {
    stream_->push({.tick = tick, .divisor = divisor});
}

void AlsaSpeaker::switchOff(std::uint64_t tick) {
    stream_->push({.tick = tick, .divisor = silenceDivisor});
}

void AlsaSpeaker::Stream::push(ToneChange change) {
    {
        const std::lock_guard lock(mutex);
        changes.push(change);
    }
    wake.notify_one();
}

void AlsaSpeaker::Stream::run() {
    const std::int64_t rate = sampleRate();
    std::int64_t nextRound = monotonicNanos();
    while (!finishing.load(std::memory_order_acquire)) {
        renderRounds.fetch_add(1, std::memory_order_acq_rel);
        renderUntil(sampleAtNanos(monotonicNanos() - epoch - settings.latencyNanos, rate));
        if (silentToTheEnd()) {
            rest();
            nextRound = monotonicNanos();
            continue;
        }
        nextRound = std::max(nextRound + settings.renderPeriodNanos, monotonicNanos());
        sleepUntilMonotonic(nextRound);
    }
    // The last change is the switch-off that stopping stamped; nothing after it is heard. A
    // change stamped far in the future is not waited for. The writes wait for room now, so that
    // a device that is full (one whose long period frees room a period at a time) still takes
    // the end of the sound.
    alsa.pcmNonblock(pcm, 0);
    const std::int64_t latestDue = sampleAtNanos(monotonicNanos() - epoch, rate);
    renderUntil(std::min(renderer.lastChangeSample(), latestDue));
}

// Lets the device play out what run rendered last, closes it, and tells the end.
void AlsaSpeaker::Stream::close() {
    alsa.pcmNonblock(pcm, 0);
    alsa.pcmDrain(pcm);
    closeAlsa(alsa, pcm);
    {
        const std::lock_guard lock(mutex);
        closed = true;
    }
    closedOrTimeUp.notify_all();
}

// Nothing is ahead, the last change was a switch-off, and the device holds nothing but silence.
// Before the first change the start counts as one, so that the changes handed over just after
// the device opened find the stream running.
bool AlsaSpeaker::Stream::silentToTheEnd() const {
    if (!renderer.silent() || changes.front()) {
        return false;
    }
    const auto lastTick = changes.latestTick();
    const std::int64_t lastChange = lastTick ? tickSample(*lastTick, sampleRate()) : firstSample;
    return writtenPosition() >= lastChange + framesIn(settings.restAfterNanos, sampleRate());
}

// What the device has not taken lies after the last change, a switch-off, with none ahead.
bool AlsaSpeaker::Stream::refusedOnlySilence() const {
    return renderer.silent() && !changes.front() &&
           writtenPosition() >= renderer.lastChangeSample();
}

// The sample after the last one the device has taken.
std::int64_t AlsaSpeaker::Stream::writtenPosition() const {
    return renderer.position() - static_cast<std::int64_t>(pendingTo - pendingFrom);
}

// Lets the device play out what it holds (silence, and little of it, since rendering stays just
// ahead of real time), which also leaves a file device with every sample, and sleeps until a
// change comes or the speaker ends. The device then starts afresh behind the same lead-in of
// silence as after an underrun, and rendering goes on from where real time has got to, so every
// change still lands on the sample of its tick.
void AlsaSpeaker::Stream::rest() {
    pendingFrom = pendingTo = 0;  // silence that a full device refused
    alsa.pcmNonblock(pcm, 0);
    alsa.pcmDrain(pcm);
    alsa.pcmNonblock(pcm, 1);
    {
        std::unique_lock lock(mutex);
        resting.store(true, std::memory_order_release);
        wake.wait(lock, [this] {
            return changes.front().has_value() || finishing.load(std::memory_order_acquire);
        });
        resting.store(false, std::memory_order_release);
    }
    if (finishing.load(std::memory_order_acquire)) {
        return;
    }
    alsa.pcmPrepare(pcm);
    const std::int64_t rate = sampleRate();
    // A tune whose first change came while the device played out (a sound server's drain may
    // take a second) is not cut: it starts on its first sample, late.
    const std::int64_t realTime =
        sampleAtNanos(monotonicNanos() - epoch - settings.latencyNanos, rate);
    const auto first = changes.front();
    renderer.skipTo(first ? std::min(realTime, tickSample(first->tick, rate)) : realTime);
    writeSilence(framesIn(settings.cushionNanos, rate));
}

// Rendering waits while the device is full: it goes on once the device has taken what it
// refused, so that no sample of a tune is lost. Silence after the last change is not kept
// waiting, nor is anything once the device has refused for longer than the limit: rendering then
// goes on from `sample`, where real time has got to, and a tune that was held up ends no later
// than the device's buffer allows.
void AlsaSpeaker::Stream::renderUntil(std::int64_t sample) {
    if (!writePending()) {
        const std::int64_t behind = sample - renderer.position();
        if (!refusedOnlySilence() && behind <= framesIn(settings.refusedLimitNanos, sampleRate())) {
            return;
        }
        pendingFrom = pendingTo = 0;
        renderer.skipTo(sample);
    }
    while (renderer.position() < sample) {
        const auto count = std::min<std::int64_t>(sample - renderer.position(),
                                                  static_cast<std::int64_t>(buffer.size()));
        renderer.render(std::span(buffer.data(), static_cast<std::size_t>(count)));
        pendingFrom = 0;
        pendingTo = static_cast<std::size_t>(count);
        if (!writePending()) {
            return;
        }
    }
}

// Writes what the device has not yet taken of the last render; true once it has taken all.
bool AlsaSpeaker::Stream::writePending() {
    const std::int64_t count = static_cast<std::int64_t>(pendingTo - pendingFrom);
    pendingFrom += static_cast<std::size_t>(write(buffer.data() + pendingFrom, count));
    return pendingFrom == pendingTo;
}

// Returns how many samples the device took: all, unless it is full. A device that fails (it
// cannot recover from an underrun) is taken to have taken them. An underrun restarts the device
// behind a fresh cushion of silence.
std::int64_t AlsaSpeaker::Stream::write(const std::int16_t* samples, std::int64_t count) {
    bool recovered = false;
    std::int64_t taken = 0;
    while (taken < count) {
        const snd_pcm_sframes_t written =
            alsa.pcmWritei(pcm, samples + taken, static_cast<snd_pcm_uframes_t>(count - taken));
        if (written == -EAGAIN) {
            return taken;
        }
        if (written < 0) {
            if (recovered || alsa.pcmRecover(pcm, static_cast<int>(written), 1) < 0) {
                return count;
            }
            recovered = true;
            writeSilence(framesIn(settings.cushionNanos, sampleRate()));
            continue;
        }
        taken += written;
    }
    return taken;
}

void AlsaSpeaker::Stream::writeSilence(std::int64_t count) {
    static constexpr std::array<std::int16_t, 1024> silence{};
    while (count > 0) {
        const auto block = std::min<std::int64_t>(count, silence.size());
        const snd_pcm_sframes_t written =
            alsa.pcmWritei(pcm, silence.data(), static_cast<snd_pcm_uframes_t>(block));
        if (written <= 0) {
            return;
        }
        count -= written;
    }
}

}  // namespace zarnobel
