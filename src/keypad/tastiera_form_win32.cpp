#include "keypad/tastiera_form_win32.h"

#include <string>

#include "common/scale.h"
#include "keypad/layout.h"

namespace pulsello {

TTastieraForm* TastieraForm = nullptr;

namespace {

RECT ScaledBounds(int left, int top, int width, int height) {
    return RECT{Scale(left), Scale(top), Scale(left) + Scale(width), Scale(top) + Scale(height)};
}

} // namespace

TTastieraForm::TTastieraForm()
    : Form(std::string(kFormName)),
      pngImageList1_(std::string(kImageListName), kImageListWidth, kImageListHeight),
      panel1_(std::string(kPanelName)) {
    SetDesignClientSize(kFormClientWidth, kFormClientHeight);
    SetDesignPosition(kFormDesignLeft, kFormDesignTop);
    SetAlphaBlend(kFormAlphaBlend, static_cast<BYTE>(kFormAlphaBlendValue));
    OnCreate = [this](Component& sender) { FormCreate(sender); };
    OnShow = [this](Component& sender) { FormShow(sender); };
    OnClose = [this](Component& sender, CloseAction& action) { FormClose(sender, action); };
}

TTastieraForm::~TTastieraForm() {
    // The window goes while every member is still whole: destroying it sends messages that
    // reach the handlers above.
    DestroyHandle();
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
    // The single-border form as designed. The keypad's own window shape is applied here once
    // the window behaviour is wired in.
    Form::CreateParams(params);
}

void TTastieraForm::CreateComponents() {
    hints_.Create(Handle());

    for (std::string_view name : kKeyImageNames) {
        pngImageList1_.AddResource(GetModuleHandleA(nullptr), std::string(name).c_str());
    }
    AddComponent(pngImageList1_);

    RECT client{};
    GetClientRect(Handle(), &client);
    panel1_.SetBodyColours(kPanelColour, kPanelColourTo);
    panel1_.SetCaptionBand(kPanelCaptionVisible, kPanelCaptionHeight, kPanelCaptionColour,
                           kPanelCaptionColourTo);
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
            FontSpec{std::string(row.fontName), row.fontHeight, row.fontColour, row.fontBold});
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
        key->Create(panel1_, ScaledBounds(row.left, row.top, row.width, row.height));
        AddComponent(*key);
        keys_.push_back(std::move(key));
    }
}

LRESULT TTastieraForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING) {
        SnapToWorkArea(*reinterpret_cast<WINDOWPOS*>(lParam));
    }
    return Form::HandleMessage(message, wParam, lParam);
}

void TTastieraForm::SnapToWorkArea(WINDOWPOS&) {
    // Snapping to the work area's edges is wired in with the keypad logic.
}

void TTastieraForm::FormCreate(Component&) {
    // Start placement and the Caps key's first state are wired in with the keypad logic.
}

void TTastieraForm::FormShow(Component&) {
    // Topmost and off the taskbar: wired in with the keypad logic.
}

void TTastieraForm::FormClose(Component&, CloseAction&) {
    // The position file is wired in with the keypad logic.
}

void TTastieraForm::Panel1MouseDown(GradientPanel&, MouseButton, unsigned, int, int) {
    // Dragging and expanding by the background are wired in with the keypad logic.
}

void TTastieraForm::PQ1Click(GlowButton&) {
    // The tap dispatch is wired in with the keypad logic.
}

void TTastieraForm::PCapsLockClick(GlowButton&) {
    // The button has already flipped its Down state; relabelling the letters is wired in with
    // the keypad logic.
}

void TTastieraForm::PMinMaxClick(GlowButton&) {
    // Collapse and expand are wired in with the keypad logic.
}

void TTastieraForm::PUscitaClick(GlowButton&) {
    // Closing is wired in with the keypad logic.
}

void TTastieraForm::PMinMaxMouseEnter(GlowButton&) {
    // Wired to PMinMax's OnMouseEnter by design, and does nothing.
}

} // namespace pulsello
