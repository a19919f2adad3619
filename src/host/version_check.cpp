#include "host/version_check.h"

#include "common/strict_int.h"
#include "common/texts.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace pulsello {

namespace {

// The value is zero-terminated by contract. When it lies inside the block (as the platform's
// query returns it) the copy also stops at the block's end, so a damaged resource cannot lead
// the read past it; a value kept elsewhere by the source is trusted to be terminated.
std::string CopyValue(const char* value, std::span<const char> block) {
    const char* begin = block.data();
    const char* end = block.data() + block.size();
    const std::less<const char*> before;
    if (!before(value, begin) && before(value, end)) {
        return std::string(value, std::find(value, end, '\0'));
    }
    return std::string(value);
}

} // namespace

std::string HostExecutablePath(std::string_view ownExecutablePath) {
    const std::size_t separator = ownExecutablePath.find_last_of("\\/");
    if (separator == std::string_view::npos)
        return {};
    return std::string(ownExecutablePath.substr(0, separator + 1)) + texts::kHostExecutable;
}

std::string GetFileVersionText(VersionInfoSource& source, const std::string& fileName) {
    const std::string name = fileName.empty() ? source.OwnExecutablePath() : fileName;

    const std::uint32_t size = source.GetVersionInfoSize(name.c_str());
    if (size == 0)
        return {};

    std::vector<char> block(size, '\0');
    // Whether this succeeded is judged by the query below, which finds nothing in a block
    // that stayed zero.
    source.GetVersionInfo(name.c_str(), block);

    std::string subBlock = texts::kVersionSubBlockPrefix;
    subBlock += VersionKeyNames[kFileVersionKey];
    const char* value = source.QueryValue(block, subBlock.c_str());
    if (value == nullptr)
        return {};
    return texts::kVersionTextPrefix + CopyValue(value, block);
}

std::int32_t GetBuildNumber(VersionInfoSource& source, const std::string& fileName) {
    const std::string text = GetFileVersionText(source, fileName);
    const std::string_view view(text);
    const std::size_t dot = view.rfind('.');
    const std::string_view tail = dot == std::string_view::npos ? view : view.substr(dot + 1);
    return TryStrToInt(tail).value_or(0);
}

bool CheckHostVersion(VersionInfoSource& source, ErrorDialog& dialog) {
    // By full path: given a bare name, the version service looks through the system folders
    // and the search path too, and would judge whatever host it finds there. An own path
    // without a folder leaves no host to judge.
    const std::string host = HostExecutablePath(source.OwnExecutablePath());
    const std::int32_t build = host.empty() ? 0 : GetBuildNumber(source, host);
    // Zero first: every way of not reading a build means the keypad sits in the wrong place.
    if (build == 0) {
        dialog.Show(texts::kNotInHostFolder);
        return false;
    }
    if (build < kLowestAcceptedBuild) {
        dialog.Show(texts::kHostTooOld);
        return false;
    }
    return true;
}

} // namespace pulsello
