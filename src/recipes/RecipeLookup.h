// Where recipe.lst is looked for when no file is named on the command line: the working
// directory first, then the user's data folder, then the system's data folders, as the XDG base
// directory rules name them, and last the folder the shipped recipes were installed in. Pure:
// the environment, the installed folder and the folders' entries are handed in.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnobel {

inline constexpr std::string_view recipeFileName = "recipe.lst";

// The variables the folders come from, as the environment has them; empty counts as unset.
struct DataFolderVariables {
    std::string home;      // HOME
    std::string dataHome;  // XDG_DATA_HOME
    std::string dataDirs;  // XDG_DATA_DIRS
};

DataFolderVariables dataFolderVariablesOfThisProcess();

// The folder the shipped recipe.lst is installed in, as the install's layout places it from the
// running program's own folder (a prefix such as /opt lies outside every XDG folder, and a staged
// install finds its own); empty where the build installs none (the browser's) or the program's
// path cannot be read.
std::string installedRecipesFolder();

// The folders to look in, in order: "." (the working directory), then $XDG_DATA_HOME/zarnobel
// (by default $HOME/.local/share/zarnobel), then the zarnobel folder of each folder of
// $XDG_DATA_DIRS (by default /usr/local/share:/usr/share), then the installed folder where it is
// none of those. A relative path is no folder.
std::vector<std::string> recipeFolders(const DataFolderVariables& variables,
                                       std::string_view installedFolder = {});

// The entry of a folder for a name, in any letter case, or nothing when it has none.
using FolderEntry =
    std::function<std::optional<std::string>(const std::string& folder, std::string_view name)>;

// The path of the first recipe.lst in the folders; where none has one, recipe.lst in the
// working directory, whose open then reports it missing.
std::string findRecipeFile(const std::vector<std::string>& folders, const FolderEntry& entryOf);

}  // namespace zarnobel
