/*
 * Finds out whether an X or Wayland display answers, without letting a silent one hold the caller
 * past its limit. The X probe runs Xlib's blocking calls on a detached thread and waits on a
 * future for the result. The Wayland probe needs no thread: it drives a non-blocking socket
 * itself, with readyBy doing the waiting against one deadline.
 */
#include "window/DisplayProbe.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace zarnobel {
namespace {

using Clock = std::chrono::steady_clock;

// Closes its descriptor on every return path; a copy would close it twice.
class OwnedDescriptor {
  public:
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    ~OwnedDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }

  private:
    int fd_;
};

// Until the descriptor is ready for `events` or the deadline passes.
bool readyBy(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of polling with 0 over and over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) {
            return false;
        }
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        if (ready > 0) {
            // poll also wakes for an error or hang-up that was not asked for; without the wanted
            // event that counts as not ready.
            return (watched.revents & events) != 0;
        }
        // A signal only interrupts the wait: the loop goes round with the time that is left.
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// wl_display.sync: object 1 (the display), request 0, 12 bytes, a new callback object 2. The
// protocol's words are in the host's byte order.
constexpr std::array<std::uint32_t, 3> displaySync{1, (12U << 16) | 0U, 2};

}  // namespace

std::optional<std::string> xDisplayResources(const std::string& name,
                                             std::chrono::milliseconds limit) {
    // Shared with the thread, which may set its value long after the caller has given up and
    // returned.
    auto answer = std::make_shared<std::promise<std::optional<std::string>>>();
    std::future<std::optional<std::string>> answered = answer->get_future();
    std::thread([answer, name] {
        Display* display = XOpenDisplay(name.c_str());
        if (display == nullptr) {
            answer->set_value(std::nullopt);
            return;
        }
        const char* resources = XResourceManagerString(display);
        // The string belongs to the display, so it is copied before the close frees it.
        std::string copied = resources != nullptr ? resources : "";
        XCloseDisplay(display);
        answer->set_value(std::move(copied));
    }).detach();
    if (answered.wait_for(limit) != std::future_status::ready) {
        return std::nullopt;
    }
    return answered.get();
}

std::string waylandSocketPath(const std::string& name, const std::string& runtimeFolder) {
    if (name.starts_with('/')) {
        return name;
    }
    if (runtimeFolder.empty()) {
        return {};
    }
    return runtimeFolder + "/" + name;
}

bool waylandDisplayAnswers(const std::string& socketPath, std::chrono::milliseconds limit) {
    // One deadline covers both waits: with a limit of 4000 ms, 1000 spent before sending leave
    // 3000 for the reply.
    const Clock::time_point deadline = Clock::now() + limit;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since the copy below includes the terminating
    // null.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const OwnedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's own form
    const auto* generic = reinterpret_cast<const sockaddr*>(&address);
    if (::connect(socket.get(), generic, sizeof address) != 0) {
        return false;  // none listening, or a queue of connections too long to wait in
    }
    // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that could end the
    // program.
    if (!readyBy(socket.get(), POLLOUT, deadline) ||
        ::send(socket.get(), displaySync.data(), sizeof displaySync, MSG_NOSIGNAL) !=
            static_cast<ssize_t>(sizeof displaySync)) {
        return false;
    }
    // The reply's content is not examined: one byte is answer enough, while 0 from recv means the
    // peer closed.
    std::array<char, 64> reply{};
    return readyBy(socket.get(), POLLIN, deadline) &&
           ::recv(socket.get(), reply.data(), reply.size(), 0) > 0;
}

}  // namespace zarnobel
