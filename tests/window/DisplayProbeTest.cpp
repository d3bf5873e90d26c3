// A Wayland display that never answers counts as none within the limit, as an X display does:
// a socket of the test's own stands for the compositor, answering, silent, or not there.
#include "window/DisplayProbe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace zarnobel {
namespace {

using namespace std::chrono_literals;

// A listening socket in a folder of its own; answer() replies to one request as a compositor
// does (wl_callback.done), or does not.
class FakeCompositor {
  public:
    FakeCompositor() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zarnobel-wayland-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        path_ = folder_ + "/wayland-test";
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the socket API's form
        const auto* generic = reinterpret_cast<const sockaddr*>(&address);
        EXPECT_EQ(::bind(listener_, generic, sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 4), 0);
    }
    ~FakeCompositor() {
        if (server_.joinable()) {
            server_.join();
        }
        ::close(listener_);
        std::filesystem::remove_all(folder_);
    }
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }
    // Accepts one client, reads its request and, where it answers, writes an event back; the
    // connection stays open until the client has gone.
    void serve(bool answers) {
        server_ = std::thread([this, answers] {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 10000) != 1) {
                return;  // no client came
            }
            const int client = ::accept(listener_, nullptr, nullptr);
            std::array<char, 12> request{};
            const ssize_t got = ::recv(client, request.data(), request.size(), MSG_WAITALL);
            requestBytes_ = got;
            if (answers) {
                const std::array<std::uint32_t, 3> done{2, (12U << 16) | 0U, 1};
                [[maybe_unused]] const ssize_t sent = ::send(client, done.data(), sizeof done, 0);
            }
            std::array<char, 16> rest{};
            while (::recv(client, rest.data(), rest.size(), 0) > 0) {
            }
            ::close(client);
        });
    }
    // The bytes of the request the client sent, once it has gone.
    ssize_t requestBytes() {
        if (server_.joinable()) {
            server_.join();
        }
        return requestBytes_;
    }

  private:
    std::string folder_;
    std::string path_;
    int listener_ = -1;
    std::thread server_;
    ssize_t requestBytes_ = -1;
};

TEST(WaylandProbe, AnsweringCompositorCounts) {
    FakeCompositor compositor;
    compositor.serve(true);
    EXPECT_TRUE(waylandDisplayAnswers(compositor.path(), 4000ms));
    EXPECT_EQ(compositor.requestBytes(), 12) << "one wl_display.sync";
}

// The probe gives up at its limit, not at the compositor's whim: the test's own deadline is the
// harness's, so the limit here is short.
TEST(WaylandProbe, SilentCompositorCountsAsNone) {
    FakeCompositor compositor;
    compositor.serve(false);
    EXPECT_FALSE(waylandDisplayAnswers(compositor.path(), 300ms));
}

TEST(WaylandProbe, NoCompositorCountsAsNone) {
    FakeCompositor compositor;
    EXPECT_FALSE(waylandDisplayAnswers(compositor.folder() + "/wayland-none", 4000ms));
    EXPECT_FALSE(waylandDisplayAnswers("", 4000ms));
}

TEST(WaylandProbe, SocketFromTheNameAndTheRuntimeFolder) {
    EXPECT_EQ(waylandSocketPath("wayland-0", "/run/user/1000"), "/run/user/1000/wayland-0");
    EXPECT_EQ(waylandSocketPath("/tmp/w/sock", "/run/user/1000"), "/tmp/w/sock");
    EXPECT_EQ(waylandSocketPath("wayland-0", ""), "");
}

}  // namespace
}  // namespace zarnobel
