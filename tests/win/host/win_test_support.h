// Small helpers shared by the Windows tests of the host link.
#pragma once

#include "host/version_info_win32.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace pulsello::test {

// Polls `condition` until it holds or `timeout` passes, letting this thread's window
// messages run in between. Returns the last result.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The real version calls, with the program's own executable taken to lie in `folder` (with a
// trailing backslash), where the host check looks for the host.
class VersionSourceInFolder final : public Win32VersionInfoSource {
public:
    explicit VersionSourceInFolder(std::string folder) : folder_(std::move(folder)) {}
    std::string OwnExecutablePath() override { return folder_ + "Pulsello.exe"; }

private:
    std::string folder_;
};

// Folder of this test executable, with a trailing backslash.
std::string OwnFolder();

// The build's bin folder, where the stand-in host variants are: this executable's parent.
std::string HostVariantFolder();

// A fresh empty folder under the temporary folder, removed with its files on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; } // with a trailing backslash

private:
    std::string path_;
};

// Makes `folder` the current folder and restores the previous one, of any length, on
// destruction.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string previous_;
};

// Whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Microseconds of QueryPerformanceCounter, the clock of the stand-in host's key log.
unsigned long long NowMicroseconds();

} // namespace pulsello::test
