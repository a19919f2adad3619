// A top-level window that owns components: the base of the keypad's form. It is created in
// steps that a subclass hooks into (CreateParams, CreateComponents) and reports its life
// through the events OnCreate, OnShow and OnClose.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "ui/window_win32.h"

namespace pulsello {

// What closing a form does after OnClose, which may change it.
enum class CloseAction {
    None,     // the close is abandoned
    Hide,     // the form is hidden (the main form ends the application instead)
    Free,     // the form's window is destroyed
    Minimize, // the form is minimised
};

class Form : public Window {
public:
    ~Form() override;

    // Builds the form: CreateParams, the window (client area as designed), translucency,
    // CreateComponents, then OnCreate. Called once, by Application::CreateForm.
    void Create();

    // Runs OnShow, then makes the window visible. Nothing happens when it already is.
    void Show();
    // OnClose decides; then the main form ends the application and another form hides.
    // An error thrown by OnClose abandons the close and reaches the caller.
    void Close();
    bool Visible() const;

    // The outer rectangle in screen pixels, border included.
    RECT BoundsRect() const;
    int Left() const { return BoundsRect().left; }
    int Top() const { return BoundsRect().top; }
    int Width() const;
    int Height() const;
    // Each is one move or resize request to the platform (SetWindowPos with SWP_NOZORDER and
    // SWP_NOACTIVATE), which passes WM_WINDOWPOSCHANGING before it takes effect. Nothing
    // happens when the value is already the current one.
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    // The components the form owns, in the order it created them.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* Components(int index) const { return components_.at(index); }
    Component* FindComponent(std::string_view name) const;

    // Offers the Cancel key (IsCancelKey) to every owned window in creation order; the first
    // that takes it wins. Any other key, or Esc with a modifier, is left to the focused window.
    bool DialogKey(WPARAM virtualKey, LPARAM keyData) override;

    std::function<void(Component& sender)> OnCreate;
    std::function<void(Component& sender)> OnShow;
    std::function<void(Component& sender, CloseAction& action)> OnClose;

protected:
    explicit Form(std::string name);

    // Design settings, read by Create.
    void SetDesignClientSize(int width, int height);
    void SetDesignPosition(int left, int top);
    void SetAlphaBlend(bool on, BYTE value);

    // The window-creation hook. The base fills in a single-border form: WS_CAPTION,
    // WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, extended
    // WS_EX_CONTROLPARENT, owned by the application's hidden window. An override calls the
    // base first, then changes what it needs.
    virtual void CreateParams(WindowCreateParams& params);
    // Creates the form's components once its window exists, in their design order.
    virtual void CreateComponents() {}

    // Registers a component as owned, in creation order. The form does not delete it.
    void AddComponent(Component& component);
    // The child window that follows the client area's size (a panel aligned to fill it).
    void SetClientFill(Window* fill) { clientFill_ = fill; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetBounds(int left, int top, int width, int height);
    void Resized(int clientWidth, int clientHeight);

    std::vector<Component*> components_;
    Window* clientFill_ = nullptr;
    int designClientWidth_ = 0;
    int designClientHeight_ = 0;
    int designLeft_ = 0;
    int designTop_ = 0;
    bool alphaBlend_ = false;
    BYTE alphaBlendValue_ = 255;
};

} // namespace pulsello
