// ALSA in the test environment: its default device is the home's null device, and nothing of the
// machine's ALSA configuration (a conf.d hook that loads a sound server's client, a default
// device routed to a server) comes into the test.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace zarnobel {
namespace {

// Whether a library whose file name holds `part` is mapped into this process.
bool mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(TestAlsaConfiguration, DefaultIsTheNullDeviceAndNoServerClientIsLoaded) {
    snd_pcm_t* pcm = nullptr;
    ASSERT_EQ(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK), 0);
    EXPECT_EQ(snd_pcm_type(pcm), SND_PCM_TYPE_NULL);
    EXPECT_FALSE(mapped("libpulse")) << "a PulseAudio client";
    EXPECT_FALSE(mapped("libpipewire")) << "a PipeWire client";
    EXPECT_FALSE(mapped("libasound_module_")) << "an ALSA plugin";
    snd_pcm_close(pcm);
}

}  // namespace
}  // namespace zarnobel
