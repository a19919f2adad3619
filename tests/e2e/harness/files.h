// Reading the files that the programs under test and the tools leave behind.
#pragma once

#include <filesystem>
#include <string>

namespace pulsello::e2e {

// The file's bytes as they are; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace pulsello::e2e
