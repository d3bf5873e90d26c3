// A byte sink for the texts of the text screen when standard output is not the terminal.
#pragma once

#include <string_view>

namespace zarnobel {

class TextOutput {
  public:
    virtual ~TextOutput() = default;
    virtual void write(std::string_view bytes) = 0;
};

}  // namespace zarnobel
