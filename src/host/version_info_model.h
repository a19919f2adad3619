// Version information without Windows: each file is a table of string values keyed by their
// full sub-block path ("StringFileInfo\041004E4\FileVersion"), so a test states exactly
// which language and code page a value is stored under. A file that is not in the model is
// missing; a file with an empty table has no version resource. Paths are compared byte for
// byte (the platform ignores case).
#pragma once

#include "host/version_info_source.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pulsello {

class VersionInfoModel : public VersionInfoSource {
public:
    using StringTable = std::map<std::string, std::string>;

    // Sub-block path of `key` in the Italian/1252 string table, the one the check reads.
    static std::string ItalianPath(const std::string& key);

    void AddFile(const std::string& fileName, StringTable values);
    std::string ownExecutablePath = "C:\\Pulsello\\Pulsello.exe";

    // Record of the calls, for tests that check how the platform was driven.
    std::vector<std::string> sizeQueries;  // file names
    std::vector<std::string> valueQueries; // sub-block paths
    bool blockWasZeroFilled = true;        // every block handed to GetVersionInfo was all zeros
    std::size_t lastBlockSize = 0;

    std::uint32_t GetVersionInfoSize(const char* fileName) override;
    bool GetVersionInfo(const char* fileName, std::span<char> block) override;
    const char* QueryValue(std::span<char> block, const char* subBlock) override;
    std::string OwnExecutablePath() override { return ownExecutablePath; }

private:
    std::map<std::string, StringTable> files_;
    const StringTable* loaded_ = nullptr;
};

// An error dialog that records its texts instead of showing them.
class RecordingErrorDialog : public ErrorDialog {
public:
    std::vector<std::string> shown;
    void Show(const char* text) override { shown.emplace_back(text); }
};

} // namespace pulsello
