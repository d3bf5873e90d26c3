/*
 * Skips pending keys without a key text, so an empty result means none is pending.
 */
#include "console/Keyboard.h"

namespace zarnobel {

std::string Keyboard::pollKey() {
    while (auto key = source_.takeKey()) {
        if (!key->empty()) {
            return *key;
        }
    }
    return {};
}

}  // namespace zarnobel
