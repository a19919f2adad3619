#include "keypad/tastiera_ports_win32.h"

#include <mmsystem.h>

#include <stdexcept>

#include "common/error.h"
#include "common/system_library_win32.h"
#include "common/texts.h"
#include "host/window_activation.h"
#include "keys/send_keys.h"
#include "ui/message_dialogs_win32.h"

namespace pulsello {
namespace {

// One profile (ini) file: one WritePrivateProfileStringA call per key, and the profile cache
// flushed when the writer is released, also after a failed write.
class ProfileFile final : public ProfileWriter {
public:
    // fileName should be a full path: the profile service puts a bare name in the Windows
    // folder.
    explicit ProfileFile(std::string fileName) : fileName_(std::move(fileName)) {}
    ~ProfileFile() override { Flush(); }
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override {
        // The profile functions take paths shorter than MAX_PATH. Given a longer one, Wine
        // resolves it into a MAX_PATH buffer that stays unfilled, writes to a file named by
        // whatever the buffer held, in the current folder, and reports success.
        if (fileName_.size() >= MAX_PATH ||
            !WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                        fileName_.c_str())) {
            throw Error(texts::kUnableToWriteTo + fileName_);
        }
    }

private:
    void Flush() noexcept {
        if (fileName_.size() < MAX_PATH) {
            // All-null section, key and value: write the cached profile out. Its result has
            // nowhere to go from a release.
            WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
        }
    }

    std::string fileName_;
};

using PlaySoundFunction = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

// winmm and the sound libraries it brings are loaded on the first click rather than at every
// start, from the system folder only, and stay loaded for the rest of the run: the next click
// needs them again, and an asynchronous click may still be playing on winmm's own thread when
// the process ends. Without them the tap goes on silently, as it does when a sound cannot be
// played.
PlaySoundFunction PlaySoundEntry() {
    static const PlaySoundFunction entry = [] {
        HMODULE winmm = LoadSystemLibrary("winmm.dll").Release();
        return winmm != nullptr ? reinterpret_cast<PlaySoundFunction>(
                                      reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundA")))
                                : nullptr;
    }();
    return entry;
}

} // namespace

std::optional<WorkArea> Win32WorkArea::ReadWorkArea() {
    RECT rect{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rect, 0)) {
        return WorkArea{rect.left, rect.top, rect.right, rect.bottom};
    }
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return WorkArea{0, 0, width, height};
}

std::optional<SystemColours> Win32HighContrast::ReadHighContrast() {
    HIGHCONTRASTA setting{};
    setting.cbSize = sizeof setting;
    if (!SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof setting, &setting, 0) ||
        (setting.dwFlags & HCF_HIGHCONTRASTON) == 0) {
        return std::nullopt;
    }
    auto colour = [](int index) { return static_cast<Colour>(GetSysColor(index)); };
    return SystemColours{colour(COLOR_BTNFACE),   colour(COLOR_BTNTEXT),
                         colour(COLOR_WINDOW),    colour(COLOR_WINDOWTEXT),
                         colour(COLOR_HIGHLIGHT), colour(COLOR_HIGHLIGHTTEXT)};
}

std::unique_ptr<ProfileWriter> Win32ProfileService::Open(const std::string& path) {
    return std::make_unique<ProfileFile>(path);
}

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
    // The form's window lives as long as the form, so this cannot fail while the keypad runs.
    const RECT rect = form_.BoundsRect();
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void FormWindowPort::RequestBounds(const WindowBounds& bounds) {
    // The request passes WM_WINDOWPOSCHANGING, and so the snapping, before it takes effect.
    // A refused request leaves the window where it was, which the next read shows.
    SetWindowPos(form_.Handle(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::int32_t FormWindowPort::ScreenWidth() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

KeyboardState FormWindowPort::ReadKeyboardState() const {
    KeyboardState state{};
    if (!GetKeyboardState(state.data())) {
        // Every key up and untoggled: the Caps key then starts up, as on a keyboard without
        // Caps Lock on.
        state.fill(0);
    }
    return state;
}

void FormWindowPort::SetMinMaxHint(const std::string& hint) {
    minMaxKey_.SetHint(hint);
}

void FormWindowPort::ReleaseCapture() {
    ::ReleaseCapture();
}

void FormWindowPort::DeliverSysCommand(std::uint32_t command) {
    // Sent, not posted: on the window's own thread it runs the window procedure at once, and
    // for the drag command returns only when the move loop has ended.
    SendMessageA(form_.Handle(), WM_SYSCOMMAND, command, 0);
}

bool FormTapPort::ActivateHost(const std::string& title) {
    return ActivateWindowByTitle(services_.windows, title.c_str());
}

void FormTapPort::ShowNotice(const std::string& text) {
    ShowMessage(text.c_str());
}

void FormTapPort::PlayClickSound(const std::string& name) {
    // Whether it plays is not checked: a missing click must not stop a tap.
    if (const PlaySoundFunction playSound = PlaySoundEntry()) {
        playSound(name.c_str(), GetModuleHandleA(nullptr), SND_RESOURCE | SND_ASYNC);
    }
}

void FormTapPort::Pause(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}

void FormTapPort::ProcessMessages() {
    application_.ProcessMessages();
}

bool FormTapPort::IsCapsKeyDown() {
    return capsKey_.Down();
}

void FormTapPort::TypeSequence(const std::string& sequence, bool processKeyMessages) {
    SendKeySequence(sequence, processKeyMessages, services_.keys);
}

} // namespace pulsello
