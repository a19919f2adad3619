/*
 * Keeps the model's windows in a vector in insertion order, found by handle with a linear scan,
 * and records requests, title reads and call counts for tests until ClearRecord. SetForeground
 * records a request and also activates, so later LastActivePopup answers reflect it.
 */
#include "host/window_list_model.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pulsello {

WindowHandle WindowListModel::AddWindow(std::string title, WindowHandle owner) {
    // Handles step by 0x10 from 0x1000 (0x1000, 0x1010, 0x1020, ...) and the counter never goes
    // back, so a removed window's handle is not handed out again.
    const WindowHandle handle = nextHandle_;
    nextHandle_ += 0x10;
    windows_.push_back({handle, std::move(title), owner});
    return handle;
}

void WindowListModel::RemoveWindow(WindowHandle window) {
    std::erase_if(windows_, [window](const Window& w) { return w.handle == window; });
}

void WindowListModel::SetEnabled(WindowHandle window, bool enabled) {
    if (Window* w = Lookup(window))
        w->enabled = enabled;
}

void WindowListModel::Activate(WindowHandle window) {
    // Marks the window as last active in itself and in each owner above it. The walk ends at an
    // owner that is kNoWindow or removed, since Lookup then returns nullptr.
    for (Window* w = Lookup(window); w != nullptr; w = Lookup(w->owner))
        w->lastActive = window;
}

void WindowListModel::ClearRecord() {
    requests_.clear();
    titleReads_.clear();
    findCalls_ = 0;
    enumerationCalls_ = 0;
}

const WindowListModel::Window* WindowListModel::Lookup(WindowHandle window) const {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [window](const Window& w) { return w.handle == window; });
    return it == windows_.end() ? nullptr : &*it;
}

WindowListModel::Window* WindowListModel::Lookup(WindowHandle window) {
    return const_cast<Window*>(std::as_const(*this).Lookup(window));
}

WindowHandle WindowListModel::FindWindowByTitle(const char* title) {
    ++findCalls_;
    for (const Window& w : windows_) {
        if (w.title == title)
            return w.handle;
    }
    return kNoWindow;
}

void WindowListModel::EnumerateWindows(const std::function<bool(WindowHandle window)>& visit) {
    ++enumerationCalls_;
    // A snapshot, so a visitor that closes windows does not disturb the walk.
    std::vector<WindowHandle> order;
    for (const Window& w : windows_)
        order.push_back(w.handle);
    for (WindowHandle handle : order) {
        if (!visit(handle))
            return;
    }
}

void WindowListModel::GetWindowTitle(WindowHandle window, char* buffer, int maxCount) {
    // The read is recorded and the hook runs before any check, so a read with maxCount 0 still
    // counts, and a throwing hook leaves the buffer untouched.
    titleReads_.push_back(window);
    if (beforeTitleRead)
        beforeTitleRead(window);
    if (maxCount <= 0)
        return;
    const Window* w = Lookup(window);
    const std::string_view title = w ? std::string_view(w->title) : std::string_view();
    // Room is kept for the terminator: a 10-byte title with maxCount 5 copies 4 bytes and puts
    // '\0' at index 4. An unknown window reads as empty.
    const std::size_t count = std::min(title.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, title.data(), count);
    buffer[count] = '\0';
}

void WindowListModel::SendSysCommand(WindowHandle window, unsigned command, std::intptr_t lParam) {
    requests_.push_back({Request::Kind::SysCommand, window, command, lParam});
}

void WindowListModel::SetForeground(WindowHandle window) {
    requests_.push_back({Request::Kind::SetForeground, window});
    Activate(window);
}

bool WindowListModel::IsEnabled(WindowHandle window) {
    const Window* w = Lookup(window);
    return w != nullptr && w->enabled;
}

WindowHandle WindowListModel::RootOwner(WindowHandle window) {
    const Window* w = Lookup(window);
    if (w == nullptr)
        return kNoWindow;
    while (const Window* owner = Lookup(w->owner))
        w = owner;
    return w->handle;
}

WindowHandle WindowListModel::LastActivePopup(WindowHandle owner) {
    const Window* w = Lookup(owner);
    if (w == nullptr)
        return kNoWindow;
    // A lastActive that was never set, or whose window was removed, falls back to the owner
    // itself.
    return Lookup(w->lastActive) != nullptr ? w->lastActive : owner;
}

} // namespace pulsello
