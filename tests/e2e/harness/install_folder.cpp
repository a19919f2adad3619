/*
 * Builds a throwaway install folder: a unique temporary directory is created, the built binaries
 * are copied in, and the directory is removed on destruction unless PULSELLO_E2E_KEEP is set.
 */
#include "e2e/harness/install_folder.h"

#include "e2e/harness/paths.h"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace pulsello::e2e {

InstallFolder::InstallFolder(std::string_view hostVariant, bool withPulsello) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pulsello-e2e-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the created path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("InstallFolder: cannot create " + pattern);
    }
    dir_ = pattern;
    if (withPulsello && std::filesystem::is_regular_file(WindowsBinary(kPulselloExe))) {
        AddBinary(kPulselloExe);
    }
    if (!hostVariant.empty() && std::filesystem::is_regular_file(WindowsBinary(hostVariant))) {
        AddBinary(hostVariant, kHostExe);
    }
}

InstallFolder::~InstallFolder() {
    if (std::getenv("PULSELLO_E2E_KEEP") != nullptr) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void InstallFolder::AddBinary(std::string_view fileName, std::string_view asName) {
    // Overwriting lets a later call replace a file that was already copied in under the same name.
    std::filesystem::copy_file(WindowsBinary(fileName), dir_ / (asName.empty() ? fileName : asName),
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace pulsello::e2e
