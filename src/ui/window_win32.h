// The base of every window of the GUI layer: one window procedure for all of them, which
// finds the C++ object of a window and hands it the message. Errors thrown while a message is
// handled stop there, at the boundary between our code and the system's message dispatch,
// and go to the window's error reporter (the application's error box).
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include <optional>

#include "common/scale.h"
#include "ui/component.h"
#include "ui/font_design.h"
#include "ui/gdi_win32.h"

namespace pulsello {

// What CreateWindowExA is given, gathered first so that a subclass can change it (the form's
// CreateParams hook) before the window exists.
struct WindowCreateParams {
    std::string className;
    UINT classStyle = 0;
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr; // the parent of a child window, the owner of a top-level one
};

// Where an error that reached the message boundary is shown, so that the program can go on.
class ErrorReporter {
public:
    virtual void ReportError(const std::exception& error) noexcept = 0;

protected:
    ~ErrorReporter() = default;
};

class Window;

// Hands out a window's object to assistive technology (WM_GETOBJECT).
class AccessibleObjectSource {
public:
    // The message's answer: LresultFromObject's, or 0 to leave the request to the system.
    virtual LRESULT AnswerGetObject(Window& window, WPARAM flags, LPARAM objectId) = 0;

protected:
    ~AccessibleObjectSource() = default;
};

class Window : public Component {
public:
    ~Window() override;

    HWND Handle() const { return handle_; }
    // Given by whoever makes a top-level window; a child window takes its parent's when it is
    // created. A window without one shows its errors in a box of its own (ShowErrorBox).
    void SetErrorReporter(ErrorReporter* errors) { errors_ = errors; }
    bool HandleAllocated() const { return handle_ != nullptr; }

    // The object behind a window of ours; nullptr for any other window.
    static Window* FromHandle(HWND window);

    // Destroys the window (and with it its children) while the object lives on. A derived
    // class calls this from its destructor, so that the messages destruction sends still
    // reach a whole object.
    void DestroyHandle();

    // A key that the message loop offers to a form before dispatching it (Esc for a Cancel
    // button). True when it was used up.
    virtual bool DialogKey(WPARAM virtualKey, LPARAM keyData);

    // Who answers WM_GETOBJECT for this window; it must outlive the window or be unset first.
    void SetAccessibleSource(AccessibleObjectSource* source) { accessibleSource_ = source; }

    // The window's font, kept alive by the window: handed over with WM_SETFONT at once when the
    // window exists, else as soon as it is created. WM_GETFONT answers with it.
    void SetWindowFont(SharedFont font);
    // The window's font made from a design, and made again whenever the DPI changes.
    void SetDesignFont(const FontDesign& design);

    // The DPI the window is drawn and laid out for: its monitor's. A child window takes its
    // parent's when it is created; a form asks the system.
    int Dpi() const { return dpi_; }
    // A design value (96-DPI pixels) in this window's pixels.
    int Scale(int designPixels) const { return pulsello::Scale(designPixels, dpi_); }
    // The window now stands on a monitor of another DPI: its design font is made again at the
    // new size and it repaints. Its place and size are its owner's to change.
    virtual void ApplyDpi(int dpi);
    // The font WM_SETFONT last gave the window; nullptr for the system font.
    HFONT WindowFont() const { return fontHandle_; }

protected:
    explicit Window(std::string name = {});

    // Creates the window; a window that cannot be made raises std::system_error with the
    // platform's reason, because a form missing a key or its panel is not a keypad.
    void CreateHandle(const WindowCreateParams& params);
    // A visible child of `parent` at `bounds` (platform pixels in the parent's client
    // coordinates), of our class `className`, with `style` added to WS_CHILD | WS_VISIBLE.
    static WindowCreateParams ChildParams(const Window& parent, const RECT& bounds,
                                          std::string className, DWORD style);

    // The one place where a window of ours sees its messages. An override unpacks the
    // parameters of the messages it cares about, calls a named handler and falls back to
    // the base class for the rest.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static void RegisterClassOnce(const WindowCreateParams& params);

    void ReportMessageError(const std::exception& error) noexcept;

    HWND handle_ = nullptr;
    ErrorReporter* errors_ = nullptr;
    AccessibleObjectSource* accessibleSource_ = nullptr;
    int dpi_ = kDesignDpi;
    std::optional<FontDesign> fontDesign_;
    SharedFont font_;
    HFONT fontHandle_ = nullptr;
};

} // namespace pulsello
