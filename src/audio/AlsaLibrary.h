// ALSA's library, opened when the speaker first opens its device rather than linked to the
// program, so that a start loads none of it: the speaker's opening thread loads it while the
// title is drawn. The speaker calls ALSA only through this table of its functions, found all or
// none.
#pragma once

#include <alsa/asoundlib.h>

#include <optional>

namespace zarnobel {

struct AlsaLibrary {
    decltype(&::snd_lib_error_set_handler) libErrorSetHandler;
    decltype(&::snd_config_update_free_global) configUpdateFreeGlobal;
    decltype(&::snd_pcm_open) pcmOpen;
    decltype(&::snd_pcm_close) pcmClose;
    decltype(&::snd_pcm_nonblock) pcmNonblock;
    decltype(&::snd_pcm_prepare) pcmPrepare;
    decltype(&::snd_pcm_drain) pcmDrain;
    decltype(&::snd_pcm_writei) pcmWritei;
    decltype(&::snd_pcm_recover) pcmRecover;
    decltype(&::snd_pcm_hw_params_malloc) pcmHwParamsMalloc;
    decltype(&::snd_pcm_hw_params_free) pcmHwParamsFree;
    decltype(&::snd_pcm_hw_params_any) pcmHwParamsAny;
    decltype(&::snd_pcm_hw_params_set_access) pcmHwParamsSetAccess;
    decltype(&::snd_pcm_hw_params_set_format) pcmHwParamsSetFormat;
    decltype(&::snd_pcm_hw_params_set_channels) pcmHwParamsSetChannels;
    decltype(&::snd_pcm_hw_params_set_rate_near) pcmHwParamsSetRateNear;
    decltype(&::snd_pcm_hw_params_set_period_time_near) pcmHwParamsSetPeriodTimeNear;
    decltype(&::snd_pcm_hw_params_set_buffer_time_near) pcmHwParamsSetBufferTimeNear;
    decltype(&::snd_pcm_hw_params) pcmHwParams;
    decltype(&::snd_pcm_sw_params_malloc) pcmSwParamsMalloc;
    decltype(&::snd_pcm_sw_params_free) pcmSwParamsFree;
    decltype(&::snd_pcm_sw_params_current) pcmSwParamsCurrent;
    decltype(&::snd_pcm_sw_params_set_start_threshold) pcmSwParamsSetStartThreshold;
    decltype(&::snd_pcm_sw_params) pcmSwParams;
};

// The one library the speaker loads; its name is fixed, never taken from the environment.
inline constexpr const char* alsaLibraryName = "libasound.so.2";

// Loads the named library and finds every function of the table in it; nothing where it does
// not load or lacks one, and then it is let go again. A loaded library stays for the rest of the
// process, so a copy of the table is good for as long as the program runs.
std::optional<AlsaLibrary> loadAlsaLibrary(const char* name);

// ALSA's library, loaded on the first call from whichever thread makes it, once; nullptr where it
// is missing, and the speaker is then silent.
const AlsaLibrary* alsaLibrary();

}  // namespace zarnobel
