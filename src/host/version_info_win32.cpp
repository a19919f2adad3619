/*
 * Reads a file's version resource through version.dll's three ANSI entries, resolved once in the
 * constructor. The size entry doubles as the readiness flag: it is cleared unless all three
 * resolved, so every read then returns 0, false or nullptr.
 */
#include "host/version_info_win32.h"

#include "common/running_program_win32.h"

#include <windows.h>

namespace pulsello {

namespace {

// A library that did not load gives nullptr for every entry without a lookup.
template <class Function> Function Entry(HMODULE library, const char* name) {
    return library != nullptr
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)))
               : nullptr;
}

} // namespace

Win32VersionInfoSource::Win32VersionInfoSource() : library_(LoadSystemLibrary("version.dll")) {
    size_ = Entry<SizeFunction>(library_.Get(), "GetFileVersionInfoSizeA");
    info_ = Entry<InfoFunction>(library_.Get(), "GetFileVersionInfoA");
    query_ = Entry<QueryFunction>(library_.Get(), "VerQueryValueA");
    // All three or none: a block that cannot be filled or read is no version resource.
    if (size_ == nullptr || info_ == nullptr || query_ == nullptr)
        size_ = nullptr;
}

std::uint32_t Win32VersionInfoSource::GetVersionInfoSize(const char* fileName) {
    if (size_ == nullptr)
        return 0;
    DWORD handle = 0; // required by the call, meaningless afterwards
    return size_(fileName, &handle);
}

bool Win32VersionInfoSource::GetVersionInfo(const char* fileName, std::span<char> block) {
    // Checking size_ alone is enough, because it stays non-null only when info_ and query_ are
    // non-null too.
    if (size_ == nullptr)
        return false;
    return info_(fileName, 0, static_cast<DWORD>(block.size()), block.data()) != FALSE;
}

const char* Win32VersionInfoSource::QueryValue(std::span<char> block, const char* subBlock) {
    if (size_ == nullptr)
        return nullptr;
    void* value = nullptr;
    UINT length = 0; // not used: the value is zero-terminated
    // A failed query and a null value pointer both read as an absent value.
    if (!query_(block.data(), subBlock, &value, &length) || value == nullptr)
        return nullptr;
    return static_cast<const char*>(value);
}

std::string Win32VersionInfoSource::OwnExecutablePath() {
    return RunningExecutablePath();
}

} // namespace pulsello
