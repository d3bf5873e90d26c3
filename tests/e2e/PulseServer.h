// A PulseAudio server of the test's own (tests/sound/pulse-server.sh: a null sink, a private
// socket and runtime folder, no autospawn, no user configuration) and a recording of its sink's
// monitor with parec, so that a test hears what the program plays where a listener would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zarnobel::e2e {

class PulseServer {
  public:
    // Starts the server in `directory` and waits until it answers; throws std::runtime_error
    // with the reason when it does not.
    explicit PulseServer(const std::filesystem::path& directory);
    // Stops the server.
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // The server's address, as PULSE_SERVER takes it.
    const std::string& address() const { return address_; }
    // The client configuration that every client of the test uses: no autospawn.
    std::filesystem::path clientConfig() const { return directory_ / "client.conf"; }
    // An .asoundrc that routes ALSA's default device to the server through the pulse plugin.
    std::string asoundrc() const;
    // The variables a client of the server runs with, beside its own HOME.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const;

  private:
    std::filesystem::path directory_;
    pid_t script_ = -1;
    std::string address_;
};

// parec recording the server's sink monitor at 48 kHz, mono, 16 bits, into a raw file.
class MonitorRecording {
  public:
    static constexpr int sampleRate = 48'000;

    // `latencyMillis`: the fragment parec asks for, which sets how far ahead the null sink mixes;
    // 0 leaves parec's default.
    MonitorRecording(const PulseServer& server, const std::filesystem::path& file,
                     int latencyMillis);
    ~MonitorRecording();
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    // The samples recorded so far.
    std::vector<std::int16_t> samples() const;
    // Waits until the recording holds samples (the monitor's silence): the recorder is running.
    bool awaitRunning(std::chrono::milliseconds timeout) const;

  private:
    std::filesystem::path file_;
    pid_t recorder_ = -1;
};

}  // namespace zarnobel::e2e
