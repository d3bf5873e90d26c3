/*
 * Tries the wordings in turn, wraps each to the window's width and returns the first whose lines
 * also fit its height. A wording fails when one of its words is wider than the window or when it
 * needs too many lines.
 */
#include "terminal/SmallTerminalNotice.h"

#include <array>
#include <optional>
#include <string_view>

namespace zarnobel {
namespace {

// Ordered from longest to shortest, because the first that fits is taken.
constexpr std::array<std::u32string_view, 3> forms{
    U"Zarnobel needs a terminal of at least 80 columns and 25 rows. Please enlarge this window.",
    U"80\u00D725 needed",
    U"80\u00D725",
};

// The text wrapped at its spaces into lines of at most `columns`; nothing where a word is longer.
std::optional<std::vector<std::u32string>> wrapAtWords(std::u32string_view text, int columns) {
    const auto width = static_cast<std::size_t>(columns);
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further space find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find(U' ', start), text.size());
        const std::u32string_view word = text.substr(start, end - start);
        if (word.size() > width) {
            return std::nullopt;
        }
        // The 1 is the joining space: "needed" after "80×25" takes 5 + 1 + 6 = 12 columns, so at
        // width 11 it starts a new line.
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= width) {
            lines.back() += U' ';
            lines.back() += word;
        } else {
            lines.emplace_back(word);
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::u32string> smallTerminalNotice(int columns, int rows) {
    for (const std::u32string_view form : forms) {
        auto lines = wrapAtWords(form, columns);
        if (lines && static_cast<int>(lines->size()) <= rows) {
            return *std::move(lines);
        }
    }
    return {};
}

}  // namespace zarnobel
