// The configuration files ALSA reads, from the environment; and which of them the speaker
// refuses to let ALSA read: only a regular file or a folder is read.
#include "audio/AlsaConfigurationFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CaseName.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;

// One row of the table: the variables that are set, and the files expected from them in exactly
// this order.
struct FilesCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> files;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of its raw bytes.
void PrintTo(const FilesCase& test, std::ostream* out) {
    *out << test.name;
}

// In the second row the path splits at colons and blanks into three files, "~" becomes HOME and
// the empty pieces are dropped; the list replaces only the main alsa.conf. In the third,
// XDG_CONFIG_HOME takes the place of /home/u/.config. Without HOME, the last row has no files of
// the user.
const FilesCase filesCases[] = {
    {"Defaults",
     {{"HOME", "/home/u"}},
     {"/usr/share/alsa/alsa.conf", "/etc/asound.conf", "/home/u/.asoundrc",
      "/home/u/.config/alsa/asoundrc"}},
    {"ConfigPathAtColonsAndBlanks",
     {{"HOME", "/home/u"}, {"ALSA_CONFIG_PATH", "/dev/zero:~/a.conf b.conf::"}},
     {"/dev/zero", "/home/u/a.conf", "b.conf", "/etc/asound.conf", "/home/u/.asoundrc",
      "/home/u/.config/alsa/asoundrc"}},
    {"ConfigFolderAndUserConfig",
     {{"HOME", "/home/u"}, {"ALSA_CONFIG_DIR", "/opt/alsa"}, {"XDG_CONFIG_HOME", "/x"}},
     {"/opt/alsa/alsa.conf", "/etc/asound.conf", "/home/u/.asoundrc", "/x/alsa/asoundrc"}},
    {"RelativeConfigFolderIgnoredNoHome",
     {{"ALSA_CONFIG_DIR", "alsa"}},
     {"/usr/share/alsa/alsa.conf", "/etc/asound.conf"}},
};

class AlsaConfigurationFiles : public testing::TestWithParam<FilesCase> {};

TEST_P(AlsaConfigurationFiles, FromTheEnvironment) {
    const FilesCase& test = GetParam();
    // Stands in for getenv: null for a variable that is not set. The pointers lead into the row's
    // own map, which outlives the call.
    const auto lookup = [&](const char* name) -> const char* {
        const auto found = test.environment.find(name);
        return found != test.environment.end() ? found->second.c_str() : nullptr;
    };
    EXPECT_EQ(alsaConfigurationFiles(lookup), test.files);
}

INSTANTIATE_TEST_SUITE_P(Speaker, AlsaConfigurationFiles, testing::ValuesIn(filesCases),
                         caseName<FilesCase>);

// A device, a link to one and a FIFO are refused; a missing file, a regular one, a link to one
// and a folder are not.
TEST(AlsaConfigurationFiles, OnlyRegularFilesAndFoldersAreRead) {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's final name over
    // the X's.
    char pattern[] = "/tmp/alsa-configuration-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is checked.
    std::ofstream(folder / "asoundrc") << "pcm.!default { type null }\n";
    fs::create_symlink(folder / "asoundrc", folder / "link");
    fs::create_directory(folder / "conf.d");
    fs::create_symlink("/dev/zero", folder / "zero");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // The missing file comes first and the regular one second; the mixed lists below pick entries
    // by index.
    const std::string readable[] = {(folder / "missing").string(), (folder / "asoundrc").string(),
                                    (folder / "link").string(), (folder / "conf.d").string()};
    for (const std::string& file : readable) {
        EXPECT_EQ(irregularConfigurationFile({file}), std::nullopt) << file;
    }
    for (const std::string& file :
         {std::string("/dev/zero"), (folder / "zero").string(), (folder / "fifo").string()}) {
        // The refused file stands third, so the two before it must be passed over. The result is
        // the path as given: for the link it is the link's own path, not /dev/zero.
        EXPECT_EQ(irregularConfigurationFile({readable[0], readable[1], file, readable[2]}),
                  std::optional<std::string>(file));
    }
    // Removes symbolic links themselves without following them, so /dev/zero is not touched.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zarnobel
