#include "audio/AlsaLibrary.h"

#include <gtest/gtest.h>

#include <bit>
#include <future>
#include <string>
#include <vector>

#include "audio/AlsaSpeaker.h"

namespace zarnobel {
namespace {

// One function of the loaded table beside the one the linker bound in this test program, which
// links ALSA as the program once did.
struct Binding {
    std::string name;
    void* loaded;
    void* linked;
};

template <typename Function>
Binding binding(std::string name, Function loaded, Function linked) {
    return {std::move(name), std::bit_cast<void*>(loaded), std::bit_cast<void*>(linked)};
}

std::vector<Binding> bindings(const AlsaLibrary& alsa) {
    return {
        binding("snd_lib_error_set_handler", alsa.libErrorSetHandler, &snd_lib_error_set_handler),
        binding("snd_config_update_free_global", alsa.configUpdateFreeGlobal,
                &snd_config_update_free_global),
        binding("snd_pcm_open", alsa.pcmOpen, &snd_pcm_open),
        binding("snd_pcm_close", alsa.pcmClose, &snd_pcm_close),
        binding("snd_pcm_nonblock", alsa.pcmNonblock, &snd_pcm_nonblock),
        binding("snd_pcm_prepare", alsa.pcmPrepare, &snd_pcm_prepare),
        binding("snd_pcm_drain", alsa.pcmDrain, &snd_pcm_drain),
        binding("snd_pcm_writei", alsa.pcmWritei, &snd_pcm_writei),
        binding("snd_pcm_recover", alsa.pcmRecover, &snd_pcm_recover),
        binding("snd_pcm_hw_params_malloc", alsa.pcmHwParamsMalloc, &snd_pcm_hw_params_malloc),
        binding("snd_pcm_hw_params_free", alsa.pcmHwParamsFree, &snd_pcm_hw_params_free),
        binding("snd_pcm_hw_params_any", alsa.pcmHwParamsAny, &snd_pcm_hw_params_any),
        binding("snd_pcm_hw_params_set_access", alsa.pcmHwParamsSetAccess,
                &snd_pcm_hw_params_set_access),
        binding("snd_pcm_hw_params_set_format", alsa.pcmHwParamsSetFormat,
                &snd_pcm_hw_params_set_format),
        binding("snd_pcm_hw_params_set_channels", alsa.pcmHwParamsSetChannels,
                &snd_pcm_hw_params_set_channels),
        binding("snd_pcm_hw_params_set_rate_near", alsa.pcmHwParamsSetRateNear,
                &snd_pcm_hw_params_set_rate_near),
        binding("snd_pcm_hw_params_set_period_time_near", alsa.pcmHwParamsSetPeriodTimeNear,
                &snd_pcm_hw_params_set_period_time_near),
        binding("snd_pcm_hw_params_set_buffer_time_near", alsa.pcmHwParamsSetBufferTimeNear,
                &snd_pcm_hw_params_set_buffer_time_near),
        binding("snd_pcm_hw_params", alsa.pcmHwParams, &snd_pcm_hw_params),
        binding("snd_pcm_sw_params_malloc", alsa.pcmSwParamsMalloc, &snd_pcm_sw_params_malloc),
        binding("snd_pcm_sw_params_free", alsa.pcmSwParamsFree, &snd_pcm_sw_params_free),
        binding("snd_pcm_sw_params_current", alsa.pcmSwParamsCurrent, &snd_pcm_sw_params_current),
        binding("snd_pcm_sw_params_set_start_threshold", alsa.pcmSwParamsSetStartThreshold,
                &snd_pcm_sw_params_set_start_threshold),
        binding("snd_pcm_sw_params", alsa.pcmSwParams, &snd_pcm_sw_params),
    };
}

// Each name finds its own function, and in the version the linker binds: several of the
// hardware settings keep an older version beside the current one, with other arguments.
TEST(AlsaLibrary, FindsEveryFunctionAsTheLinkerBindsIt) {
    const auto alsa = loadAlsaLibrary(alsaLibraryName);
    ASSERT_TRUE(alsa.has_value()) << alsaLibraryName << " did not load";
    for (const Binding& each : bindings(*alsa)) {
        EXPECT_NE(each.loaded, nullptr) << each.name;
        EXPECT_EQ(each.loaded, each.linked) << each.name;
    }
}

// The program's copy loads once, whichever threads ask for it first.
TEST(AlsaLibrary, LoadsOnceForEveryThread) {
    std::vector<std::future<const AlsaLibrary*>> askers;
    for (int i = 0; i < 4; ++i) {
        askers.push_back(std::async(std::launch::async, [] { return alsaLibrary(); }));
    }
    const AlsaLibrary* first = alsaLibrary();
    ASSERT_NE(first, nullptr);
    for (auto& asker : askers) {
        EXPECT_EQ(asker.get(), first);
    }
}

// A library that is not there, and one that loads but lacks the functions, give no table; and
// without a table there is no speaker, as when no device opens.
TEST(AlsaLibrary, AMissingLibraryOrFunctionLeavesTheSpeakerSilent) {
    for (const char* name : {"libzarnobel-no-such-sound-library.so.2", "libc.so.6"}) {
        EXPECT_FALSE(loadAlsaLibrary(name).has_value()) << name;
    }
    EXPECT_EQ(AlsaSpeaker::open(nullptr, "default"), nullptr);
}

}  // namespace
}  // namespace zarnobel
