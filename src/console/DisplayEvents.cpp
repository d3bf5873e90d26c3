/*
 * Gives a reported key's text: a press is looked up, a text passes unchanged.
 */
#include "console/DisplayEvents.h"

#include "console/KeyText.h"

namespace zarnobel {

std::string keyTextOf(const ReportedKey& key) {
    if (const auto* press = std::get_if<KeyPress>(&key)) {
        return keyTextFor(*press);
    }
    return std::get<std::string>(key);
}

}  // namespace zarnobel
