// Asking the terminal for the room the screen and its frame take, with xterm's window operation
// that sets the size in cells (CSI 8 ; rows ; columns t): VTE terminals and konsole honour it,
// and xterm where its window operations are allowed; others ignore it.
#pragma once

#include <optional>
#include <string>

namespace zarnobel {

struct CellSize {
    int rows = 0;
    int columns = 0;

    friend bool operator==(const CellSize&, const CellSize&) = default;
};

// The size to ask a terminal of `found` for: at least the framed screen in each direction, the
// rest as it is; none where the terminal has that room already.
std::optional<CellSize> roomToAsk(CellSize found);

// The sequence that asks for `size`.
std::string sizeRequest(CellSize size);

}  // namespace zarnobel
