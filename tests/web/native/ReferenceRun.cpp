// What the browser page must show, worked out natively: the real session runs the title and the
// main menu with the keys given, each key typed once its prompt waits, on a manual clock. At
// every prompt the grid is painted as the page's canvas holds it (the shared picture at scale 1,
// canvas colours, R G B A bytes), in both blink phases where a blink can be seen, and so is the
// screen left at the end.
//
//   zarnobel_web_reference OUTPUT_FOLDER [KEY...]
//
// Each KEY is one key text, with \xHH for a byte and \\ for a backslash. recipe.lst is read from
// the working directory, and only from there, as the page's program reads it from its own.
// OUTPUT_FOLDER gets NNN-on.rgba (and NNN-off.rgba where the grid blinks) for the prompt after
// NNN keys, end-on.rgba (and end-off.rgba) for the last screen, and index.json:
//   {"prompts": [{"keysTaken": N, "pictures": [...], "rows": [...]}, ...],
//    "end": {"pictures": [...], "rows": [...]}, "status": S, "rings": R, "tones": [Hz or 0, ...]}
// "rows" are the 25 rows of text as character codes, "rings" the bells rung, "tones" every tone
// of the tunes started, 0 for silence.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSession.h"
#include "picture/PictureGeometry.h"
#include "picture/ScreenPicture.h"
#include "session/ScreensRun.h"
#include "sound/ToneClock.h"
#include "sound/ToneGenerator.h"
#include "web/WebPresenter.h"

namespace zarnobel {
namespace {

namespace fs = std::filesystem;

struct Shot {
    std::string name;  // the file names' stem
    std::optional<int> keysTaken;
    TextScreen screen;
};

std::optional<std::string> decodeKey(const std::string& text) {
    std::string key;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            key += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\\') {
            key += '\\';
            ++at;
        } else if (at + 3 < text.size() && text[at + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(text[at + 2])) != 0 &&
                   std::isxdigit(static_cast<unsigned char>(text[at + 3])) != 0) {
            key += static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16));
            at += 3;
        } else {
            return std::nullopt;
        }
    }
    return key;
}

// The canvas's bytes for a grid: every pixel as R, G, B, A.
std::string canvasBytes(const TextScreen& screen, bool blinkShowsGlyph) {
    static const Palette palette = canvasPalette();
    std::vector<Pixel> pixels(static_cast<std::size_t>(pictureWidth) * pictureHeight);
    const PixelCanvas canvas{.pixels = pixels.data(),
                             .width = pictureWidth,
                             .height = pictureHeight,
                             .pitch = pictureWidth};
    ScreenPicture picture(1);
    picture.paint(screen.grid(), screen.border(), blinkShowsGlyph, canvas, 0, 0, palette);
    std::string bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Pixel pixel : pixels) {
        for (unsigned shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((pixel >> shift) & 0xFFU);
        }
    }
    return bytes;
}

std::string jsonText(const std::string& text) {
    std::string json = "\"";
    for (const char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 0x20 || code >= 0x7F || character == '"' || character == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
            json += escaped;
        } else {
            json += character;
        }
    }
    return json + "\"";
}

std::string rowsJson(const TextScreen& screen) {
    std::string json = "[";
    for (int row = 0; row < TextScreen::rows; ++row) {
        std::string text;
        for (const Cell& cell : screen.grid()[static_cast<std::size_t>(row)]) {
            text += static_cast<char>(cell.code);
        }
        json += (row > 0 ? ", " : "") + jsonText(text);
    }
    return json + "]";
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// The shot's pictures written, and its entry of the index.
std::string writeShot(const fs::path& folder, const Shot& shot) {
    std::vector<std::string> names{shot.name + "-on.rgba"};
    writeFile(folder / names.back(), canvasBytes(shot.screen, true));
    if (hasVisibleBlink(shot.screen.grid())) {
        names.push_back(shot.name + "-off.rgba");
        writeFile(folder / names.back(), canvasBytes(shot.screen, false));
    }
    std::string json = "{";
    if (shot.keysTaken) {
        json += "\"keysTaken\": " + std::to_string(*shot.keysTaken) + ", ";
    }
    json += "\"pictures\": [";
    for (std::size_t at = 0; at < names.size(); ++at) {
        json += (at > 0 ? ", " : "") + jsonText(names[at]);
    }
    return json + "], \"rows\": " + rowsJson(shot.screen) + "}";
}

std::string tonesJson(const RecordingToneGenerator& speaker) {
    std::ostringstream json;
    json << "[";
    bool first = true;
    for (const ToneEvent& event : speaker.events()) {
        if (event.kind != ToneEvent::Kind::startTone) {
            continue;
        }
        json << (first ? "" : ", ");
        first = false;
        if (event.divisor <= silenceDivisor) {
            json << 0;
        } else {
            json.precision(17);
            json << static_cast<double>(toneClockHz) / event.divisor;
        }
    }
    json << "]";
    return json.str();
}

int run(const fs::path& folder, const std::vector<std::string>& keys) {
    // The tests' environment, whose data folders are empty: only the working directory holds
    // recipe.lst.
    test::hermeticProcess();
    fs::create_directories(folder);
    TestSession run({keys.begin(), keys.end()});
    run.display.keysOnlyAtWaits = true;
    run.display.answers = true;
    std::vector<Shot> prompts;
    run.display.onKeyWait = [&](const TextScreen& screen) {
        const int taken = run.display.keysGiven();
        char name[16];
        std::snprintf(name, sizeof name, "%03d", taken);
        prompts.push_back({name, taken, screen});
    };
    const int status = runScreens(run.session, ProgramRequest{});
    run.session.finish();
    std::string index = "{\"prompts\": [\n";
    for (std::size_t at = 0; at < prompts.size(); ++at) {
        index += (at > 0 ? ",\n" : "") + writeShot(folder, prompts[at]);
    }
    index += "\n], \"end\": " + writeShot(folder, {"end", std::nullopt, run.display.screen()});
    index += ",\n\"status\": " + std::to_string(status);
    index += ",\n\"rings\": " + std::to_string(run.display.rings());
    index += ",\n\"tones\": " + tonesJson(run.speaker) + "}\n";
    writeFile(folder / "index.json", index);
    return 0;
}

}  // namespace
}  // namespace zarnobel

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zarnobel_web_reference OUTPUT_FOLDER [KEY...]\n";
        return 2;
    }
    std::vector<std::string> keys;
    for (int at = 2; at < argc; ++at) {
        const auto key = zarnobel::decodeKey(argv[at]);
        if (!key) {
            std::cerr << "zarnobel_web_reference: a bad escape in " << argv[at] << "\n";
            return 2;
        }
        keys.push_back(*key);
    }
    try {
        return zarnobel::run(argv[1], keys);
    } catch (const std::exception& failure) {
        std::cerr << "zarnobel_web_reference: " << failure.what() << "\n";
        return 1;
    }
}
