// How the bytes of the recipe file's lines become the screen's codes. A file of code page 437,
// as the format has it, is shown byte for byte. A file saved by a current editor is UTF-8: where
// the file's first line that holds a byte beyond ASCII is valid UTF-8, the file is read as UTF-8
// from there on, each character shown as its own code page 437 glyph or the nearest one; a later
// line that is not valid UTF-8 is still shown byte for byte, so that nothing is lost. The decision
// needs no more of the file than the lines read so far, as a FIFO or a huge file is streamed.
#pragma once

#include <string>

namespace zarnobel {

class RecipeText {
  public:
    // The line as the screen's codes; line ends and page breaks are decided on the bytes before.
    std::string screenCodes(std::string line);

  private:
    enum class Encoding { undecided, utf8, codePage437 };
    Encoding encoding_ = Encoding::undecided;
};

}  // namespace zarnobel
