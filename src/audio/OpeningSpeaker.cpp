#include "audio/OpeningSpeaker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <utility>

#include "audio/SignalsBlocked.h"
#include "sound/ToneChangeQueue.h"

namespace zarnobel {
namespace {

std::atomic<int> openingThreads{0};

}  // namespace

bool speakerOpeningUnderWay() {
    return openingThreads.load() > 0;
}

// What the speaker and its opening thread share; the thread holds it for as long as it runs,
// which may be longer than the speaker lives.
struct OpeningSpeaker::Shared {
    explicit Shared(std::chrono::steady_clock::time_point bound) : readyBy(bound) {}

    // The changes made while the device opens. Once full, the oldest goes: a device that took
    // that long renders from well after it, where only the latest changes still count.
    static constexpr std::size_t backlogCapacity = 256;

    void change(ToneChange next) {
        const std::lock_guard lock(mutex);
        if (device) {
            forward(*device, next);
            return;
        }
        if (backlogSize == backlogCapacity) {
            backlogFirst = (backlogFirst + 1) % backlogCapacity;
            --backlogSize;
        }
        backlog[(backlogFirst + backlogSize) % backlogCapacity] = next;
        ++backlogSize;
    }

    static void forward(ToneGenerator& to, ToneChange next) {
        if (next.divisor == silenceDivisor) {
            to.switchOff(next.tick);
        } else {
            to.startTone(next.divisor, next.tick);
        }
    }

    // Hands the opened device the backlog and then every further change; a device that comes
    // after the speaker has gone is closed, outside the lock. The open has ended either way.
    void adopt(std::unique_ptr<ToneGenerator> opened) {
        std::unique_lock lock(mutex);
        openEnded = true;
        settled.notify_all();
        if (abandoned) {
            lock.unlock();
            opened.reset();
            return;
        }
        if (!opened) {
            return;
        }
        for (std::size_t i = 0; i < backlogSize; ++i) {
            forward(*opened, backlog[(backlogFirst + i) % backlogCapacity]);
        }
        backlogSize = 0;
        device = std::move(opened);
    }

    bool awaitReady(std::chrono::nanoseconds timeout) {
        std::unique_lock lock(mutex);
        const auto until = std::min(std::chrono::steady_clock::now() + timeout, readyBy);
        settled.wait_until(lock, until, [this] { return openEnded; });
        return openEnded || std::chrono::steady_clock::now() >= readyBy;
    }

    std::mutex mutex;
    std::condition_variable settled;  // the open has ended
    const std::chrono::steady_clock::time_point readyBy;
    bool openEnded = false;
    std::unique_ptr<ToneGenerator> device;
    bool abandoned = false;
    std::array<ToneChange, backlogCapacity> backlog{};
    std::size_t backlogFirst = 0;
    std::size_t backlogSize = 0;
};

OpeningSpeaker::OpeningSpeaker(Opener open, std::chrono::milliseconds readyBound)
    : shared_(std::make_shared<Shared>(std::chrono::steady_clock::now() + readyBound)),
      open_(std::move(open)) {}

void OpeningSpeaker::beginOpening() {
    if (!open_) {
        return;
    }
    Opener open = std::move(open_);
    open_ = nullptr;
    try {
        // Detached: the end of the program never waits on an open that hangs. The process ends
        // with the thread still inside the open, which touches nothing the end takes down.
        ++openingThreads;
        threadWithoutSignals([shared = shared_, open = std::move(open)] {
            std::unique_ptr<ToneGenerator> device;
            try {
                device = open();
            } catch (const std::exception&) {  // no device: the speaker stays silent
            }
            shared->adopt(std::move(device));
            --openingThreads;
        }).detach();
    } catch (const std::exception&) {  // no thread: the speaker stays silent
        --openingThreads;
        shared_->adopt(nullptr);
    }
}

OpeningSpeaker::~OpeningSpeaker() {
    std::unique_ptr<ToneGenerator> device;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->abandoned = true;
        device = std::move(shared_->device);
    }
}

void OpeningSpeaker::startTone(std::uint16_t divisor, std::uint64_t tick) {
    shared_->change({.tick = tick, .divisor = divisor});
}

void OpeningSpeaker::switchOff(std::uint64_t tick) {
    shared_->change({.tick = tick, .divisor = silenceDivisor});
}

bool OpeningSpeaker::awaitReady(std::chrono::nanoseconds timeout) {
    return shared_->awaitReady(timeout);
}

bool OpeningSpeaker::opened() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->device != nullptr;
}

}  // namespace zarnobel
