// The bytes the terminal presenter writes for each transition of the measured session, in sixteen
// colours, in the 256-colour palette and in truecolor, beside ncurses drawing the same cells
// (erase, every cell, refresh) into an 80 x 25 xterm-256color in the same run, with the ratios and
// the goals; then the CPU time of a full repaint in each colour depth (Google Benchmark) and their
// ratio.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SessionScreens.h"
#include "console/CgaPalette.h"
#include "console/Cp437.h"
#include "terminal/TerminalPresenter.h"
#include "terminal/TerminalProfile.h"

// Last: its macros (border, erase, scroll) would rename what the headers above declare.
#include <ncursesw/curses.h>

namespace zarnobel {
namespace {

constexpr const char* terminalType = "xterm-256color";

// The screen each transition of the session ends on: the start, then one per key.
constexpr std::array<const char*, 17> transitionNames{
    "title screen",  "main menu", "supplies",  "malts 1",   "malts 2",    "main menu",
    "supplies",      "hops 1",    "hops 2",    "hops 3",    "main menu",  "recipe page 1",
    "main menu (q)", "sources 1", "sources 2", "main menu", "exit screen"};

class CountingOutput : public TextOutput {
  public:
    void write(std::string_view bytes) override { count += bytes.size(); }
    std::size_t count = 0;
};

// ncurses with its own idea of what the terminal shows, drawing into a file whose growth is what
// it wrote.
class NcursesPeer {
  public:
    NcursesPeer() : output_(std::tmpfile()), input_(std::fopen("/dev/null", "r")) {
        ::setenv("LINES", "25", 1);
        ::setenv("COLUMNS", "80", 1);
        screen_ = newterm(terminalType, output_, input_);
        set_term(screen_);
        start_color();
        curs_set(0);
        for (int foreground = 0; foreground < 16; ++foreground) {
            for (int background = 0; background < 8; ++background) {
                init_pair(static_cast<short>(pairOf(foreground, background)),
                          static_cast<short>(cgaToAnsi[foreground]),
                          static_cast<short>(cgaToAnsi[background]));
            }
        }
    }
    ~NcursesPeer() {
        endwin();
        delscreen(screen_);
        std::fclose(output_);
        std::fclose(input_);
    }

    // The bytes written so far.
    std::size_t present(const TextScreen& screen) {
        erase();
        for (int row = 1; row <= TextScreen::rows; ++row) {
            for (int column = 1; column <= TextScreen::columns; ++column) {
                const Cell& cell = screen.cell(row, column);
                const wchar_t text[2] = {static_cast<wchar_t>(cp437ToUnicode(cell.code)), 0};
                cchar_t glyph{};
                setcchar(&glyph, text, cell.blink ? A_BLINK : A_NORMAL,
                         static_cast<short>(pairOf(cell.foreground, cell.background)), nullptr);
                mvadd_wch(row - 1, column - 1, &glyph);
            }
        }
        refresh();
        std::fflush(output_);
        struct stat status {};
        ::fstat(fileno(output_), &status);
        return static_cast<std::size_t>(status.st_size);
    }

  private:
    static int pairOf(int foreground, int background) { return 1 + foreground * 8 + background; }

    std::FILE* output_;
    std::FILE* input_;
    SCREEN* screen_ = nullptr;
};

struct Transition {
    std::size_t ansi16 = 0;
    std::size_t palette256 = 0;
    std::size_t trueColor = 0;
    std::size_t ncurses = 0;
};

// The terminal as the program finds it in a pty of this type outside a terminal multiplexer,
// raw mode on, in the colour depth given.
TerminalProfile profileIn(ColorDepth depth) {
    TerminalProfile profile =
        profileOf({.terminalType = terminalType, .lineFeedKeepsColumn = true});
    profile.depth = depth;
    return profile;
}

std::vector<Transition> measureSession() {
    CountingOutput ansiBytes;
    CountingOutput paletteBytes;
    CountingOutput trueBytes;
    TerminalPresenter ansi(ansiBytes, profileIn(ColorDepth::ansi16));
    TerminalPresenter palette(paletteBytes, profileIn(ColorDepth::palette256));
    TerminalPresenter trueColor(trueBytes, profileIn(ColorDepth::trueColor));
    NcursesPeer ncurses;
    std::vector<Transition> transitions(transitionNames.size());
    std::size_t ncursesBefore = 0;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(ZARNOBEL_DATA_DIR);
    runSession(measuredSession, [&](const TextScreen& screen, SessionPoint point) {
        Transition& transition = transitions.at(static_cast<std::size_t>(point.keysTaken));
        const std::size_t ansiBefore = ansiBytes.count;
        const std::size_t paletteBefore = paletteBytes.count;
        const std::size_t trueBefore = trueBytes.count;
        ansi.present(screen);
        palette.present(screen);
        trueColor.present(screen);
        const std::size_t ncursesNow = ncurses.present(screen);
        transition.ansi16 += ansiBytes.count - ansiBefore;
        transition.palette256 += paletteBytes.count - paletteBefore;
        transition.trueColor += trueBytes.count - trueBefore;
        transition.ncurses += ncursesNow - ncursesBefore;
        ncursesBefore = ncursesNow;
    });
    std::filesystem::current_path(previous);
    return transitions;
}

double ratio(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

void printRow(const char* name, const Transition& step) {
    std::printf("%-16s %9zu %9zu %7.3f %9zu %9.3f %10zu %9.3f\n", name, step.ansi16, step.ncurses,
                ratio(step.ansi16, step.ncurses), step.palette256,
                ratio(step.palette256, step.ncurses), step.trueColor,
                ratio(step.trueColor, step.ansi16));
}

void printBytes(const std::vector<Transition>& transitions) {
    std::printf("%-16s %9s %9s %7s %9s %9s %10s %9s\n", "transition", "ours 16", "ncurses", "ratio",
                "ours 256", "ratio", "truecolor", "tc / 16");
    Transition total;
    int aboveNcurses = 0;
    int paletteAboveNcurses = 0;
    for (std::size_t index = 0; index < transitions.size(); ++index) {
        const Transition& step = transitions[index];
        printRow(transitionNames[index], step);
        total.ansi16 += step.ansi16;
        total.palette256 += step.palette256;
        total.trueColor += step.trueColor;
        total.ncurses += step.ncurses;
        aboveNcurses += step.ansi16 > step.ncurses ? 1 : 0;
        paletteAboveNcurses += step.palette256 > step.ncurses ? 1 : 0;
    }
    printRow("session", total);
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("goal: session <= 0.65 x ncurses in 16 colours: %.3f, %s\n",
                ratio(total.ansi16, total.ncurses),
                verdict(ratio(total.ansi16, total.ncurses) <= 0.65));
    std::printf("goal: no transition above ncurses: %d above, %s\n", aboveNcurses,
                verdict(aboveNcurses == 0));
    std::printf("in 256 colours: session %.3f x ncurses, %d transitions above it\n",
                ratio(total.palette256, total.ncurses), paletteAboveNcurses);
    std::printf("goal: truecolor <= 1.2 x 16 colours: %.3f, %s\n\n",
                ratio(total.trueColor, total.ansi16),
                verdict(ratio(total.trueColor, total.ansi16) <= 1.2));
}

// A full repaint of each of the session's screens in turn, as after a resize.
void fullRepaint(benchmark::State& state, ColorDepth depth) {
    static const std::vector<TextScreen> screens = [] {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(ZARNOBEL_DATA_DIR);
        std::vector<TextScreen> all = sessionScreens(measuredSession);
        std::filesystem::current_path(previous);
        return all;
    }();
    CountingOutput output;
    TerminalPresenter presenter(output, profileIn(depth));
    std::size_t next = 0;
    for (auto _ : state) {
        presenter.invalidate();
        presenter.present(screens[next]);
        next = (next + 1) % screens.size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(output.count), benchmark::Counter::kAvgIterations);
}

void fullRepaintAnsi16(benchmark::State& state) {
    fullRepaint(state, ColorDepth::ansi16);
}
void fullRepaintTrueColor(benchmark::State& state) {
    fullRepaint(state, ColorDepth::trueColor);
}
// Medians of several runs, as the machine is shared.
BENCHMARK(fullRepaintAnsi16)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(fullRepaintTrueColor)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the CPU time of each run beside printing it, for the ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            cpuNs[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuNs;
};

}  // namespace
}  // namespace zarnobel

int main(int argc, char** argv) {
    using namespace zarnobel;
    std::setlocale(LC_ALL, "C.UTF-8");
    printBytes(measureSession());
    // The two depths take turns, so that a load on the machine falls on both alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ansi = reporter.cpuNs["fullRepaintAnsi16/repeats:7_median"];
    const double trueColor = reporter.cpuNs["fullRepaintTrueColor/repeats:7_median"];
    if (ansi > 0) {
        std::printf("goal: full repaint CPU truecolor <= 1.2 x 16 colours: %.3f, %s\n",
                    trueColor / ansi, trueColor / ansi <= 1.2 ? "met" : "MISSED");
    }
    return 0;
}
