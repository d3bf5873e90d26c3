// Keeps from libtermkey the one kind of input it cannot take: a CSI sequence with an intermediate
// byte (0x20 to 0x2F), such as ESC [ & F, makes libtermkey 0.22 read outside its tables when the
// final byte is one of its cursor-key letters. No terminal sends such a sequence for a key, but a
// paste or a stray reply can. The sequence is ended at its first intermediate byte with the final
// byte "z", which libtermkey reads as an unknown sequence (a key that gives no text), and its
// remaining bytes, up to and including its own final byte, are dropped.
#pragma once

#include <string>
#include <string_view>

namespace zarnobel {

class CsiGuard {
  public:
    // The bytes to hand to libtermkey for the next bytes that arrived; sequences may be split
    // between calls.
    std::string filter(std::string_view bytes);
    // After libtermkey gave up waiting for the rest of a sequence: what follows starts afresh.
    void reset();

  private:
    enum class State { ground, escape, sequence, dropping };

    void takeInGround(unsigned char byte, std::string& out);

    State state_ = State::ground;
    int utf8Continuations_ = 0;  // bytes still to come of a UTF-8 character
};

}  // namespace zarnobel
