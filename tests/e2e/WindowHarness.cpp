/*
 * Starts programs as child processes on X displays and drives the window of one of them. A
 * VirtualDisplay must come first, since the WindowManager and WindowRun constructors take its name
 * from it. In a WindowRun, waitForWindow stores the window id that key, screenshot, resize, close
 * and the floods then use, so it must succeed before them. Command-line tools do the typing,
 * resizing and screenshots through runOnDisplay, while finding, closing and flooding the window go
 * over Xlib connections opened for the one call. Destructors end the processes still running
 * through stopProcess, which also reaps them.
 */
#include "WindowHarness.h"

#include <X11/Xlib.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ChildProcess.h"

namespace zarnobel::e2e {
namespace {

using namespace std::chrono_literals;

// Asks first and forces after two seconds: SIGTERM lets the child clean up, SIGKILL cannot be
// ignored. The last waitpid blocks, but only until the kill takes effect, and leaves no zombie
// behind. The pid must be a child not yet reaped.
void stopProcess(pid_t child) {
    ::kill(child, SIGTERM);
    if (!reapWithin(child, 2000ms)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

// A binary PPM (P6) with 8-bit channels.
std::optional<Screenshot> parsePpm(const std::string& bytes) {
    // For example, "P6\n2 1\n255\n" is a header of 11 bytes for two pixels, so at least 11 + 3 * 2
    // = 17 bytes are needed. Bytes after the last pixel are ignored.
    std::istringstream in(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // Exactly one whitespace byte ends the header. Skipping whitespace in general could swallow
    // first pixel bytes such as 0x0A or 0x20.
    in.get();
    // A header that could not be read fails here too, as the numbers it did not reach are still 0.
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    const auto offset = static_cast<std::size_t>(in.tellg());
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (bytes.size() < offset + 3 * count) {
        return std::nullopt;
    }
    Screenshot shot{width, height, std::vector<std::uint32_t>(count)};
    for (std::size_t i = 0; i < count; ++i) {
        // The step through unsigned char matters where char is signed: 0xFF would otherwise widen
        // to 0xFFFFFFFF and spill into the other channels. Bytes 0x12, 0x34, 0x56 become 0x123456.
        const auto channel = [&](std::size_t c) {
            return static_cast<std::uint32_t>(
                static_cast<unsigned char>(bytes[offset + 3 * i + c]));
        };
        shot.pixels[i] = channel(0) << 16U | channel(1) << 8U | channel(2);
    }
    return shot;
}

}  // namespace

std::optional<std::string> runOnDisplay(const std::string& display,
                                        const std::vector<std::string>& command) {
    int output[2];
    // Close-on-exec keeps both pipe ends out of the programs other threads may start. The copy
    // that dup2 makes as standard output does not inherit the flag, so the command keeps that one.
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    // The strings and pointer arrays are made before the fork, so that the child allocates nothing
    // between fork and exec. That matters in a process with several threads, where another thread
    // may have held the allocator's lock.
    auto environment = environmentWith({{"DISPLAY", display}});
    auto environmentPointers = pointersTo(environment);
    auto arguments = command;
    auto pointers = pointersTo(arguments);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::execvpe(pointers[0], pointers.data(), environmentPointers.data());
        ::_exit(127);
    }
    ::close(output[1]);
    std::string text;
    char buffer[65536];
    ssize_t got = 0;
    // Reads to the end of the output before waiting for the child: a picture is larger than a pipe
    // holds, and a child blocked on a full pipe would never exit. The end comes only because the
    // parent has closed its own write end.
    while ((got = ::read(output[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A command that could not be executed ends with 127 and so counts as failed, like one that a
    // signal ended.
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}

UnansweringDisplay::UnansweringDisplay(Answer answer) {
    constexpr int firstXPort = 6000;
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Display N over TCP is port 6000 + N, so this tries ports 6150 to 6399 and keeps the first
    // that can be bound. Several of these displays can therefore exist side by side.
    for (int number = 150; number < 400 && name_.empty(); ++number) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(firstXPort + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listener_, 16) == 0) {
            name_ = "127.0.0.1:" + std::to_string(number);
        }
    }
    // With Answer::nothing no thread is needed: the kernel completes connections to a listening
    // socket by itself, and the client then waits for a reply.
    if (answer == Answer::nothing || name_.empty()) {
        return;
    }
    // Success, protocol 11.0, and 65,535 words of setup to follow, which never come.
    answering_ = std::thread([this] {
        std::vector<int> connections;
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The wait is cut into 50 ms pieces so that the thread soon sees stopping_ when no
            // client comes.
            if (::poll(&waiting, 1, 50) == 1) {
                const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                constexpr unsigned char start[] = {1, 0, 11, 0, 0, 0, 0xFF, 0xFF};
                if (connection >= 0 && ::write(connection, start, sizeof start) >= 0) {
                    // Kept open until the end. A closed connection would tell the client that the
                    // reply is over, instead of leaving it waiting for the rest.
                    connections.push_back(connection);
                }
            }
        }
        for (const int connection : connections) {
            ::close(connection);
        }
    });
}

UnansweringDisplay::~UnansweringDisplay() {
    // The flag comes before the join, or the thread would never leave its loop. The listener is
    // closed after the join because the thread still polls it until then.
    stopping_ = true;
    if (answering_.joinable()) {
        answering_.join();
    }
    ::close(listener_);
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int ready[2];
    // A plain pipe, without close-on-exec: if the write end already is descriptor 3, dup2 changes
    // nothing, and the flag would close it at the exec.
    if (::pipe(ready) != 0) {
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    server_ = ::fork();
    if (server_ == 0) {
        ::dup2(ready[1], 3);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
                 "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    char character = 0;
    // The server writes its display number and a newline once it can take connections, so this
    // read is also the wait for its start. If it exits early, the pipe ends without a number and
    // the name stays empty.
    while (::read(ready[0], &character, 1) == 1 && character != '\n') {
        number += character;
    }
    ::close(ready[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

// Changes the environment of the whole process, so it must come before SDL or Xlib opens a display
// here. The other two variables are removed because they could lead SDL to a Wayland desktop or
// another video driver.
bool VirtualDisplay::useInThisProcess() const {
    if (name_.empty()) {
        return false;
    }
    ::setenv("DISPLAY", name_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    stop();
}

void VirtualDisplay::stop() {
    // Guards against two values: -1 after a failed fork, for which kill would signal every process
    // it may, and a server already stopped. Setting -1 afterwards makes the destructor's call
    // harmless after an explicit stop.
    if (server_ > 0) {
        stopProcess(server_);
        server_ = -1;
    }
}

WindowManager::WindowManager(const VirtualDisplay& display)
    : environment_({.display = display.name()}) {
    environment_.provideOpenboxData();
    auto variables = environment_.entries();
    auto variablePointers = pointersTo(variables);
    std::vector<std::string> command = {"openbox", "--sm-disable"};
    auto commandPointers = pointersTo(command);
    manager_ = ::fork();
    if (manager_ == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execvpe(commandPointers[0], commandPointers.data(), variablePointers.data());
        ::_exit(127);
    }
    // Having started is not enough: a window opened before the manager has taken over could miss
    // its handling. The loop therefore asks the root window until the manager's check property is
    // there.
    const auto deadline = std::chrono::steady_clock::now() + windowTimeout;
    while (!running_ && std::chrono::steady_clock::now() < deadline) {
        const auto check =
            runOnDisplay(display.name(), {"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"});
        // xprop also succeeds when the property is missing, so its exit status proves nothing and
        // the text has to be searched.
        running_ = check && check->find("window id") != std::string::npos;
        std::this_thread::sleep_for(20ms);
    }
}

WindowManager::~WindowManager() {
    // This runs before the members are destroyed, so environment_ outlives the manager that uses
    // it.
    if (manager_ > 0) {
        stopProcess(manager_);
    }
}

WindowRun::WindowRun(const VirtualDisplay& display, const std::filesystem::path& workDirectory,
                     const std::map<std::string, std::string>& environment,
                     std::vector<std::string> arguments, const RunOptions& options)
    : display_(display.name()), environment_(options.environment) {
    auto variables = environment;
    // try_emplace leaves a DISPLAY given by the caller in place, so the program can be sent to
    // another display, such as an UnansweringDisplay. The tools still use display_.
    variables.try_emplace("DISPLAY", display_);
    auto childEnvironment = environment_.entries(variables);
    auto environmentPointers = pointersTo(childEnvironment);
    arguments.insert(arguments.begin(), ZARNOBEL_BINARY);
    auto pointers = pointersTo(arguments);
    child_ = ::fork();
    if (child_ == 0) {
        // Changed in the child only, so the test's own folder stays as it is. A relative
        // errorOutput is opened after this and so lies in workDirectory.
        if (::chdir(workDirectory.c_str()) != 0) {
            ::_exit(126);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        if (!options.errorOutput.empty()) {
            const int error =
                ::open(options.errorOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(error, STDERR_FILENO);
        }
        // Set after the fork, so that it binds the program and not the test; limits survive the
        // exec.
        if (options.addressSpaceLimit > 0) {
            const rlimit limit{options.addressSpaceLimit, options.addressSpaceLimit};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execve(pointers[0], pointers.data(), environmentPointers.data());
        ::_exit(127);
    }
}

WindowRun::~WindowRun() {
    // A known exit status means that waitExit has already reaped the child, and its pid may by now
    // belong to another process.
    if (child_ > 0 && !exitStatus_) {
        stopProcess(child_);
    }
}

namespace {

// A window that went away while it was looked at is no error: it is just not the one.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The viewable window of that name under `parent`, at any depth (a window manager puts a frame
// around it); 0 when there is none.
Window viewableWindowNamed(Display* x, Window parent, const char* name) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(x, parent, &root, &parentOfParent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        char* windowName = nullptr;
        // A window is viewable only when its ancestors are mapped too, so skipping one that is not
        // viewable loses nothing beneath it.
        if (XGetWindowAttributes(x, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (XFetchName(x, children[i], &windowName) != 0 && windowName != nullptr) {
            found = std::string_view(windowName) == name ? children[i] : 0;
            XFree(windowName);
        }
        // Depth first: a frame whose own name differs is searched inside before its next sibling
        // is looked at.
        if (found == 0) {
            found = viewableWindowNamed(x, children[i], name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

// Looked for over a connection of the test's own, every few milliseconds: keys typed ahead of a
// tune come while it plays, even on a loaded machine where starting a tool takes long.
bool WindowRun::waitForWindow(std::chrono::milliseconds timeout) {
    Display* x = XOpenDisplay(display_.c_str());
    if (x == nullptr) {
        return false;
    }
    // The handler holds for the whole process, not just this connection, and stays set after the
    // return.
    XSetErrorHandler(ignoreXError);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Window found = 0;
    while (found == 0 && std::chrono::steady_clock::now() < deadline) {
        found = viewableWindowNamed(x, DefaultRootWindow(x), "Zarnobel");
        if (found == 0) {
            std::this_thread::sleep_for(10ms);
        }
    }
    XCloseDisplay(x);
    if (found != 0) {
        // Kept as decimal text, which the tools take as an argument and std::stoul turns back into
        // a number. After a timeout the earlier value stays.
        window_ = std::to_string(found);
    }
    return found != 0;
}

// One tool focuses the window and types, so that the keys follow each other closely.
void WindowRun::key(std::string_view keyNames) {
    std::vector<std::string> command = {"xdotool", "windowfocus", "--sync", window_,
                                        "key",     "--delay",     "30"};
    std::istringstream names{std::string(keyNames)};
    for (std::string name; names >> name;) {
        command.push_back(name);
    }
    runOnDisplay(display_, command);
}

std::optional<Screenshot> WindowRun::screenshot() const {
    const auto image =
        runOnDisplay(display_, {"import", "-silent", "-window", window_, "-depth", "8", "ppm:-"});
    return image ? parsePpm(*image) : std::nullopt;
}

bool WindowRun::waitForPicture(const std::function<bool(const Screenshot&)>& shows,
                               std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Looks at least once, even with a timeout of 0. The last attempt is stored whether or not it
    // satisfies the predicate, and is empty when the screenshot itself failed.
    do {
        last_ = screenshot();
        if (last_ && shows(*last_)) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Sends the WM_DELETE_WINDOW message, which leaves the closing to the program; waitExit shows
// whether it followed. Without a window id from waitForWindow, std::stoul throws.
void WindowRun::close() {
    Display* x = XOpenDisplay(display_.c_str());
    if (x == nullptr) {
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window_);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it has selected.
    XSendEvent(x, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(x);
}

void WindowRun::resize(int width, int height) {
    runOnDisplay(display_,
                 {"xdotool", "windowsize", window_, std::to_string(width), std::to_string(height)});
}

namespace {

// Sends the window `count` events, each made by `make` from its index.
void sendEvents(const std::string& display, Window target, int count,
                const std::function<void(Display*, int, XEvent&)>& make) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) {
        return;
    }
    for (int index = 0; index < count; ++index) {
        XEvent event{};
        make(x, index, event);
        XSendEvent(x, target, False, NoEventMask, &event);
    }
    // Closing the connection also flushes it, so events still in Xlib's buffer are sent before
    // this returns.
    XCloseDisplay(x);
}

}  // namespace

// Motions to two points in turn: a motion to where the pointer already is would be no motion.
void WindowRun::floodWithPointerMotions(int count) {
    const Window target = std::stoul(window_);
    sendEvents(display_, target, count, [target](Display* x, int index, XEvent& event) {
        event.xmotion.type = MotionNotify;
        event.xmotion.window = target;
        event.xmotion.root = DefaultRootWindow(x);
        event.xmotion.same_screen = True;
        // x runs 10, 11, 10, 11 and so on, so two motions in a row never share a point.
        event.xmotion.x = 10 + index % 2;
        event.xmotion.y = 10;
    });
}

void WindowRun::floodWithKeyPresses(const std::string& keyName, int count) {
    const Window target = std::stoul(window_);
    sendEvents(display_, target, count, [&keyName, target](Display* x, int, XEvent& event) {
        event.xkey.type = KeyPress;
        event.xkey.window = target;
        event.xkey.root = DefaultRootWindow(x);
        event.xkey.same_screen = True;
        // The keycode comes from the keyboard mapping of the display the event goes to, as codes
        // differ between servers. Only presses are sent, no releases.
        event.xkey.keycode = XKeysymToKeycode(x, XStringToKeysym(keyName.c_str()));
    });
}

std::optional<int> WindowRun::waitExit(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so its status is kept for later calls. After a timeout
    // nothing is stored, and the next call waits again.
    if (!exitStatus_) {
        exitStatus_ = reapWithin(child_, timeout);
    }
    return exitStatus_;
}

namespace {

// A thread's schedstat starts with the nanoseconds it has run on a CPU.
std::int64_t runNanos(const std::filesystem::path& task) {
    std::ifstream stat(task / "schedstat");
    std::int64_t running = 0;
    // Gives 0 when the file cannot be read, as when the thread ended after it was listed.
    return stat >> running ? running : 0;
}

}  // namespace

std::chrono::nanoseconds WindowRun::cpuTime() const {
    std::int64_t total = 0;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(child_) / "task";
    std::error_code error;
    // Adds up the threads listed at this moment. When the process is gone, the error code keeps
    // the iterator from throwing on construction, and the total is 0.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        total += runNanos(task.path());
    }
    return std::chrono::nanoseconds(total);
}

std::chrono::nanoseconds WindowRun::mainThreadCpuTime() const {
    const auto process = std::filesystem::path("/proc") / std::to_string(child_);
    // On Linux the main thread's id equals the process id, hence the pid twice in the path.
    return std::chrono::nanoseconds(runNanos(process / "task" / std::to_string(child_)));
}

}  // namespace zarnobel::e2e
