// Real input and screenshots on the X display that Wine draws on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pulsello::e2e {

// Pointer and keyboard input through xdotool (XTEST), so that programs under Wine receive it
// as they would a user's. Without a window manager, Windows screen coordinates are the X
// root window's coordinates.
class XInput {
public:
    explicit XInput(std::string display);

    void MouseMove(int x, int y);
    void MouseDown(int button = 1);
    void MouseUp(int button = 1);
    void Click(int button = 1);
    // Moves the pointer to (x, y), then clicks there.
    void ClickAt(int x, int y, int button = 1);
    // X key names, separated by spaces or joined by "+": "Return", "shift+Tab", "Caps_Lock".
    void Key(std::string_view keys);
    // Types ASCII text key by key.
    void Type(std::string_view text);

private:
    void Run(std::initializer_list<std::string_view> args);
    std::string display_;
};

// Saves the whole screen of `display` as an image (the type follows the extension, e.g.
// ".png"); throws when it fails.
void Screenshot(const std::string& display, const std::filesystem::path& file);

} // namespace pulsello::e2e
