/*
 * Lists the configuration files the environment leads to, and picks out the first that is neither
 * a regular file nor a folder. The environment comes in as a lookup function, and unset and empty
 * variables count the same. "~/" is expanded in one pass at the end, over files from every source.
 */
#include "audio/AlsaConfigurationFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <string_view>

namespace zarnobel {
namespace {

constexpr std::string_view topConfigurationFolder = "/usr/share/alsa";
constexpr std::string_view systemConfiguration = "/etc/asound.conf";
// ALSA parts the files of its path at colons and blanks.
constexpr std::string_view pathSeparators = ": \t\n";

std::string valueOf(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr ? value : "";
}

std::string withHome(const std::string& file, const std::string& home) {
    // With home /home/u, "~/a" becomes /home/u/a; a bare "~" or "~name/a" stays as it is.
    return file.starts_with("~/") ? home + file.substr(1) : file;
}

std::vector<std::string> configurationPath(const EnvironmentLookup& environment) {
    const std::string path = valueOf(environment, "ALSA_CONFIG_PATH");
    if (path.empty()) {
        const std::string folder = valueOf(environment, "ALSA_CONFIG_DIR");
        // A relative folder is ignored in favour of the top one.
        return {(folder.starts_with('/') ? folder : std::string(topConfigurationFolder)) +
                "/alsa.conf"};
    }
    std::vector<std::string> files;
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find_first_of(pathSeparators, start), path.size());
        // Skips the empty pieces between neighbouring separators: "a::b" gives a and b. A path of
        // separators alone gives no files.
        if (end > start) {
            files.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return files;
}

}  // namespace

std::vector<std::string> alsaConfigurationFiles(const EnvironmentLookup& environment) {
    const std::string home = valueOf(environment, "HOME");
    std::vector<std::string> files = configurationPath(environment);
    files.emplace_back(systemConfiguration);
    if (!home.empty()) {
        files.push_back(home + "/.asoundrc");
    }
    const std::string userConfig = valueOf(environment, "XDG_CONFIG_HOME");
    if (!userConfig.empty()) {
        files.push_back(userConfig + "/alsa/asoundrc");
    } else if (!home.empty()) {
        // Without XDG_CONFIG_HOME and HOME no user file is listed.
        files.push_back(home + "/.config/alsa/asoundrc");
    }
    for (std::string& file : files) {
        file = withHome(file, home);
    }
    return files;
}

std::optional<std::string> irregularConfigurationFile(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        struct stat status {};
        // stat follows links, so a link is judged by its target; a file it cannot reach is passed
        // over.
        if (::stat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
            !S_ISDIR(status.st_mode)) {
            return file;
        }
    }
    return std::nullopt;
}

}  // namespace zarnobel
