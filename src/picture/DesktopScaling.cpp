#include "picture/DesktopScaling.h"

#include <charconv>

namespace zarnobel {
namespace {

constexpr double dotsPerInchAtScaleOne = 96.0;
constexpr std::string_view dpiResource = "Xft.dpi:";

// A whole number of at least 1 that is the whole text; nothing else.
int wholeFactor(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= 1 ? value : 0;
}

// The Xft.dpi resource's value, 0 where there is none.
double resourceDpi(std::string_view resources) {
    for (std::size_t start = 0; start < resources.size();) {
        const std::size_t end = resources.find('\n', start);
        std::string_view line = resources.substr(start, end - start);
        start = end == std::string_view::npos ? resources.size() : end + 1;
        if (!line.starts_with(dpiResource)) {
            continue;
        }
        line.remove_prefix(dpiResource.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        int dpi = 0;  // a fraction after it changes no whole scale worth having
        const auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        return error == std::errc{} && dpi > 0 ? dpi : 0;
    }
    return 0;
}

}  // namespace

double desktopScaling(std::string_view gdkScale, std::string_view xResources) {
    if (const int factor = wholeFactor(gdkScale); factor > 0) {
        return factor;
    }
    const double dpi = resourceDpi(xResources);
    return dpi >= dotsPerInchAtScaleOne ? dpi / dotsPerInchAtScaleOne : 1.0;
}

}  // namespace zarnobel
