// With standard input and output redirected, the program's texts go to standard output byte for
// byte: the title screen, the main menu with a rejected key, and the exit screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "MadeLocales.h"
#include "StreamRun.h"
#include "TerminalHarness.h"
#include "console/Utf8.h"

namespace zarnobel::e2e {
namespace {

std::string readTranscript(const char* name) {
    std::ifstream file(std::filesystem::path(ZARNOBEL_SOURCE_DIR) / "tests/e2e/transcripts" / name,
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(StreamTranscript, TitleMenuRejectedKeysAndExitAreByteExact) {
    const TerminalHarness scratch;  // for its temporary working directory
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x9 6");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, readTranscript("title-menu-exit.txt"));
}

TEST(StreamTranscript, EndOfInputEndsTheProgramNormally) {
    const TerminalHarness scratch;
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("Choose One: \r\n"), std::string::npos);
    EXPECT_EQ(run.output.find("Thank you"), std::string::npos);
}

TEST(StreamTranscript, FatalErrorReportGoesToStandardOutputWithoutAKeyWait) {
    const TerminalHarness scratch;  // no recipe.lst in its working directory
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x3");
    EXPECT_EQ(run.exitStatus, 53);
    const std::string tail = run.output.substr(run.output.rfind("Choose One: \r\n") + 14);
    EXPECT_TRUE(tail.starts_with("\r\nFile not found in module ZARNOBEL at address ")) << tail;
    EXPECT_TRUE(tail.ends_with("\r\n")) << tail;
    EXPECT_EQ(tail.size(),
              std::string("\r\nFile not found in module ZARNOBEL at address 0000:0000\r\n").size());
    EXPECT_EQ(run.output.find("Hit any key"), std::string::npos);
}

// Control sequences in the recipes, piped on into a terminal, would act on it: every control code
// that the screen shows as a glyph goes out as that glyph, and no ESC byte at all.
struct HostileLine {
    const char* name;
    std::string_view line;
    std::string_view written;
};

TEST(StreamTranscript, ControlCodesInTheRecipesGoOutAsTheirGlyphs) {
    const HostileLine lines[] = {
        {"WindowTitle", "\x1b]0;owned\x07", "\u2190]0;owned\x07"},
        {"EraseScreen", "\x1b[2J", "\u2190[2J"},
        {"CursorReport", "\x1b[6n", "\u2190[6n"},
        {"Clipboard", "\x1b]52;c;aGk=\x1b\\", "\u2190]52;c;aGk=\u2190\\"},
        {"AlternateScreen", "\x1b[?1049h", "\u2190[?1049h"},
        {"BackspaceOverwrite", "safe\b\b\b\bevil", "safe\u25D8\u25D8\u25D8\u25D8evil"},
        {"ShiftOutAndIn", "\x0e\x0f", "\u266B\u263C"},
        {"Delete", "\x7f", "\u2302"},
        {"TabStaysATab", "a\tb", "a\tb"},
    };
    const TerminalHarness scratch;
    std::string recipes;
    for (const HostileLine& hostile : lines) {
        recipes += std::string(hostile.line) + "\r\n";
    }
    scratch.writeFile("recipe.lst", recipes);
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x3 6");
    ASSERT_EQ(run.exitStatus, 0);
    for (const HostileLine& hostile : lines) {
        EXPECT_NE(run.output.find("\r\n" + std::string(hostile.written) + "\r\n"),
                  std::string::npos)
            << hostile.name;
    }
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

// The texts of a stream are written in the locale's encoding, as the terminal's are: UTF-8 in a
// UTF-8 locale, else the locale's own character for each glyph or the nearest ASCII one. Raw code
// page 437 bytes would be valid in no locale, and a 0x9B from the recipes would reach a terminal
// behind the stream as its control sequence introducer.
struct StreamLocale {
    const char* name;
    const char* lang;
    bool made;  // one of MadeLocales'
    enum class Valid { utf8, ascii, latin1 } valid;
    // How the recipe lines below go out, in order.
    std::string_view cent;
    std::string_view frame;
    std::string_view eAcute;
};

class StreamInLocale : public testing::TestWithParam<StreamLocale> {};

// Valid UTF-8 holding no C1 control character.
bool validUtf8WithoutC1(std::string_view bytes) {
    while (!bytes.empty()) {
        const char32_t character = takeUtf8Character(bytes);
        if (character == U'\uFFFD' || (character >= 0x80 && character < 0xA0)) {
            return false;
        }
    }
    return true;
}

bool allBytes(std::string_view bytes, bool (*allowed)(unsigned char)) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [&](char byte) { return allowed(static_cast<unsigned char>(byte)); });
}

TEST_P(StreamInLocale, TextsInTheLocalesEncodingWithoutC1Bytes) {
    const StreamLocale& locale = GetParam();
    std::map<std::string, std::string> environment = {{"LANG", locale.lang}};
    if (locale.made) {
        ASSERT_TRUE(madeLocales().has(locale.lang))
            << "localedef could not make " << locale.lang << " (the locales package is needed)";
        environment["LOCPATH"] = madeLocales().folder().string();
    }
    const TerminalHarness scratch;
    scratch.writeFile("recipe.lst",
                      "\x9b"
                      "2J\r\n\x9b"
                      "31m\r\n\xc9\xcd\xbb\r\nCaf\x82\r\n");
    const StreamResult run = runInStreamMode(scratch.workDirectory(), "x3 6", environment);
    ASSERT_EQ(run.exitStatus, 0);
    const std::string& out = run.output;
    const std::string lines = "\r\n" + std::string(locale.cent) + "2J\r\n" +
                              std::string(locale.cent) + "31m\r\n" + std::string(locale.frame) +
                              "\r\nCaf" + std::string(locale.eAcute) + "\r\n";
    EXPECT_NE(out.find(lines), std::string::npos) << out;
    EXPECT_NE(out.find("Thank you for using Zarnobel!"), std::string::npos);
    switch (locale.valid) {
        case StreamLocale::Valid::utf8:
            EXPECT_TRUE(validUtf8WithoutC1(out));
            break;
        case StreamLocale::Valid::ascii:
            EXPECT_TRUE(allBytes(out, [](unsigned char byte) { return byte < 0x80; }));
            break;
        case StreamLocale::Valid::latin1:
            EXPECT_TRUE(
                allBytes(out, [](unsigned char byte) { return byte < 0x80 || byte >= 0xA0; }));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stream, StreamInLocale,
    testing::Values(StreamLocale{"Utf8", "C.UTF-8", false, StreamLocale::Valid::utf8, "\u00A2",
                                 "\u2554\u2550\u2557", "\u00E9"},
                    StreamLocale{"C", "C", false, StreamLocale::Valid::ascii, "c", "+=+", "e"},
                    StreamLocale{"Latin1", "en_US.ISO-8859-1", true, StreamLocale::Valid::latin1,
                                 "\xA2", "+=+", "\xE9"}),
    [](const auto& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace zarnobel::e2e
