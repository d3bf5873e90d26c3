/*
 * A detached thread tries the connection and reports through a promise, while the caller waits on
 * the future up to the limit.
 */
#include "window/DisplayProbe.h"

#include <X11/Xlib.h>

#include <future>
#include <memory>
#include <thread>

namespace zarnobel {

bool xDisplayAnswers(const std::string& name, std::chrono::milliseconds limit) {
    // Shared with the thread, which may outlive this call and still set the value.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer, name] {
        Display* display = XOpenDisplay(name.c_str());
        if (display != nullptr) {
            XCloseDisplay(display);
        }
        answer->set_value(display != nullptr);
    }).detach();
    // get() would block, so it runs only once the answer is ready.
    return answered.wait_for(limit) == std::future_status::ready && answered.get();
}

}  // namespace zarnobel
