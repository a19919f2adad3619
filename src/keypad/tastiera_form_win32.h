// The keypad window, TTastieraForm: the form, its panel, its image list and its 50 keys, built
// from the layout table, with the event handlers the keys and the form are wired to.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "keypad/keypad_accessibility_win32.h"
#include "keypad/keypad_window.h"
#include "keypad/layout.h"
#include "keypad/tastiera_ports_win32.h"
#include "ui/form_win32.h"
#include "ui/glow_button_win32.h"
#include "ui/gradient_panel_win32.h"
#include "ui/image_list_win32.h"
#include "ui/tooltip_win32.h"

namespace pulsello {

class TTastieraForm : public Form {
public:
    // Made by Application::CreateForm, which hands itself in as `application`; `services` are
    // the platform's, made once by the program's entry point, and must outlive the form.
    TTastieraForm(FormHost& application, const KeypadServices& services);
    ~TTastieraForm() override;

    // The components, by their designer names. Keys() is in the table's (creation) order.
    ImageList& PngImageList1() { return pngImageList1_; }
    GradientPanel& Panel1() { return panel1_; }
    std::span<const std::unique_ptr<GlowButton>> Keys() const { return keys_; }
    // nullptr for a name that is not one of the 50 keys.
    GlowButton* Key(std::string_view name) const;
    GlowButton& PCapsLock() const { return *pCapsLock_; }
    GlowButton& PMinMax() const { return *pMinMax_; }
    GlowButton& PUscita() const { return *pUscita_; }
    Tooltip& Hints() { return hints_; }
    // The window's own behaviour (placement, collapse and expand, drag, close) over this
    // form; it exists once the keys do.
    KeypadWindow& Behaviour() const { return *behaviour_; }
    // What assistive technology is handed for the form and its keys (WM_GETOBJECT).
    KeypadAccessibility& Accessibility() const { return *accessibility_; }

    // Event handlers, wired as designed.
    void FormCreate(Component& sender);
    void FormShow(Component& sender);
    void FormClose(Component& sender, CloseAction& action);
    void Panel1MouseDown(GradientPanel& sender, MouseButton button, unsigned shift, int x, int y);
    void PQ1Click(GlowButton& sender);
    void PCapsLockClick(GlowButton& sender);
    void PMinMaxClick(GlowButton& sender);
    void PUscitaClick(GlowButton& sender);
    void PMinMaxMouseEnter(GlowButton& sender);

protected:
    void CreateParams(WindowCreateParams& params) override;
    void CreateComponents() override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Every proposed move or resize of the window passes here before it takes effect.
    void SnapToWorkArea(WINDOWPOS& position);
    // The keys are laid out again for the new DPI, and a collapsed keypad stays collapsed.
    void DpiChanged(int dpi, const RECT& suggested) override;

private:
    // The tooltip control, made when the window is first shown.
    void CreateHints();
    // Reads the system's high-contrast setting and, when it changed, draws the panel and the
    // keys in its colours (opaque) or in the designed look (translucent) again.
    void FollowContrast();
    // A key's place on the panel at the form's DPI.
    RECT KeyBounds(const KeyLayout& row) const;

private:
    KeypadServices services_;
    ImageList pngImageList1_;
    GradientPanel panel1_;
    std::vector<std::unique_ptr<GlowButton>> keys_;
    GlowButton* pCapsLock_ = nullptr;
    GlowButton* pMinMax_ = nullptr;
    GlowButton* pUscita_ = nullptr;
    Tooltip hints_;
    // The logic's ports on this form, made with the keys they reach.
    std::unique_ptr<FormLetterCaptions> letterCaptions_;
    std::unique_ptr<FormWindowPort> windowPort_;
    std::unique_ptr<FormTapPort> tapPort_;
    std::unique_ptr<KeypadWindow> behaviour_;
    std::optional<SystemColours> contrast_; // the high-contrast colours in use, if any
    // Last, so that it goes first: its objects are disconnected while the keys still exist.
    std::unique_ptr<KeypadAccessibility> accessibility_;
};

// The one keypad window of the process; null until Application::CreateForm has made it, and
// again once the form is destroyed.
extern TTastieraForm* TastieraForm;

} // namespace pulsello
