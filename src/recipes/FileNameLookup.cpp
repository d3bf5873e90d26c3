/*
 * Scans a directory once for a name, keeping the entries that differ from it only in letter case
 * as fallbacks for an exact match.
 */
#include "recipes/FileNameLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zarnobel {
namespace {

// Changes only A to Z, whatever the locale; bytes above 127 must match exactly.
char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a')
                                                : character;
}

bool equalIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

std::optional<std::string> findEntryIgnoringCase(const std::string& directory,
                                                 std::string_view name) {
    const std::unique_ptr<DIR, DirectoryCloser> listing(opendir(directory.c_str()));
    if (!listing) {
        struct stat entry {};
        const std::string path = directory + "/" + std::string(name);
        // lstat does not follow a link, so a dangling link counts as present, as it would in a
        // listing.
        return ::lstat(path.c_str(), &entry) == 0 ? std::optional<std::string>(name) : std::nullopt;
    }
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string_view entryName = entry->d_name;
        if (entryName == name) {
            // An exact match wins even when other spellings came up before it.
            return std::string(name);
        }
        if (equalIgnoringCase(entryName, name)) {
            matches.emplace_back(entryName);
        }
    }
    if (matches.empty()) {
        return std::nullopt;
    }
    // readdir promises no order, so the smallest is taken: RECIPE.LST beats Recipe.lst, since E
    // (69) sorts before e (101).
    return *std::min_element(matches.begin(), matches.end());
}

std::string findNameIgnoringCase(const std::string& directory, std::string_view name) {
    return findEntryIgnoringCase(directory, name).value_or(std::string(name));
}

}  // namespace zarnobel
