#include "keypad/tastiera_ports_win32.h"

#include <stdexcept>

#include "host/window_system_win32.h"
#include "keypad/click_sound_win32.h"
#include "keypad/keyboard_state_win32.h"
#include "keypad/keypad_window_win32.h"
#include "keys/key_event_sink_win32.h"
#include "keys/send_keys.h"
#include "ui/application_win32.h"
#include "ui/message_dialogs_win32.h"

namespace pulsello {

bool FormLetterCaptions::IsCapsKeyDown() const {
    return capsKey_.Down();
}

void FormLetterCaptions::SetCapsKeyDown(bool down) {
    capsKey_.SetDown(down);
}

int FormLetterCaptions::ComponentCount() const {
    return form_.ComponentCount();
}

bool FormLetterCaptions::IsGlowButton(int index) const {
    return dynamic_cast<GlowButton*>(form_.Components(index)) != nullptr;
}

int FormLetterCaptions::Tag(int index) const {
    return Button(index).Tag();
}

std::string FormLetterCaptions::Caption(int index) const {
    return Button(index).Caption();
}

void FormLetterCaptions::SetCaption(int index, const std::string& caption) {
    Button(index).SetCaption(caption);
}

GlowButton& FormLetterCaptions::Button(int index) const {
    auto* button = dynamic_cast<GlowButton*>(form_.Components(index));
    if (button == nullptr) {
        throw std::logic_error("component " + std::to_string(index) + " is not a glow button");
    }
    return *button;
}

WindowBounds FormWindowPort::OuterBounds() const {
    return ReadOuterBounds(form_.Handle());
}

void FormWindowPort::RequestBounds(const WindowBounds& bounds) {
    RequestOuterBounds(form_.Handle(), bounds);
}

std::int32_t FormWindowPort::ScreenWidth() const {
    return ReadScreenWidth();
}

KeyboardState FormWindowPort::ReadKeyboardState() const {
    return ReadThreadKeyboardState();
}

void FormWindowPort::SetMinMaxHint(const std::string& hint) {
    minMaxKey_.SetHint(hint);
}

void FormWindowPort::ReleaseCapture() {
    ::ReleaseCapture();
}

void FormWindowPort::DeliverSysCommand(std::uint32_t command) {
    DeliverSysCommandTo(form_.Handle(), command);
}

bool FormTapPort::ActivateWindowByTitle(const std::string& title) {
    return ::pulsello::ActivateWindowByTitle(title.c_str());
}

void FormTapPort::ShowMessage(const std::string& text) {
    ::pulsello::ShowMessage(text.c_str());
}

void FormTapPort::PlayClickSound(const std::string& name) {
    ::pulsello::PlayClickSound(name);
}

void FormTapPort::Sleep(int milliseconds) {
    ::Sleep(static_cast<DWORD>(milliseconds));
}

void FormTapPort::ProcessMessages() {
    if (Application* application = Application::Current()) {
        application->ProcessMessages();
    }
}

bool FormTapPort::IsCapsKeyDown() {
    return capsKey_.Down();
}

void FormTapPort::SendKeySequence(const std::string& sequence, bool processKeyMessages) {
    Win32KeyEventSink sink;
    ::pulsello::SendKeySequence(sequence, processKeyMessages, sink);
}

} // namespace pulsello
