/*
 * Works out whether the window must grow, and spells a size as the request the terminal reads.
 */
#include "terminal/SizeRequest.h"

#include <algorithm>

#include "console/TextScreen.h"

namespace zarnobel {

std::optional<CellSize> roomToAsk(CellSize found) {
    const CellSize framed{TextScreen::rows + 2, TextScreen::columns + 2};
    // Both directions must fit: a window one row short still yields a size, with its larger width
    // kept.
    if (found.rows >= framed.rows && found.columns >= framed.columns) {
        return std::nullopt;
    }
    return CellSize{std::max(found.rows, framed.rows), std::max(found.columns, framed.columns)};
}

std::string sizeRequest(CellSize size) {
    return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

}  // namespace zarnobel
