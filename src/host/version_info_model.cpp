/*
 * An in-memory VersionInfoSource that maps file names to string tables keyed by sub-block path and
 * records the queries it receives. GetVersionInfo selects the table that later QueryValue calls
 * read, so it must come first.
 */
#include "host/version_info_model.h"

#include <algorithm>
#include <utility>

namespace pulsello {

namespace {

// A stand-in size: large enough to look like a real resource, never 0 for a file that has one.
constexpr std::uint32_t kBlockSize = 512;

} // namespace

std::string VersionInfoModel::ItalianPath(const std::string& key) {
    return "StringFileInfo\\041004E4\\" + key;
}

void VersionInfoModel::AddFile(const std::string& fileName, StringTable values) {
    files_[fileName] = std::move(values);
}

std::uint32_t VersionInfoModel::GetVersionInfoSize(const char* fileName) {
    sizeQueries.emplace_back(fileName);
    auto it = files_.find(fileName);
    // A file added with an empty table reports size 0, the same as an unknown file.
    return (it == files_.end() || it->second.empty()) ? 0 : kBlockSize;
}

bool VersionInfoModel::GetVersionInfo(const char* fileName, std::span<char> block) {
    lastBlockSize = block.size();
    // This only ever clears the flag, so it stays false once any block arrives with a non-zero
    // byte.
    if (std::any_of(block.begin(), block.end(), [](char c) { return c != '\0'; }))
        blockWasZeroFilled = false;
    auto it = files_.find(fileName);
    loaded_ = it == files_.end() ? nullptr : &it->second;
    return loaded_ != nullptr;
}

// The block is ignored. A failed GetVersionInfo clears the loaded table, so queries then return
// null.
const char* VersionInfoModel::QueryValue(std::span<char>, const char* subBlock) {
    valueQueries.emplace_back(subBlock);
    if (loaded_ == nullptr)
        return nullptr;
    auto it = loaded_->find(subBlock);
    return it == loaded_->end() ? nullptr : it->second.c_str();
}

} // namespace pulsello
