// Reading the files that the programs under test and the tools leave behind.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pulsello::e2e {

// The file's bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The value of `key` in "key=value" lines, as a profile (ini) file holds them; nothing when
// no line has it.
std::optional<std::string> ProfileValue(const std::string& text, const std::string& key);

} // namespace pulsello::e2e
