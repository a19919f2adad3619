// The common base of everything a form owns (its panel, keys and image list): a designer
// name and a Tag, which lets code find and classify the parts of a form without knowing
// their classes.
#pragma once

#include <string>
#include <utility>

namespace pulsello {

class Component {
public:
    explicit Component(std::string name = {}) : name_(std::move(name)) {}
    virtual ~Component() = default;

    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Name() const { return name_; }

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

private:
    std::string name_;
    int tag_ = 0;
};

} // namespace pulsello
