// The configuration files ALSA's library reads as it opens a device, as the environment names
// them. One that is not a regular file (a link to /dev/zero, a FIFO) would cost the opening thread
// memory or time without bound, so the speaker stays silent rather than open the device then.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zarnobel {

// The value of an environment variable, or nullptr where it is unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// ALSA_CONFIG_PATH's files (or the top configuration file where it is unset), the system's
// asound.conf and the user's own two, in the order ALSA reads them; "~/" stands for HOME.
std::vector<std::string> alsaConfigurationFiles(const EnvironmentLookup& environment);

// The first of the files that is there but neither a regular file nor a folder (which ALSA
// reads as a folder of .conf files); nothing where there is none.
std::optional<std::string> irregularConfigurationFile(const std::vector<std::string>& files);

}  // namespace zarnobel
