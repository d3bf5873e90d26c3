// Locales of the test's own, made with localedef into a temporary folder (LOCPATH), so that a
// test runs in Latin-1 or a CJK locale whatever the machine has installed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace zarnobel::e2e {

class MadeLocales {
  public:
    MadeLocales()
        : folder_(std::filesystem::temp_directory_path() /
                  ("zarnobel-locales-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        for (const auto& [source, charset] :
             {std::pair{"en_US", "ISO-8859-1"}, std::pair{"ja_JP", "UTF-8"}}) {
            const std::string name = std::string(source) + "." + charset;
            const std::string command = std::string("localedef -c -i ") + source + " -f " +
                                        charset + " '" + (folder_ / name).string() +
                                        "' >/dev/null 2>&1";
            [[maybe_unused]] const int status = std::system(command.c_str());
        }
    }
    ~MadeLocales() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    MadeLocales(const MadeLocales&) = delete;
    MadeLocales& operator=(const MadeLocales&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    bool has(const std::string& name) const {
        return std::filesystem::exists(folder_ / name / "LC_CTYPE");
    }

  private:
    std::filesystem::path folder_;
};

inline const MadeLocales& madeLocales() {
    static const MadeLocales locales;
    return locales;
}

}  // namespace zarnobel::e2e
