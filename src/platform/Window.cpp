// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Platform.h"

namespace plat {

// Emulates a small window system on top of one backend: windows are plain objects with a
// procedure, and messages wait in a single queue. PumpMessages takes messages through
// PeekMessageA, which asks the backend for events only when the queue has run dry, and
// DispatchMessageA hands each to its window's procedure. Backend input goes to the last window in
// the list and may be delayed by the held-button logic, while posted messages enter the queue
// directly. All state sits in file-level variables without locks, and ResetWindows clears it.
struct WindowObject {
    WNDPROC proc = nullptr;
    std::string className;
};

namespace {

std::map<std::string, WNDCLASSA> classes;
std::vector<std::unique_ptr<WindowObject>> windows;  // creation order; the last has focus
// Messages in arrival order from queueHead on. Emptied, keeping its storage, once every
// message is taken, so that a frame's pump allocates nothing once the game runs.
std::vector<MSG> queue;
size_t queueHead = 0;
bool nativeWindowOpen = false;
bool framesLimitReached = false;

HWND FocusWindow() {
    return windows.empty() ? nullptr : windows.back().get();
}

// Compares addresses without dereferencing, so a stale handle can be passed.
bool IsLive(HWND window) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const auto& w) { return w.get() == window; });
}

// A press and its release within one frame (a touchpad tap) would reach the window
// procedure before the game polled the mouse, and the click would be lost: the
// release, and the button messages after it, wait until the next frame is presented.
struct HeldButtons {
    // UINT64_MAX matches no real frame, so a release with no press before it passes straight
    // through.
    uint64_t pressedInFrame[2] = {UINT64_MAX, UINT64_MAX};  // left, right
    std::vector<MSG> held;
    uint64_t heldInFrame = 0;
};
HeldButtons buttons;

int ButtonOf(uint32_t message) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) return 0;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) return 1;
    return -1;
}

// Once one button message is held, later ones of either button queue behind it, which keeps their
// order. A press and release both in frame 7: the press is queued, the release is held with
// heldInFrame 7 and goes out at the first pump after the count moves on.
void Deliver(const MSG& m) {
    const int button = ButtonOf(m.message);
    const uint64_t frame = PresentedFrames();
    if (button >= 0) {
        const bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN;
        if (!buttons.held.empty() || (!down && buttons.pressedInFrame[button] == frame)) {
            if (buttons.held.empty()) buttons.heldInFrame = frame;
            buttons.held.push_back(m);
            return;
        }
        if (down) buttons.pressedInFrame[button] = frame;
    }
    queue.push_back(m);
}

void ReleaseHeldButtons(bool always) {
    if (buttons.held.empty() || (!always && PresentedFrames() == buttons.heldInFrame)) return;
    // The list must be empty before the loop, since Deliver holds a message whenever others are
    // held. A double tap held as release, press, release in frame 7 gives up the first two in
    // frame 8; the last is held again, its press now counting as frame 8.
    std::vector<MSG> held = std::move(buttons.held);
    buttons.held.clear();
    for (const MSG& m : held) {
        if (!always) {
            Deliver(m);
        } else {
            // Deliver could hold the message again, so a forced release bypasses it.
            queue.push_back(m);
        }
    }
}

class QueueSink : public MessageSink {
  public:
    void Post(uint32_t message, WPARAM wParam, LPARAM lParam) override {
        // Input that arrives while no window exists is dropped.
        HWND target = FocusWindow();
        if (!target) return;
        // Leaving the window (minimised, closed) lets go of what was held for it.
        if (message == WM_ACTIVATE || message == WM_CLOSE) ReleaseHeldButtons(true);
        Deliver(MSG{target, message, wParam, lParam});
    }
};

void PumpNative() {
    Backend* backend = ActiveBackend();
    if (!backend) return;
    // Held messages go first so that they stay ahead of the input about to be read.
    ReleaseHeldButtons(false);
    QueueSink sink;
    backend->PumpEvents(sink, PresentedFrames());
    const auto& limit = ActiveOptions().frames;
    if (limit && !framesLimitReached && PresentedFrames() >= *limit) {
        // Set once so that later pumps do not post WM_CLOSE again.
        framesLimitReached = true;
        backend->WindowClosedByPort();
        sink.Post(WM_CLOSE, 0, 0);
    }
}

}  // namespace

bool RegisterClassA(const WNDCLASSA& windowClass) {
    if (!windowClass.lpszClassName || !windowClass.lpfnWndProc) return false;
    classes[windowClass.lpszClassName] = windowClass;
    return true;
}

bool UnregisterClassA(const char* className) {
    return className && classes.erase(className) > 0;
}

// All window objects share one native window, opened by the first creation; later ones ignore
// their title. The procedure is copied from the class, so replacing or unregistering the class
// leaves existing windows unchanged.
HWND CreateWindowExA(uint32_t /*exStyle*/, const char* className, const char* title,
                     uint32_t /*style*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {
    Backend* backend = ActiveBackend();
    auto cls = className ? classes.find(className) : classes.end();
    if (!backend || cls == classes.end()) return nullptr;
    if (!nativeWindowOpen) {
        if (!backend->OpenWindow(title ? title : "", cls->second.iconResource)) return nullptr;
        nativeWindowOpen = true;
        framesLimitReached = false;
    }
    auto window = std::make_unique<WindowObject>();
    window->proc = cls->second.lpfnWndProc;
    window->className = cls->first;
    HWND handle = window.get();
    windows.push_back(std::move(window));
    // Showing a window activates it, as the window system does.
    queue.push_back(MSG{handle, WM_ACTIVATE, MakeWParam(WA_ACTIVE, 0), 0});
    return handle;
}

bool DestroyWindow(HWND window) {
    if (!IsLive(window)) return false;
    // The window is still live here, so its procedure can use the handle; what it posts to itself
    // is dropped below.
    window->proc(window, WM_DESTROY, 0, 0);
    // Messages for a destroyed window are dropped; a posted WM_QUIT stays.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(queueHead));
    queueHead = 0;
    std::erase_if(queue, [&](const MSG& m) { return m.hwnd == window && m.message != WM_QUIT; });
    std::erase_if(windows, [&](const auto& w) { return w.get() == window; });
    if (windows.empty() && nativeWindowOpen) {
        if (Backend* backend = ActiveBackend()) backend->HideWindow();
    }
    return true;
}

bool ShowWindow(HWND window, int /*showState*/) {
    return IsLive(window);
}
bool UpdateWindow(HWND window) {
    return IsLive(window);
}
HWND SetFocus(HWND window) {
    HWND previous = FocusWindow();
    if (!IsLive(window)) return nullptr;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const auto& w) { return w.get() == window; });
    // Moves the window to the back and keeps the others in order: A, B, C with A focused becomes
    // B, C, A.
    std::rotate(it, it + 1, windows.end());
    return previous;
}

bool PeekMessageA(MSG* msg) {
    if (queueHead == queue.size()) PumpNative();
    if (queueHead == queue.size()) return false;
    *msg = queue[queueHead++];
    if (queueHead == queue.size()) {
        queue.clear();
        queueHead = 0;
    }
    return true;
}

bool TranslateMessage(const MSG*) {
    return false;
}

LRESULT DispatchMessageA(const MSG* msg) {
    // WM_QUIT carries a null window, and a copied message may outlive its window.
    if (!msg || msg->message == WM_QUIT || !IsLive(msg->hwnd)) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// WM_QUIT does not stop the loop: the remaining messages are still dispatched, and the last quit
// code wins.
bool PumpMessages(WPARAM* quitCode) {
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            if (quitCode) *quitCode = msg.wParam;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return quit;
}

LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM, LPARAM) {
    // Runs the window's procedure again with WM_DESTROY before returning.
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

void PostQuitMessage(int exitCode) {
    queue.push_back(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

bool PostMessageA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!IsLive(window)) return false;
    queue.push_back(MSG{window, message, wParam, lParam});
    return true;
}

void* SetCursor(void*) {
    return nullptr;
}

// A fixed 800 by 600 screen, whatever the host's display; other indices give 0.
int GetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return 800;
    if (index == SM_CYSCREEN) return 600;
    return 0;
}

bool GetCursorPos(POINT* point) {
    Backend* backend = ActiveBackend();
    if (!backend || !point) return false;
    *point = backend->CursorPos();
    return true;
}

bool SetCursorPos(int x, int y) {
    Backend* backend = ActiveBackend();
    if (!backend) return false;
    backend->SetCursorPos(x, y);
    return true;
}

bool ClipCursor(const RECT* rect) {
    Backend* backend = ActiveBackend();
    if (!backend) return false;
    backend->ClipCursor(rect);
    return true;
}

void ResetWindows() {
    windows.clear();
    queue.clear();
    buttons = HeldButtons{};
    queueHead = 0;
    classes.clear();
    nativeWindowOpen = false;
    framesLimitReached = false;
}

}  // namespace plat
