// The reference library as constant data: sub-menus, topics, pages and their lines.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "shell/Banner.h"

namespace zarnobel::library {

enum class LineKind {
    heading,    // 15 on 0, with line end
    underline,  // a run of "-" in 14 on 0, with line end
    body,       // 7 on 0, with line end
    label,      // the label in 15 on 0 without line end, then its text in 7 on 0 with line end
    blank,      // an empty line in the colours it gives (no visible effect)
};

struct Line {
    LineKind kind = LineKind::body;
    std::string_view text;        // heading or body text, or a label
    std::string_view afterLabel;  // the text that follows a label on its row
    int dashes = 0;               // length of an underline
    int row = 0;                  // where given (row > 0), a locate comes first
    int column = 0;
    Color foreground = Color::lightGrey;  // a blank line's colour set
};

constexpr Line heading(std::string_view text) {
    return {.kind = LineKind::heading, .text = text};
}
constexpr Line headingAt(int row, int column, std::string_view text) {
    return {.kind = LineKind::heading, .text = text, .row = row, .column = column};
}
constexpr Line underline(int dashes) {
    return {.kind = LineKind::underline, .dashes = dashes};
}
constexpr Line body(std::string_view text) {
    return {.kind = LineKind::body, .text = text};
}
constexpr Line bodyAt(int row, int column, std::string_view text) {
    return {.kind = LineKind::body, .text = text, .row = row, .column = column};
}
constexpr Line label(std::string_view labelText, std::string_view afterLabel) {
    return {.kind = LineKind::label, .text = labelText, .afterLabel = afterLabel};
}
constexpr Line blank(Color foreground = Color::lightGrey) {
    return {.kind = LineKind::blank, .foreground = foreground};
}

// One supplier: five lines at rows 5 to 9, centred under the company name.
struct AddressBlock {
    int column;
    std::string_view name;
    std::string_view street;
    std::string_view cityLine;
    std::string_view telephone;
};

struct PageColors {
    Color foreground;
    Color background;
    std::optional<Color> border;
};

enum class ColorOrder { beforeClear, afterClear };

// The page title at row 1 and its underline of dashes at row 2, both at the title column.
struct HeadingBlock {
    std::string_view title;
    int column;
    int dashes;
};

struct Page {
    PageColors colors;
    ColorOrder order = ColorOrder::beforeClear;
    std::optional<HeadingBlock> headingBlock;
    std::optional<BannerTitle> banner;
    std::optional<PageColors> colorsAfterBanner;
    std::span<const Line> lines;
    std::span<const AddressBlock> addresses;
};

struct Topic {
    std::span<const Page> pages;
};

struct SubMenu {
    std::string_view bannerTitle;
    std::span<const std::string_view> items;
    std::span<const Topic* const> topics;  // topics[v - 1] for choice v
};

}  // namespace zarnobel::library
