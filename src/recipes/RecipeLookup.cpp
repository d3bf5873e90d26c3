/*
 * Builds the ordered list of folders to search for the recipe file and picks the first one that
 * has it. The environment is read into a struct, which recipeFolders turns, together with the
 * installed folder, into the list: working folder, user data, system data, installed.
 * findRecipeFile then asks the caller's lookup in each folder in turn, so an earlier folder wins.
 */
#include "recipes/RecipeLookup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zarnobel {
namespace {

constexpr std::string_view workingDirectory = ".";
constexpr std::string_view defaultDataDirs = "/usr/local/share:/usr/share";
constexpr std::string_view ownFolder = "/zarnobel";

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isAbsolute(std::string_view path) {
    return path.starts_with('/');
}

// The folder without its trailing slashes, the root as the empty text, so that a folder name
// can follow.
std::string withoutTrailingSlashes(std::string_view path) {
    while (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    return std::string(path);
}

// A relative or empty dataHome is passed over in favour of home; with neither absolute there is no
// user folder.
std::optional<std::string> userDataFolder(const DataFolderVariables& variables) {
    if (isAbsolute(variables.dataHome)) {
        return withoutTrailingSlashes(variables.dataHome);
    }
    if (isAbsolute(variables.home)) {
        return withoutTrailingSlashes(variables.home) + "/.local/share";
    }
    return std::nullopt;
}

// Relative and empty entries are dropped and the order is kept: "/a/::b:/c" gives "/a" and "/c".
std::vector<std::string> systemDataFolders(std::string_view dataDirs) {
    if (dataDirs.empty()) {
        dataDirs = defaultDataDirs;
    }
    std::vector<std::string> folders;
    while (!dataDirs.empty()) {
        const std::size_t colon = dataDirs.find(':');
        const std::string_view entry = dataDirs.substr(0, colon);
        if (isAbsolute(entry)) {
            folders.push_back(withoutTrailingSlashes(entry));
        }
        dataDirs = colon == std::string_view::npos ? "" : dataDirs.substr(colon + 1);
    }
    return folders;
}

// The working folder adds no prefix, so a file found there keeps its bare name.
std::string pathIn(std::string_view folder, std::string_view entry) {
    if (folder == workingDirectory) {
        return std::string(entry);
    }
    return std::string(folder) + "/" + std::string(entry);
}

}  // namespace

DataFolderVariables dataFolderVariablesOfThisProcess() {
    return {.home = variable("HOME"),
            .dataHome = variable("XDG_DATA_HOME"),
            .dataDirs = variable("XDG_DATA_DIRS")};
}

std::string installedRecipesFolder() {
#ifdef ZARNOBEL_RECIPES_FROM_BINARY
    std::error_code failure;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failure);
    // The empty result is not absolute, so recipeFolders leaves it out.
    if (failure) {
        return {};
    }
    // Folds ".." by text alone: "../share/x" beside /opt/bin/app gives /opt/share/x.
    return (self.parent_path() / ZARNOBEL_RECIPES_FROM_BINARY).lexically_normal().string();
#else
    return {};  // the browser's build, which hands the program its recipes in its working folder
#endif
}

std::vector<std::string> recipeFolders(const DataFolderVariables& variables,
                                       std::string_view installedFolder) {
    std::vector<std::string> folders{std::string(workingDirectory)};
    if (const std::optional<std::string> user = userDataFolder(variables)) {
        folders.push_back(*user + std::string(ownFolder));
    }
    for (const std::string& system : systemDataFolders(variables.dataDirs)) {
        folders.push_back(system + std::string(ownFolder));
    }
    // Compared without trailing slashes, as the folders above were built, so
    // "/usr/share/zarnobel/" is not searched again when the default system folders already gave
    // it.
    const std::string installed = withoutTrailingSlashes(installedFolder);
    if (isAbsolute(installedFolder) &&
        std::find(folders.begin(), folders.end(), installed) == folders.end()) {
        folders.push_back(installed);
    }
    return folders;
}

std::string findRecipeFile(const std::vector<std::string>& folders, const FolderEntry& entryOf) {
    for (const std::string& folder : folders) {
        if (const std::optional<std::string> entry = entryOf(folder, recipeFileName)) {
            return pathIn(folder, *entry);
        }
    }
    // Found nowhere: the bare name is returned, so the result is never empty-handed and refers to
    // the working folder.
    return std::string(recipeFileName);
}

}  // namespace zarnobel
