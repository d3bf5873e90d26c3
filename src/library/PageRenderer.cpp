/*
 * Turns constant page and menu data into output on a text screen, and moves between screens by key
 * press or choice. A choice in a sub-menu leads to one topic, whose pages are drawn in turn, each
 * from the top down. The drawing steps share the screen's cursor and its colours in force: a line
 * without a row lands where the last one ended, and a colour holds until another step changes it.
 * The order of the calls therefore decides both place and colour.
 */
#include "library/PageRenderer.h"

#include <string>

#include "shell/Banner.h"
#include "shell/Prompts.h"

namespace zarnobel::library {

namespace {

constexpr Color headingForeground = Color::brightWhite;
constexpr Color underlineForeground = Color::yellow;
constexpr Color bodyForeground = Color::lightGrey;
constexpr Color labelForeground = Color::brightWhite;
constexpr Color textBackground = Color::black;

constexpr int addressFirstRow = 5;
constexpr int subMenuTitleColumn = 24;
constexpr Color subMenuTitleForeground = Color::lightBlue;
constexpr int subMenuItemsRow = 8;

std::string dashes(std::size_t count) {
    return std::string(count, '-');
}

// A colour in force stays in force: only a change is written.
void useColors(TextScreen& screen, Color foreground) {
    // The screen reports colours as numbers, so the named ones are converted first. The background
    // is compared too, since a page or a banner may have set another one than black.
    if (screen.foreground() != colorNumber(foreground) ||
        screen.background() != colorNumber(textBackground)) {
        screen.setColors(foreground, textBackground);
    }
}

void applyColors(TextScreen& screen, const PageColors& colors) {
    screen.setColors(colors.foreground, colors.background, colors.border);
}

// The order decides which colours the clear meets: the page's own, or those left by the screen
// before.
void clearInPageColors(TextScreen& screen, const Page& page) {
    if (page.order == ColorOrder::beforeClear) {
        applyColors(screen, page.colors);
        screen.clear();
    } else {
        screen.clear();
        applyColors(screen, page.colors);
    }
}

// No colour is set here, so title and dashes take the page's colours.
void drawHeadingBlock(TextScreen& screen, const HeadingBlock& block) {
    screen.locate(1, block.column);
    screen.printLine(block.title);
    screen.locate(2, block.column);
    screen.printLine(dashes(static_cast<std::size_t>(block.dashes)));
}

// A heading block wins over a banner if a page gives both, and colorsAfterBanner then has no
// effect.
void drawTop(TextScreen& screen, const Page& page) {
    if (page.headingBlock) {
        drawHeadingBlock(screen, *page.headingBlock);
    } else if (page.banner) {
        drawBanner(screen, *page.banner);
        if (page.colorsAfterBanner) {
            applyColors(screen, *page.colorsAfterBanner);
        }
    }
}

// The label without line end, and its text on the same row.
void drawLabel(TextScreen& screen, const Line& line) {
    useColors(screen, labelForeground);
    screen.print(line.text);
    useColors(screen, bodyForeground);
    screen.printLine(line.afterLabel);
}

void drawLine(TextScreen& screen, const Line& line) {
    // Row 0 means that the line runs on from the cursor.
    if (line.row > 0) {
        screen.locate(line.row, line.column);
    }
    switch (line.kind) {
        case LineKind::heading:
            useColors(screen, headingForeground);
            screen.printLine(line.text);
            break;
        case LineKind::underline:
            useColors(screen, underlineForeground);
            screen.printLine(dashes(static_cast<std::size_t>(line.dashes)));
            break;
        case LineKind::body:
            useColors(screen, bodyForeground);
            screen.printLine(line.text);
            break;
        case LineKind::label:
            drawLabel(screen, line);
            break;
        case LineKind::blank:
            useColors(screen, line.foreground);
            screen.printLine("");
            break;
    }
}

int floorHalf(int value) {
    // C++ division rounds toward zero, so a negative value is lowered by one first: -5 gives -6 /
    // 2 = -3, not -2. An even one is unharmed: -4 gives -5 / 2 = -2.
    return value >= 0 ? value / 2 : (value - 1) / 2;
}

// The lines under the company name are centred on it; a longer line starts left of the block.
void placeAddressLine(TextScreen& screen, int row, const AddressBlock& block,
                      std::string_view text) {
    const int nameLength = static_cast<int>(block.name.size());
    const int textLength = static_cast<int>(text.size());
    // With a 20-character name at column 30, a text of 14 starts at 30 + 3 = 33 and one of 25 at
    // 30 - 3 = 27. The block's column must leave room for such a step to the left.
    screen.locate(row, block.column + floorHalf(nameLength - textLength));
    screen.printLine(text);
}

void drawAddressBlock(TextScreen& screen, const AddressBlock& block) {
    screen.locate(addressFirstRow, block.column);
    screen.printLine(block.name);
    screen.locate(addressFirstRow + 1, block.column);
    screen.printLine(dashes(block.name.size()));
    placeAddressLine(screen, addressFirstRow + 2, block, block.street);
    placeAddressLine(screen, addressFirstRow + 3, block, block.cityLine);
    placeAddressLine(screen, addressFirstRow + 4, block, block.telephone);
}

void drawAddressBlocks(TextScreen& screen, std::span<const AddressBlock> blocks) {
    // Leaving early keeps the colours of the last line in force on pages without addresses.
    if (blocks.empty()) {
        return;
    }
    screen.setColors(bodyForeground, textBackground);
    for (const AddressBlock& block : blocks) {
        drawAddressBlock(screen, block);
    }
}

}  // namespace

void drawPage(TextScreen& screen, const Page& page) {
    clearInPageColors(screen, page);
    drawTop(screen, page);
    for (const Line& line : page.lines) {
        drawLine(screen, line);
    }
    drawAddressBlocks(screen, page.addresses);
}

void drawSubMenu(TextScreen& screen, const SubMenu& menu) {
    // Black is in force for the clear. The banner is drawn in colours of its own, so light grey
    // has to be set after it for the items.
    screen.setColors(Color::black, Color::black, Color::black);
    screen.clear();
    drawBanner(screen,
               {menu.bannerTitle, subMenuTitleColumn, subMenuTitleForeground, textBackground});
    screen.setColors(bodyForeground, textBackground);
    screen.locate(subMenuItemsRow, 1);
    for (std::string_view item : menu.items) {
        screen.printLine(item);
    }
}

void showTopic(Console& console, const Topic& topic) {
    for (const Page& page : topic.pages) {
        drawPage(console.screen, page);
        waitAnyKey(console);
    }
}

void showSubMenu(Console& console, const SubMenu& menu) {
    drawSubMenu(console.screen, menu);
    // The limit comes from the items but the lookup below uses the topics, so a menu must have at
    // least as many topics as items. Choices count from 1: choice 1 reads index 0.
    const int limit = static_cast<int>(menu.items.size());
    const int choice =
        choicePrompt(console, limit, [&console] { drawSubMenuPrompt(console.screen); });
    showTopic(console, *menu.topics[static_cast<std::size_t>(choice - 1)]);
}

}  // namespace zarnobel::library
