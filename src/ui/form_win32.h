// A top-level window that owns components: the base of the keypad's form. It is created in
// steps that a subclass hooks into (CreateParams, CreateComponents) and reports its life
// through the events OnCreate, OnShow and OnClose.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "ui/window_win32.h"

namespace pulsello {

// What closing a form does after OnClose, which may change it.
enum class CloseAction {
    None, // the close is abandoned
    Hide, // the form is hidden (the main form ends the application instead)
};

class Form;

// What a form asks of the application that made it: the application hands itself to each
// form it creates, so no form looks the application up.
class FormHost : public ErrorReporter {
public:
    // The hidden window that owns every form and carries the taskbar button.
    virtual HWND OwnerWindow() const = 0;
    // The full path of the running executable.
    virtual const std::string& ExeName() const = 0;
    // Handles every message that is waiting now, then returns.
    virtual void ProcessMessages() = 0;
    // A form's close was accepted: true when that ends the program (it was the main form).
    virtual bool FormClosed(const Form& form) = 0;

protected:
    ~FormHost() = default;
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

    // The components the form owns, in the order it created them.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    Component* Components(int index) const { return components_.at(index); }

    // The form and every window it owns are drawn at `dpi` from now on.
    void ApplyDpi(int dpi) override;

    // Offers the Cancel key (IsCancelKey) to every owned window in creation order; the first
    // that takes it wins. Any other key, or Esc with a modifier, is left to the focused window.
    bool DialogKey(WPARAM virtualKey, LPARAM keyData) override;

    std::function<void(Component& sender)> OnCreate;
    std::function<void(Component& sender)> OnShow;
    std::function<void(Component& sender, CloseAction& action)> OnClose;

protected:
    Form(std::string name, FormHost& host);

    FormHost& Host() const { return host_; }

    // Design settings, read by Create.
    void SetDesignClientSize(int width, int height);
    void SetDesignPosition(int left, int top);
    void SetAlphaBlend(bool on, BYTE value);
    // While opaque, a translucent form is drawn at full opacity (high contrast asks for it);
    // otherwise at its designed AlphaBlendValue.
    void SetOpaque(bool opaque);

    // The window-creation hook. The base fills in a single-border form: WS_CAPTION,
    // WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_CLIPSIBLINGS, WS_CLIPCHILDREN, extended
    // WS_EX_CONTROLPARENT, owned by the application's hidden window. An override calls the
    // base first, then changes what it needs.
    virtual void CreateParams(WindowCreateParams& params);
    // Creates the form's components once its window exists, in their design order.
    virtual void CreateComponents() {}

    // WM_DPICHANGED: the form now stands on a monitor of `dpi`, and the system suggests the
    // outer rectangle that keeps it the same size there. The base applies the DPI to the form
    // and its windows, then takes the suggested rectangle (which passes WM_WINDOWPOSCHANGING
    // like any move). An override lays out what the base cannot know.
    virtual void DpiChanged(int dpi, const RECT& suggested);

    // Registers a component as owned, in creation order. The form does not delete it.
    void AddComponent(Component& component);
    // The child window that follows the client area's size (a panel aligned to fill it).
    void SetClientFill(Window* fill) { clientFill_ = fill; }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Resized(int clientWidth, int clientHeight);

    FormHost& host_;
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
