// The environment every test that runs the program or its session gets: a folder of its own
// holding HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and the one folder of
// XDG_DATA_DIRS, an ALSA configuration of its own with an .asoundrc naming the device, and the
// locale, TERM, COLORTERM and DISPLAY the test states. Nothing else of the machine's environment
// reaches a test but PATH, TMPDIR and the sanitizers' options.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

extern char** environ;

namespace zarnobel::test {

// The hook of ALSA's configuration that loads the user's files: in a test environment only the
// home's .asoundrc.
inline constexpr std::string_view asoundrcOnly =
    "@hooks [ { func load files [ \"~/.asoundrc\" ] errors false } ]";

// ALSA's own configuration (its alsa.conf, with the devices it defines) with the hook that
// loads the machine's files (conf.d, /etc/asound.conf, whose hooks may load a sound server's
// client into the program) replaced by one that loads only the home's .asoundrc. A plugin that
// the .asoundrc names by its type (pulse, for a test's own server) is still found in ALSA's
// plugin folder. Where ALSA's file is not there, the null device alone.
inline std::string testAlsaConfiguration(
    const std::filesystem::path& alsaConf = "/usr/share/alsa/alsa.conf") {
    std::ifstream file(alsaConf, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const std::size_t hooks = text.find("\n@hooks [");
    int depth = 0;
    for (std::size_t at = hooks == std::string::npos ? text.size() : text.find('[', hooks);
         at < text.size(); ++at) {
        depth += text[at] == '[' ? 1 : text[at] == ']' ? -1 : 0;
        if (depth == 0) {
            return text.substr(0, hooks + 1) + std::string(asoundrcOnly) + text.substr(at + 1);
        }
    }
    return "pcm.null { type null }\n" + std::string(asoundrcOnly) + "\n";
}

// ALSA's default device that takes every sample and keeps none: what a test that records no
// sound plays to, whatever the machine's own ALSA configuration names.
inline constexpr std::string_view nullSoundDevice = "pcm.!default { type null }\n";

// ALSA's default device writing what it is given into a WAV file.
inline std::string soundRecordedInto(const std::filesystem::path& wavFile) {
    return "pcm.!default { type file; slave.pcm \"null\"; file \"" + wavFile.string() +
           "\"; format \"wav\" }\n";
}

// What a test states of its environment; every field has the value most tests want.
struct EnvironmentSettings {
    // LANG; no LC_* variable is set unless `variables` names it.
    std::string locale = "C.UTF-8";
    // TERM and COLORTERM; nothing to leave the variable unset.
    std::optional<std::string> term = "xterm-256color";
    std::optional<std::string> colorTerm = "truecolor";
    // DISPLAY; unset unless the test names a display.
    std::optional<std::string> display;
    // The home's .asoundrc.
    std::string asoundrc = std::string(nullSoundDevice);
    // More variables, or other values for the ones above (HOME, XDG_DATA_DIRS...).
    std::map<std::string, std::string> variables;
    // Variables left out after that.
    std::vector<std::string> unset;
};

class TestEnvironment {
  public:
    explicit TestEnvironment(const EnvironmentSettings& settings = {})
        : root_(makeRoot()),
          home_(root_ / "home"),
          dataHome_(home_ / ".local/share"),
          configHome_(home_ / ".config"),
          runtime_(root_ / "runtime"),
          dataDirectory_(root_ / "data") {
        for (const auto& folder :
             {home_, dataHome_, configHome_, runtime_, dataDirectory_, root_ / "config"}) {
            std::filesystem::create_directories(folder);
        }
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        writeAsoundrc(settings.asoundrc);
        writeFile(root_ / "alsa.conf", testAlsaConfiguration());
        variables_ = {
            {"ALSA_CONFIG_PATH", (root_ / "alsa.conf").string()},
            {"HOME", home_.string()},
            {"XDG_DATA_HOME", dataHome_.string()},
            {"XDG_CONFIG_HOME", configHome_.string()},
            {"XDG_RUNTIME_DIR", runtime_.string()},
            {"XDG_DATA_DIRS", dataDirectory_.string()},
            {"XDG_CONFIG_DIRS", (root_ / "config").string()},
            {"LANG", settings.locale},
            {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        };
        // Where tools are found, where scratch files go, and how a sanitized program reports:
        // the test run's own, not the machine's configuration.
        for (const char* name : {"PATH", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS",
                                 "ASAN_SYMBOLIZER_PATH"}) {
            if (const char* value = ::getenv(name)) {
                variables_[name] = value;
            }
        }
        setIfGiven("TERM", settings.term);
        setIfGiven("COLORTERM", settings.colorTerm);
        setIfGiven("DISPLAY", settings.display);
        for (const auto& [name, value] : settings.variables) {
            variables_[name] = value;
        }
        for (const auto& name : settings.unset) {
            variables_.erase(name);
        }
    }

    ~TestEnvironment() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The folder that holds all the others; a test may keep its own files here too.
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& home() const { return home_; }
    const std::filesystem::path& dataHome() const { return dataHome_; }
    const std::filesystem::path& configHome() const { return configHome_; }
    const std::filesystem::path& runtimeDirectory() const { return runtime_; }
    // The one folder of XDG_DATA_DIRS, empty unless a test puts something there.
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

    void set(const std::string& name, const std::string& value) { variables_[name] = value; }
    void unset(const std::string& name) { variables_.erase(name); }
    void writeAsoundrc(std::string_view configuration) const {
        writeFile(home_ / ".asoundrc", configuration);
    }

    // What openbox reads from the data folders: the themes it draws its frames with.
    void provideOpenboxData() const {
        std::error_code exists;
        std::filesystem::create_directory_symlink("/usr/share/themes", dataDirectory_ / "themes",
                                                  exists);
    }

    const std::map<std::string, std::string>& variables() const { return variables_; }

    // "NAME=value" entries for execve, with `overrides` set or replaced.
    std::vector<std::string> entries(
        const std::map<std::string, std::string>& overrides = {}) const {
        auto all = variables_;
        for (const auto& [name, value] : overrides) {
            all[name] = value;
        }
        std::vector<std::string> result;
        for (const auto& [name, value] : all) {
            result.push_back(name + "=" + value);
        }
        return result;
    }

    // Makes this the whole environment of the calling process, for a session that runs in the
    // test itself and for the children that inherit it. Call it before any thread starts.
    void applyToThisProcess() const {
        std::vector<std::string> names;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            names.emplace_back(text.substr(0, text.find('=')));
        }
        for (const auto& name : names) {
            ::unsetenv(name.c_str());
        }
        for (const auto& [name, value] : variables_) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }

  private:
    static std::filesystem::path makeRoot() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarnobel-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        return pattern;
    }

    static void writeFile(const std::filesystem::path& path, std::string_view bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            throw std::runtime_error("cannot write " + path.string());
        }
    }

    void setIfGiven(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            variables_[name] = *value;
        }
    }

    std::filesystem::path root_;
    std::filesystem::path home_;
    std::filesystem::path dataHome_;
    std::filesystem::path configHome_;
    std::filesystem::path runtime_;
    std::filesystem::path dataDirectory_;
    std::map<std::string, std::string> variables_;
};

// The environment of the test process itself, made and applied at the first call (the tests'
// main makes that call before any test) and removed when the process ends normally. In-process
// sessions read it; children started with the process's environment inherit it.
inline const TestEnvironment& hermeticProcess() {
    static const TestEnvironment environment;
    static const bool applied = (environment.applyToThisProcess(), true);
    (void)applied;
    return environment;
}

}  // namespace zarnobel::test
