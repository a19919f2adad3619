#include "keypad/tastiera_form_win32.h"

#include <string>

#include "common/scale.h"
#include "keypad/layout.h"

namespace pulsello {

TTastieraForm* TastieraForm = nullptr;

TTastieraForm::TTastieraForm(FormHost& application, const KeypadServices& services)
    : Form(std::string(kFormName), application), services_(services),
      pngImageList1_(std::string(kImageListName), kImageListWidth, kImageListHeight),
      panel1_(std::string(kPanelName)) {
    SetDesignClientSize(kFormClientWidth, kFormClientHeight);
    SetDesignPosition(kFormDesignLeft, kFormDesignTop);
    SetAlphaBlend(kFormAlphaBlend, static_cast<BYTE>(kFormAlphaBlendValue));
    SetDesignFont(FontDesign{std::string(kFormFontName), kFormFontHeight});
    OnCreate = [this](Component& sender) { FormCreate(sender); };
    OnShow = [this](Component& sender) { FormShow(sender); };
    OnClose = [this](Component& sender, CloseAction& action) { FormClose(sender, action); };
}

TTastieraForm::~TTastieraForm() {
    // The window goes while every member is still whole: destroying it sends messages that
    // reach the handlers above.
    DestroyHandle();
    // The application frees its forms as it ends; nothing may reach this one through the
    // global after that.
    if (TastieraForm == this) {
        TastieraForm = nullptr;
    }
}

GlowButton* TTastieraForm::Key(std::string_view name) const {
    for (const auto& key : keys_) {
        if (key->Name() == name) {
            return key.get();
        }
    }
    return nullptr;
}

void TTastieraForm::CreateParams(WindowCreateParams& params) {
    Form::CreateParams(params);
    // A pop-up with its one-pixel border and no title bar; the system-menu and box bits stay,
    // with no title bar to show them.
    params.style |= WS_POPUP;
    params.style &= ~static_cast<DWORD>(WS_DLGFRAME);
}

void TTastieraForm::CreateComponents() {
    for (std::string_view name : kKeyImageNames) {
        pngImageList1_.AddResource(GetModuleHandleA(nullptr), std::string(name).c_str());
    }
    AddComponent(pngImageList1_);

    RECT client{};
    GetClientRect(Handle(), &client);
    panel1_.SetBodyColours(kPanelColour, kPanelColourTo);
    panel1_.SetCaptionBand(kPanelCaptionVisible, kPanelCaptionHeight, kPanelCaptionColour,
                           kPanelCaptionColourTo);
    panel1_.SetDesignFont(FontDesign{std::string(kPanelFontName), kPanelFontHeight});
    panel1_.Create(*this, client);
    panel1_.OnMouseDown = [this](GradientPanel& sender, MouseButton button, unsigned shift, int x,
                                 int y) { Panel1MouseDown(sender, button, shift, x, y); };
    SetClientFill(&panel1_);
    AddComponent(panel1_);

    for (const KeyLayout& row : KeypadKeys()) {
        auto key = std::make_unique<GlowButton>(std::string(row.name));
        key->SetTag(row.tag);
        key->SetCaption(std::string(row.caption));
        key->SetFont(
            FontDesign{std::string(row.fontName), row.fontHeight, row.fontColour, row.fontBold});
        key->SetAppearance(kKeyAppearance);
        key->SetShowCaption(row.showCaption);
        key->SetWordWrap(true);
        key->SetTransparent(row.transparent);
        key->SetImages(row.imageIndex == kNoImage ? nullptr : &pngImageList1_, row.imageIndex);
        key->SetImagePosition(row.imagePosition == KeyImagePosition::Top ? ImagePosition::Top
                                                                         : ImagePosition::Left);
        key->SetGroupIndex(row.groupIndex);
        key->SetAllowAllUp(row.allowAllUp);
        key->SetCancel(row.cancel);
        key->SetModalResult(row.modalResult);
        key->SetHint(std::string(row.hint));
        key->SetShowHint(row.showHint);
        key->SetTooltip(&hints_);
        switch (row.onClick) {
        case KeyHandler::PQ1Click:
            key->OnClick = [this](GlowButton& sender) { PQ1Click(sender); };
            break;
        case KeyHandler::PCapsLockClick:
            key->OnClick = [this](GlowButton& sender) { PCapsLockClick(sender); };
            pCapsLock_ = key.get();
            break;
        case KeyHandler::PMinMaxClick:
            key->OnClick = [this](GlowButton& sender) { PMinMaxClick(sender); };
            pMinMax_ = key.get();
            break;
        case KeyHandler::PUscitaClick:
            key->OnClick = [this](GlowButton& sender) { PUscitaClick(sender); };
            pUscita_ = key.get();
            break;
        }
        if (row.onMouseEnter == KeyEnterHandler::PMinMaxMouseEnter) {
            key->OnMouseEnter = [this](GlowButton& sender) { PMinMaxMouseEnter(sender); };
        }
        key->Create(panel1_, KeyBounds(row));
        AddComponent(*key);
        keys_.push_back(std::move(key));
    }

    letterCaptions_ = std::make_unique<FormLetterCaptions>(*this, *pCapsLock_);
    windowPort_ = std::make_unique<FormWindowPort>(*this, *pMinMax_);
    tapPort_ = std::make_unique<FormTapPort>(Host(), services_, *pCapsLock_);
    behaviour_ = std::make_unique<KeypadWindow>(*windowPort_, *letterCaptions_);

    accessibility_ = std::make_unique<KeypadAccessibility>(*this, keys_, *behaviour_);
    SetAccessibleSource(accessibility_.get());
    for (const auto& key : keys_) {
        key->SetAccessibleSource(accessibility_.get());
    }
    FollowContrast();
}

void TTastieraForm::FollowContrast() {
    const std::optional<SystemColours> colours = services_.contrast.ReadHighContrast();
    if (colours == contrast_) {
        return; // at normal contrast from the start, nothing is touched
    }
    contrast_ = colours;
    // In the scheme's window colour, flat; else as designed.
    if (colours) {
        panel1_.SetBodyColours(colours->window, colours->window);
        panel1_.SetCaptionBand(kPanelCaptionVisible, kPanelCaptionHeight, colours->window,
                               colours->window);
    } else {
        panel1_.SetBodyColours(kPanelColour, kPanelColourTo);
        panel1_.SetCaptionBand(kPanelCaptionVisible, kPanelCaptionHeight, kPanelCaptionColour,
                               kPanelCaptionColourTo);
    }
    const std::optional<ContrastLook> look =
        colours ? std::optional(KeyContrastLook(*colours)) : std::nullopt;
    for (const auto& key : keys_) {
        key->SetContrast(look ? &*look : nullptr);
    }
    // Translucency would blend the user's colours with whatever lies behind the keypad.
    SetOpaque(colours.has_value());
}

LRESULT TTastieraForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING) {
        SnapToWorkArea(*reinterpret_cast<WINDOWPOS*>(lParam));
    } else if (message == WM_SETTINGCHANGE || message == WM_SYSCOLORCHANGE ||
               message == WM_THEMECHANGED) {
        // Sent to top-level windows only: the form passes the change on to its keys.
        FollowContrast();
    } else if (message == WM_WINDOWPOSCHANGED &&
               (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) != 0 &&
               hints_.Handle() == nullptr) {
        CreateHints();
    }
    return Form::HandleMessage(message, wParam, lParam);
}

void TTastieraForm::CreateHints() {
    // Made once the keypad is on screen, when a pointer can first rest on a key; the keys'
    // hints wait in it until then. Its window and the common controls behind it would
    // otherwise lengthen every start.
    // The hints belong to the application's window, as the framework's hint window does. A
    // topmost tooltip owned by the keypad itself is moved along with the keypad's own
    // z-order changes, and Wine then leaves the keypad below it and not topmost.
    hints_.Create(Host().OwnerWindow());
}

void TTastieraForm::SnapToWorkArea(WINDOWPOS& position) {
    // Only x and y move; cx, cy and the flags are left alone, and the message then goes on to
    // its default handling.
    const SnappedPosition at = SnapToCurrentWorkArea(services_.workArea, position.x, position.y,
                                                     position.cx, position.cy, Dpi());
    position.x = at.x;
    position.y = at.y;
}

RECT TTastieraForm::KeyBounds(const KeyLayout& row) const {
    // Edges, not sizes, are scaled: keys that touch in the design touch at every DPI.
    return RECT{Scale(row.left), Scale(row.top), Scale(row.left + row.width),
                Scale(row.top + row.height)};
}

void TTastieraForm::DpiChanged(int dpi, const RECT& suggested) {
    const int oldDpi = Dpi();
    ApplyDpi(dpi);
    // Every key moves without painting, then the panel repaints once with all of them.
    const auto table = KeypadKeys();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const RECT bounds = KeyBounds(table[i]);
        SetWindowPos(keys_[i]->Handle(), nullptr, bounds.left, bounds.top,
                     bounds.right - bounds.left, bounds.bottom - bounds.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    RedrawWindow(panel1_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    behaviour_->DpiChanged(oldDpi, dpi);
    Form::DpiChanged(dpi, suggested);
}

void TTastieraForm::FormCreate(Component&) {
    behaviour_->FormCreate();
}

void TTastieraForm::FormShow(Component&) {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
    // The hidden owner carries the taskbar button; the keypad must not have one.
    ShowWindow(Host().OwnerWindow(), SW_HIDE);
}

void TTastieraForm::FormClose(Component&, CloseAction&) {
    // A failed write throws out of here: the close is abandoned and the error reaches the
    // message boundary's error box, with the keypad still open.
    behaviour_->FormClose(services_.profiles, Host().ExeName());
}

void TTastieraForm::Panel1MouseDown(GradientPanel&, MouseButton button, unsigned, int, int) {
    behaviour_->Panel1MouseDown(button);
}

void TTastieraForm::PQ1Click(GlowButton& sender) {
    pulsello::PQ1Click(*tapPort_, [&sender] { return sender.Caption(); });
}

void TTastieraForm::PCapsLockClick(GlowButton&) {
    // The button has already flipped its Down state.
    pulsello::PCapsLockClick(*letterCaptions_);
}

void TTastieraForm::PMinMaxClick(GlowButton&) {
    behaviour_->PMinMaxClick();
}

void TTastieraForm::PUscitaClick(GlowButton&) {
    Close();
}

void TTastieraForm::PMinMaxMouseEnter(GlowButton&) {
    // Wired to PMinMax's OnMouseEnter by design, and does nothing.
}

} // namespace pulsello
