/*
 * Spawns the program with its standard input read from a file of keys and its standard output
 * written to a file, then waits for it, reads the output back and deletes both files. The exit
 * status stays empty when the spawn fails as well as when the deadline passes. Both files are put
 * in the caller's work directory, so runs that share one must not overlap.
 */
#include "StreamRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "ChildProcess.h"
#include "TestEnvironment.h"

namespace zarnobel::e2e {
namespace {

std::optional<int> awaitExit(pid_t child, std::chrono::seconds timeout) {
    // A child that ended in time is already reaped here; one that did not is killed and then
    // waited for, so that no zombie stays behind.
    if (const auto status = reapWithin(child, timeout)) {
        return status;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return std::nullopt;
}

}  // namespace

StreamResult runInStreamMode(const std::filesystem::path& workDirectory, std::string_view keys,
                             const std::map<std::string, std::string>& environment,
                             std::chrono::seconds timeout) {
    const auto keysFile = workDirectory / ".keys";
    const auto transcriptFile = workDirectory / ".transcript";
    std::ofstream(keysFile, std::ios::binary) << keys;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order, so the two files are opened after the change of directory and
    // workDirectory has to be absolute.
    posix_spawn_file_actions_addchdir_np(&actions, workDirectory.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, keysFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, transcriptFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The run's own test environment: no data folder but the ones a test names, so that no
    // installed recipes are found, a UTF-8 locale and ALSA's null device unless the test names
    // others.
    const test::TestEnvironment testEnvironment;
    std::vector<std::string> variables = testEnvironment.entries(environment);
    // The pointers own no text, so variables must stay unchanged until the spawn is done.
    std::vector<char*> variablePointers = pointersTo(variables);
    std::string program = ZARNOBEL_BINARY;
    char* arguments[] = {program.data(), nullptr};
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments,
                                      variablePointers.data());
    posix_spawn_file_actions_destroy(&actions);

    StreamResult result;
    if (spawned == 0) {
        result.exitStatus = awaitExit(child, timeout);
    }
    std::ifstream transcript(transcriptFile, std::ios::binary);
    result.output.assign(std::istreambuf_iterator<char>(transcript), {});
    std::filesystem::remove(keysFile);
    std::filesystem::remove(transcriptFile);
    return result;
}

}  // namespace zarnobel::e2e
