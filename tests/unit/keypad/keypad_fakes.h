// Test doubles for the keypad's ports, shared by the keypad unit tests.
#pragma once

#include "common/error.h"
#include "keypad/caps.h"
#include "keypad/keypad_window.h"
#include "keypad/position_file.h"
#include "keypad/snapping.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pulsello::fakes {

// The form's owned components, in creation order.
struct FakeComponent {
    bool glowButton;
    int tag;
    std::string caption;
};

// Keeps the form's components in memory. It counts Caps reads and records the index of every
// SetCaption, so tests can check which captions were rewritten and in what order.
class FakeComponents : public LetterCaptionsPort {
public:
    explicit FakeComponents(std::vector<FakeComponent> components)
        : components(std::move(components)) {}

    // capsReads is mutable so that this const read can still be counted.
    bool IsCapsKeyDown() const override {
        ++capsReads;
        return capsDown;
    }
    void SetCapsKeyDown(bool down) override { capsDown = down; }
    int ComponentCount() const override { return static_cast<int>(components.size()); }
    // at() throws std::out_of_range for an index outside the list.
    bool IsGlowButton(int index) const override { return components.at(index).glowButton; }
    // Tag and Caption go through GlowButton, which records a test failure for a component that is
    // not a glow button but still returns it.
    int Tag(int index) const override { return GlowButton(index).tag; }
    std::string Caption(int index) const override { return GlowButton(index).caption; }
    // Unlike Caption, this does not check that the component is a glow button. An index written
    // twice is recorded twice.
    void SetCaption(int index, const std::string& caption) override {
        components.at(index).caption = caption;
        setIndices.push_back(index);
    }

    // Snapshot of every caption in creation order.
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const FakeComponent& component : components) {
            captions.push_back(component.caption);
        }
        return captions;
    }

    std::vector<FakeComponent> components;
    bool capsDown = false;
    mutable int capsReads = 0;
    std::vector<int> setIndices;

private:
    const FakeComponent& GlowButton(int index) const {
        const FakeComponent& component = components.at(index);
        if (!component.glowButton) {
            ADD_FAILURE() << "component " << index << " is not a glow button";
        }
        return component;
    }
};

// Formats bounds as "left,top WxH", for example "195,95 617x663". Tests compare these strings, so
// a failure prints readable bounds.
inline std::string Describe(const WindowBounds& b) {
    return std::to_string(b.left) + "," + std::to_string(b.top) + " " + std::to_string(b.width) +
           "x" + std::to_string(b.height);
}

// A live window as far as the keypad can tell: every request is snapped to the work area
// before it takes effect, as WM_WINDOWPOSCHANGING does it, and the log shows each call.
class FakeWindow : public KeypadWindowPort {
public:
    WindowBounds OuterBounds() const override { return bounds; }
    // The proposal is logged before snapping, so the log shows what the keypad asked for while
    // bounds holds the result. Only the position is snapped; the proposed size is kept as it is.
    void RequestBounds(const WindowBounds& proposed) override {
        log.push_back("request " + Describe(proposed));
        const SnappedPosition at = SnapToWorkArea(workArea, proposed.left, proposed.top,
                                                  proposed.width, proposed.height, dpi);
        bounds = {at.x, at.y, proposed.width, proposed.height};
    }
    std::int32_t ScreenWidth() const override { return screenWidth; }
    int Dpi() const override { return dpi; }
    KeyboardState ReadKeyboardState() const override { return keyboard; }
    void SetMinMaxHint(const std::string& text) override {
        hint = text;
        log.push_back("hint " + text);
    }
    void ReleaseCapture() override { log.push_back("release capture"); }
    // Logs the command in upper-case hex, for example "syscommand 0xF012".
    void DeliverSysCommand(std::uint32_t command) override {
        std::ostringstream text;
        text << "syscommand 0x" << std::uppercase << std::hex << command;
        log.push_back(text.str());
    }

    WorkArea workArea{0, 0, 1920, 1040};
    std::int32_t screenWidth = 1920;
    int dpi = 96;
    // Where the framework first puts the designed form: 615 x 661 inside a one-pixel border.
    WindowBounds bounds{195, 95, 617, 663};
    // Value-initialised to all zeros; tests set single entries.
    KeyboardState keyboard{};
    std::string hint;
    std::vector<std::string> log;
};

// Records every profile call; the writer fails at the key named in failAtKey.
class RecordingProfiles : public ProfileService {
public:
    // The writer holds a reference to this object, so it must not outlive it.
    std::unique_ptr<ProfileWriter> Open(const std::string& path) override {
        log.push_back("open " + path);
        return std::make_unique<Writer>(*this, path);
    }

    std::string failAtKey;
    std::vector<std::string> log;

private:
    class Writer : public ProfileWriter {
    public:
        Writer(RecordingProfiles& owner, std::string path)
            : owner_(owner), path_(std::move(path)) {}
        // Logs "release" on destruction, so tests can check that the writer is destroyed even
        // after a write throws.
        ~Writer() override { owner_.log.push_back("release"); }
        void WriteString(const std::string& section, const std::string& key,
                         const std::string& value) override {
            // Throws before logging, so the key that fails never appears as a write in the log.
            if (key == owner_.failAtKey) {
                throw Error("Unable to write to " + path_);
            }
            owner_.log.push_back("write [" + section + "] " + key + "=" + value);
        }

    private:
        RecordingProfiles& owner_;
        std::string path_;
    };
};

} // namespace pulsello::fakes
