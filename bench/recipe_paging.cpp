// Paging a large generated recipe.lst through the real program in stream mode (keys from a pipe,
// output into a counting pipe), against `sed 's/$/\r/'` over the same file in the same run, and
// against the program with an empty recipe.lst, which costs the tunes and the screens around the
// listing. Reports the ratios (whole runs, and net of that start-up cost in wall and CPU time) and
// the program's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int linesPerPage = 20;

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKilobytes = 0;
    std::uint64_t outputBytes = 0;
    bool succeeded = false;
};

class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "recipe-paging-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Writes about `bytes` bytes of recipe lines with a page break every 20 lines; gives the number
// of page breaks.
long writeRecipes(const fs::path& file, std::uint64_t bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::uint64_t written = 0;
    long breaks = 0;
    for (long line = 1; written < bytes; ++line) {
        const std::string text =
            "Line " + std::to_string(line) +
            ": steep 1 lb crystal malt at 155 F for 30 minutes, then boil.\r\n";
        out << text;
        written += text.size();
        if (line % linesPerPage == 0) {
            out << "~\r\n";
            written += 3;
            ++breaks;
        }
    }
    return breaks;
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs argv in directory with input on a pipe as standard input and standard output into a pipe
// that is read and counted; the peak resident size is the child's.
ChildRun runChild(const std::vector<std::string>& argv, const fs::path& directory,
                  const std::string& input) {
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0) {
        return {};
    }
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (const int descriptor : {in[0], in[1], out[0], out[1]}) {
            close(descriptor);
        }
        std::vector<char*> arguments;
        for (const std::string& argument : argv) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        if (chdir(directory.c_str()) == 0) {
            execvp(arguments[0], arguments.data());
        }
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < input.size()) {
            const ssize_t count = write(in[1], input.data() + done, input.size() - done);
            if (count <= 0 && errno != EINTR) {
                break;
            }
            done += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        close(in[1]);
    });
    ChildRun run;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = read(out[0], buffer.data(), buffer.size());
        if (count > 0) {
            run.outputBytes += static_cast<std::uint64_t>(count);
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    writer.join();
    int status = 0;
    rusage usage{};
    const pid_t reaped = child > 0 ? wait4(child, &status, 0, &usage) : -1;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakKilobytes = usage.ru_maxrss;
    run.succeeded = reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Title screen, recipes, a blank for every page break, a key for the end, exit.
std::string pagingKeys(long breaks) {
    return "x3" + std::string(breaks, ' ') + "z6";
}

void RecipePaging(benchmark::State& state) {
    const ScratchDirectory scratch;
    const fs::path recipes = scratch.path() / "recipe.lst";
    const auto fileBytes = static_cast<std::uint64_t>(state.range(0)) << 20;
    const long breaks = writeRecipes(recipes, fileBytes);
    const fs::path emptyDirectory = scratch.path() / "empty";
    fs::create_directory(emptyDirectory);
    std::ofstream(emptyDirectory / "recipe.lst", std::ios::binary);

    const std::vector<std::string> program{ZARNOBEL_BINARY};
    const std::vector<std::string> sed{"sed", "s/$/\\r/", "recipe.lst"};
    double programSeconds = 0;
    double sedSeconds = 0;
    double emptySeconds = 0;
    double programCpu = 0;
    double sedCpu = 0;
    double emptyCpu = 0;
    long peakKilobytes = 0;
    for (auto _ : state) {
        const ChildRun paged = runChild(program, scratch.path(), pagingKeys(breaks));
        const ChildRun empty = runChild(program, emptyDirectory, pagingKeys(0));
        const ChildRun baseline = runChild(sed, scratch.path(), "");
        if (!paged.succeeded || !empty.succeeded || !baseline.succeeded ||
            paged.outputBytes < fileBytes) {
            state.SkipWithError("a run failed or printed too little");
            return;
        }
        state.SetIterationTime(paged.seconds);
        programSeconds += paged.seconds;
        emptySeconds += empty.seconds;
        sedSeconds += baseline.seconds;
        programCpu += paged.cpuSeconds;
        emptyCpu += empty.cpuSeconds;
        sedCpu += baseline.cpuSeconds;
        peakKilobytes = std::max(peakKilobytes, paged.peakKilobytes);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["sed_s"] = sedSeconds / runs;
    state.counters["startup_s"] = emptySeconds / runs;
    state.counters["ratio_to_sed"] = programSeconds / sedSeconds;
    state.counters["paging_ratio_to_sed"] = (programSeconds - emptySeconds) / sedSeconds;
    state.counters["paging_cpu_ratio_to_sed"] = (programCpu - emptyCpu) / sedCpu;
    state.counters["peak_rss_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(fileBytes) * state.iterations());
}

BENCHMARK(RecipePaging)
    ->Arg(5)
    ->Arg(50)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
