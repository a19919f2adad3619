/*
 * Resolves the folders the e2e tests use from compiled-in defaults, with the Windows bin folder
 * overridable from the environment, and checks that named Windows binaries exist before a test
 * relies on them. MissingBinaries builds on WindowsBinary, which builds on WindowsBinDir, so the
 * override reaches every lookup.
 */
#include "e2e/harness/paths.h"

#include <cstdlib>

namespace pulsello::e2e {

std::filesystem::path WindowsBinDir() {
    // An empty value counts as unset, so a variable exported with no text falls back to the
    // compiled-in folder.
    if (const char* fromEnvironment = std::getenv("PULSELLO_WINDOWS_BIN_DIR");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    return PULSELLO_E2E_WINDOWS_BIN_DIR;
}

std::filesystem::path WindowsBinary(std::string_view fileName) {
    return WindowsBinDir() / fileName;
}

std::filesystem::path SourceDir() {
    return PULSELLO_E2E_SOURCE_DIR;
}

std::filesystem::path ArtifactDir() {
    const std::filesystem::path dir = PULSELLO_E2E_ARTIFACT_DIR;
    // Created on each call so callers can write into it at once; an existing folder is left as it
    // is.
    std::filesystem::create_directories(dir);
    return dir;
}

std::string MissingBinaries(std::initializer_list<std::string_view> fileNames) {
    return MissingBinaries(std::vector<std::string>(fileNames.begin(), fileNames.end()));
}

std::string MissingBinaries(const std::vector<std::string>& fileNames) {
    std::string missing;
    for (const std::string& name : fileNames) {
        if (!std::filesystem::is_regular_file(WindowsBinary(name))) {
            // The separator goes only between names: with a and c missing, the text becomes "a,
            // c".
            missing += missing.empty() ? "" : ", ";
            missing += name;
        }
    }
    if (missing.empty()) {
        return missing;
    }
    return "not built yet in " + WindowsBinDir().string() + ": " + missing;
}

std::string ToWindowsPath(const std::filesystem::path& linuxPath) {
    std::string path = std::filesystem::absolute(linuxPath).lexically_normal().string();
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return "Z:" + path;
}

} // namespace pulsello::e2e
