/*
 * Loads a sound library at run time and fills a table of function pointers from it.
 * loadAlsaLibrary opens the library and passes its handle to findAll, which looks up each name
 * through find. A table is handed out only when every lookup succeeded. alsaLibrary keeps the
 * outcome of one such load for the whole process.
 */
#include "audio/AlsaLibrary.h"

#include <dlfcn.h>

#include <bit>

namespace zarnobel {

namespace {

// Finds one function by its name. dlsym gives a name's current version, the one the linker would
// bind (ALSA keeps older versions of some functions beside it).
template <typename Function>
bool find(void* handle, const char* name, Function& function) {
    // The target type comes from the table's field, so nothing here checks that a name and its
    // field belong together.
    function = std::bit_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// The chain stops at the first missing name and leaves the later fields null. A field added to the
// table needs its own line here, or it stays null while loading still succeeds.
bool findAll(void* handle, AlsaLibrary& alsa) {
    return find(handle, "snd_lib_error_set_handler", alsa.libErrorSetHandler) &&
           find(handle, "snd_config_update_free_global", alsa.configUpdateFreeGlobal) &&
           find(handle, "snd_pcm_open", alsa.pcmOpen) &&
           find(handle, "snd_pcm_close", alsa.pcmClose) &&
           find(handle, "snd_pcm_nonblock", alsa.pcmNonblock) &&
           find(handle, "snd_pcm_prepare", alsa.pcmPrepare) &&
           find(handle, "snd_pcm_drain", alsa.pcmDrain) &&
           find(handle, "snd_pcm_writei", alsa.pcmWritei) &&
           find(handle, "snd_pcm_recover", alsa.pcmRecover) &&
           find(handle, "snd_pcm_hw_params_malloc", alsa.pcmHwParamsMalloc) &&
           find(handle, "snd_pcm_hw_params_free", alsa.pcmHwParamsFree) &&
           find(handle, "snd_pcm_hw_params_any", alsa.pcmHwParamsAny) &&
           find(handle, "snd_pcm_hw_params_set_access", alsa.pcmHwParamsSetAccess) &&
           find(handle, "snd_pcm_hw_params_set_format", alsa.pcmHwParamsSetFormat) &&
           find(handle, "snd_pcm_hw_params_set_channels", alsa.pcmHwParamsSetChannels) &&
           find(handle, "snd_pcm_hw_params_set_rate_near", alsa.pcmHwParamsSetRateNear) &&
           find(handle, "snd_pcm_hw_params_set_period_time_near",
                alsa.pcmHwParamsSetPeriodTimeNear) &&
           find(handle, "snd_pcm_hw_params_set_buffer_time_near",
                alsa.pcmHwParamsSetBufferTimeNear) &&
           find(handle, "snd_pcm_hw_params", alsa.pcmHwParams) &&
           find(handle, "snd_pcm_sw_params_malloc", alsa.pcmSwParamsMalloc) &&
           find(handle, "snd_pcm_sw_params_free", alsa.pcmSwParamsFree) &&
           find(handle, "snd_pcm_sw_params_current", alsa.pcmSwParamsCurrent) &&
           find(handle, "snd_pcm_sw_params_set_start_threshold",
                alsa.pcmSwParamsSetStartThreshold) &&
           find(handle, "snd_pcm_sw_params", alsa.pcmSwParams);
}

}  // namespace

std::optional<AlsaLibrary> loadAlsaLibrary(const char* name) {
    // Every reference bound now, so that a library that cannot serve fails here and not later
    // in the render thread.
    void* const handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    AlsaLibrary alsa{};
    if (!findAll(handle, alsa)) {
        ::dlclose(handle);
        return std::nullopt;
    }
    // The handle is not kept or closed on success, because the pointers hold only while the
    // library stays loaded.
    return alsa;
}

const AlsaLibrary* alsaLibrary() {
    // Initialised once even when threads call together. A failed load is remembered too, so later
    // calls get nullptr without another try.
    static const std::optional<AlsaLibrary> library = loadAlsaLibrary(alsaLibraryName);
    return library ? &*library : nullptr;
}

}  // namespace zarnobel
