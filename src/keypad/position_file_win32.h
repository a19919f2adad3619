// The position file's profile service on Windows: ProfileFile, one per Open.
#pragma once

#include "keypad/position_file.h"

#include <memory>
#include <string>

namespace pulsello {

class Win32ProfileService : public ProfileService {
public:
    std::unique_ptr<ProfileWriter> Open(const std::string& path) override;
};

} // namespace pulsello
