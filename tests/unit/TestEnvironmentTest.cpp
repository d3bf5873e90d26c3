// The test environment: what a test process and each program a harness starts may rely on, and
// that nothing else of the machine reaches them.
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TestFiles.h"

extern char** environ;

namespace zarnobel::test {
namespace {

namespace fs = std::filesystem;

// The variables a test environment has without a test asking for more.
const std::set<std::string> testVariables = {"ALSA_CONFIG_PATH",
                                             "HOME",
                                             "XDG_DATA_HOME",
                                             "XDG_CONFIG_HOME",
                                             "XDG_RUNTIME_DIR",
                                             "XDG_DATA_DIRS",
                                             "XDG_CONFIG_DIRS",
                                             "LANG",
                                             "TERM",
                                             "COLORTERM",
                                             "PATH",
                                             "TMPDIR",
                                             "ASAN_OPTIONS",
                                             "UBSAN_OPTIONS",
                                             "LSAN_OPTIONS",
                                             "ASAN_SYMBOLIZER_PATH"};

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

// The tests' main has given this process its environment before any test: the machine's
// HOME, data folders, sound server, display and locale are none of it.
TEST(TestEnvironment, TheTestProcessHasOnlyItsOwn) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        EXPECT_TRUE(testVariables.contains(text.substr(0, text.find('=')))) << text;
    }
    const fs::path home = variable("HOME");
    EXPECT_EQ(home, hermeticProcess().home());
    EXPECT_EQ(contentsOf(home / ".asoundrc"), nullSoundDevice);
    EXPECT_EQ(contentsOf(variable("ALSA_CONFIG_PATH")), testAlsaConfiguration());
    for (const char* name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_DIRS"}) {
        const fs::path folder = variable(name);
        EXPECT_TRUE(fs::is_directory(folder)) << name << "=" << folder;
        EXPECT_EQ(folder.string().rfind(hermeticProcess().root().string(), 0), 0U)
            << name << " lies outside the test's folder";
    }
    EXPECT_TRUE(fs::is_empty(variable("XDG_DATA_DIRS"))) << "no installed data is found";
    EXPECT_EQ(variable("LANG"), "C.UTF-8");
    EXPECT_EQ(variable("TERM"), "xterm-256color");
    EXPECT_EQ(variable("COLORTERM"), "truecolor");
    EXPECT_EQ(variable("DISPLAY"), "(unset)");
}

// A test states what it needs: another .asoundrc, a display, more variables or fewer.
TEST(TestEnvironment, HoldsWhatTheTestStates) {
    const TestEnvironment environment({
        .locale = "C",
        .colorTerm = std::nullopt,
        .display = ":7",
        .asoundrc = soundRecordedInto("/somewhere/OUT.wav"),
        .variables = {{"PULSE_SERVER", "unix:/somewhere/native"}},
        .unset = {"TERM"},
    });
    EXPECT_EQ(contentsOf(environment.home() / ".asoundrc"),
              "pcm.!default { type file; slave.pcm \"null\"; file \"/somewhere/OUT.wav\"; "
              "format \"wav\" }\n");
    const auto& variables = environment.variables();
    EXPECT_EQ(variables.at("LANG"), "C");
    EXPECT_EQ(variables.at("DISPLAY"), ":7");
    EXPECT_EQ(variables.at("PULSE_SERVER"), "unix:/somewhere/native");
    EXPECT_FALSE(variables.contains("TERM"));
    EXPECT_FALSE(variables.contains("COLORTERM"));
    EXPECT_EQ(variables.at("HOME"), environment.home().string());
    EXPECT_NE(environment.root(), hermeticProcess().root()) << "a folder of its own";
}

// ALSA's own configuration stays, but for the hook that loads the machine's files.
TEST(TestEnvironment, AlsaConfigurationLoadsOnlyTheHomesAsoundrc) {
    const TestEnvironment environment;
    const fs::path alsaConf = environment.root() / "machine-alsa.conf";
    std::ofstream(alsaConf) << "# ALSA\n@hooks [\n\t{ func load files [ \"/etc/alsa/conf.d\" "
                               "\"~/.asoundrc\" ] errors false }\n]\npcm.null { type null }\n"
                               "cards.@hooks [ { func load files [ \"x\" ] } ]\n";
    EXPECT_EQ(testAlsaConfiguration(alsaConf),
              "# ALSA\n" + std::string(asoundrcOnly) +
                  "\npcm.null { type null }\ncards.@hooks [ { func load files [ \"x\" ] } ]\n");
    EXPECT_EQ(testAlsaConfiguration(environment.root() / "none"),
              "pcm.null { type null }\n" + std::string(asoundrcOnly) + "\n");
}

TEST(TestEnvironment, ItsFolderGoesWithIt) {
    fs::path root;
    {
        const TestEnvironment environment;
        root = environment.root();
        EXPECT_TRUE(fs::is_directory(environment.runtimeDirectory()));
    }
    EXPECT_FALSE(fs::exists(root));
}

}  // namespace
}  // namespace zarnobel::test
