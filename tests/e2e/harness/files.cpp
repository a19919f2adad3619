/*
 * Reads files byte for byte and pulls a key's value out of profile text, where the first matching
 * line wins.
 */
#include "e2e/harness/files.h"

#include <fstream>
#include <sstream>

namespace pulsello::e2e {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> ProfileValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Drops a Windows line end so that the value keeps no trailing carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return std::nullopt;
}

} // namespace pulsello::e2e
