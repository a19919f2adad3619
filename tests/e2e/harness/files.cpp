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

} // namespace pulsello::e2e
