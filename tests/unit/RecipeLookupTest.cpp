// Where recipe.lst is looked for: the working directory, then the user's data folder, then each
// system data folder, as the environment names them; and which file is opened for a set of
// folders that hold one.
#include "recipes/RecipeLookup.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zarnobel {
namespace {

using Folders = std::vector<std::string>;

// One environment and the whole folder list it must give. A variable left out of the braces keeps
// its default, which the cases take to mean unset.
struct FoldersCase {
    const char* name;
    DataFolderVariables variables;
    Folders folders;
};

TEST(RecipeLookup, FoldersComeFromTheEnvironmentInOrder) {
    // An absolute data home replaces the folder under home; a relative one falls back to it. Data
    // dirs are split at colons and relative or empty parts drop out, so "share::./x:/opt/share:"
    // leaves /opt/share alone. The two /usr folders stand in when the variable is unset, not when
    // its parts were all dropped, as "share" shows. A slash is not doubled: "/a/share/" gives
    // /a/share/zarnobel and "/" gives /zarnobel.
    const FoldersCase cases[] = {
        {"AllUnset", {}, {".", "/usr/local/share/zarnobel", "/usr/share/zarnobel"}},
        {"HomeOnly",
         {.home = "/home/ann"},
         {".", "/home/ann/.local/share/zarnobel", "/usr/local/share/zarnobel",
          "/usr/share/zarnobel"}},
        {"DataHomeOverHome",
         {.home = "/home/ann", .dataHome = "/data/ann"},
         {".", "/data/ann/zarnobel", "/usr/local/share/zarnobel", "/usr/share/zarnobel"}},
        {"RelativeDataHomeIsIgnored",
         {.home = "/home/ann", .dataHome = "data"},
         {".", "/home/ann/.local/share/zarnobel", "/usr/local/share/zarnobel",
          "/usr/share/zarnobel"}},
        {"RelativeHomeIsNoFolder",
         {.home = "ann"},
         {".", "/usr/local/share/zarnobel", "/usr/share/zarnobel"}},
        {"SeveralDataDirsInOrder",
         {.home = "/h", .dataDirs = "/b/share:/a/share/:/c"},
         {".", "/h/.local/share/zarnobel", "/b/share/zarnobel", "/a/share/zarnobel",
          "/c/zarnobel"}},
        {"RelativeAndEmptyDataDirsAreIgnored",
         {.home = "/h", .dataDirs = "share::./x:/opt/share:"},
         {".", "/h/.local/share/zarnobel", "/opt/share/zarnobel"}},
        {"OnlyRelativeDataDirsGiveNone",
         {.home = "/h", .dataDirs = "share"},
         {".", "/h/.local/share/zarnobel"}},
        {"RootFolders",
         {.home = "/", .dataDirs = "/"},
         {".", "/.local/share/zarnobel", "/zarnobel"}},
    };
    for (const FoldersCase& folders : cases) {
        // Whole lists are compared, so a wrong order, a missing folder and an extra one all fail;
        // the row's name is printed and the loop goes on.
        EXPECT_EQ(recipeFolders(folders.variables), folders.folders) << folders.name;
    }
}

// The installed folder comes last, after every XDG folder, so that a prefix outside them (/opt)
// finds its shipped recipes; where an XDG folder names it already, it is not looked in twice.
struct InstalledCase {
    const char* name;
    DataFolderVariables variables;
    // Given as the complete folder: no /zarnobel is added to it, unlike the entries of the data
    // dirs.
    const char* installed;
    Folders folders;
};

TEST(RecipeLookup, TheInstalledFolderComesAfterTheXdgFolders) {
    // A trailing slash is cut, so /opt/share/zarnobel/ is listed without it. A folder the
    // environment gave already keeps its earlier place: /d/zarnobel stays second instead of moving
    // to the end. A relative path adds nothing.
    const InstalledCase cases[] = {
        {"OutsideTheDataDirs",
         {.home = "/h"},
         "/opt/zarnobel/share/zarnobel",
         {".", "/h/.local/share/zarnobel", "/usr/local/share/zarnobel", "/usr/share/zarnobel",
          "/opt/zarnobel/share/zarnobel"}},
        {"AfterDataDirsOfTheUser",
         {.home = "/h", .dataDirs = "/srv/share"},
         "/opt/share/zarnobel/",
         {".", "/h/.local/share/zarnobel", "/srv/share/zarnobel", "/opt/share/zarnobel"}},
        {"AmongTheDataDirsOnce",
         {.home = "/h"},
         "/usr/share/zarnobel",
         {".", "/h/.local/share/zarnobel", "/usr/local/share/zarnobel", "/usr/share/zarnobel"}},
        {"TheUsersOwnOnce",
         {.dataHome = "/d"},
         "/d/zarnobel",
         {".", "/d/zarnobel", "/usr/local/share/zarnobel", "/usr/share/zarnobel"}},
        {"NoneOrRelativeIsNoFolder",
         {.home = "/h", .dataDirs = "/a"},
         "share/zarnobel",
         {".", "/h/.local/share/zarnobel", "/a/zarnobel"}},
    };
    for (const InstalledCase& test : cases) {
        EXPECT_EQ(recipeFolders(test.variables, test.installed), test.folders) << test.name;
    }
    // An empty installed folder must act exactly as leaving the argument out.
    EXPECT_EQ(recipeFolders({.home = "/h"}, ""), recipeFolders({.home = "/h"}));
}

struct FindCase {
    const char* name;
    std::set<std::string> files;  // the recipe files there are, by folder and entry
    // The path findRecipeFile must return: the entry as spelled in its folder, without "./" for
    // the working directory, or plain recipe.lst when no folder has one.
    std::string opened;
};

TEST(RecipeLookup, TheFirstFolderThatHasTheFileWins) {
    const Folders folders = {".", "/home/ann/.local/share/zarnobel", "/usr/local/share/zarnobel",
                             "/usr/share/zarnobel"};
    const FindCase cases[] = {
        {"WorkingDirectoryFirst",
         {"./recipe.lst", "/home/ann/.local/share/zarnobel/recipe.lst",
          "/usr/share/zarnobel/recipe.lst"},
         "recipe.lst"},
        {"WorkingDirectoryInOtherLetters",
         {"./RECIPE.LST", "/usr/share/zarnobel/recipe.lst"},
         "RECIPE.LST"},
        {"UserFolderBeforeTheSystem's",
         {"/home/ann/.local/share/zarnobel/recipe.lst", "/usr/share/zarnobel/recipe.lst"},
         "/home/ann/.local/share/zarnobel/recipe.lst"},
        {"SystemFoldersInOrder",
         {"/usr/local/share/zarnobel/Recipe.lst", "/usr/share/zarnobel/recipe.lst"},
         "/usr/local/share/zarnobel/Recipe.lst"},
        {"LastSystemFolder", {"/usr/share/zarnobel/recipe.lst"}, "/usr/share/zarnobel/recipe.lst"},
        {"NoneHasIt", {"/elsewhere/recipe.lst"}, "recipe.lst"},
    };
    for (const FindCase& find : cases) {
        // Stands in for a look into a real folder. It returns the first file directly in the
        // folder without comparing names, so a case may list nothing there but spellings of
        // recipe.lst.
        const auto entryOf = [&](const std::string& folder,
                                 std::string_view name) -> std::optional<std::string> {
            EXPECT_EQ(name, "recipe.lst");
            for (const std::string& file : find.files) {
                // The added slash keeps a folder from matching a longer name that begins alike,
                // and the search for a further slash turns down files in deeper folders.
                if (file.starts_with(folder + "/") &&
                    file.find('/', folder.size() + 1) == std::string::npos) {
                    // For folder "." the cut is at 2, so "./RECIPE.LST" gives RECIPE.LST.
                    return file.substr(folder.size() + 1);
                }
            }
            return std::nullopt;
        };
        EXPECT_EQ(findRecipeFile(folders, entryOf), find.opened) << find.name;
    }
}

}  // namespace
}  // namespace zarnobel
