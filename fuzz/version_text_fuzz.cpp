// Feeds arbitrary FileVersion values through the build judgement and checks it against the
// rules read independently: the build is the strict value of the text after the last ".",
// 0 when that does not convert, and exactly one dialog appears unless the build is 444 or
// more.
#include "common/strict_int.h"
#include "common/texts.h"
#include "host/version_check.h"
#include "host/version_info_model.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pulsello;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    value = value.substr(0, value.find('\0')); // the resource holds zero-terminated strings

    // The host is judged only beside the program, by its full path.
    VersionInfoModel model;
    const std::string host = HostExecutablePath(model.ownExecutablePath);
    model.AddFile(host, {{VersionInfoModel::ItalianPath("FileVersion"), value}});

    const std::string text = "v." + value;
    const std::int32_t expected = TryStrToInt(text.substr(text.rfind('.') + 1)).value_or(0);

    if (GetFileVersionText(model, host) != text)
        std::abort();
    if (GetBuildNumber(model, host) != expected)
        std::abort();

    RecordingErrorDialog dialog;
    const bool accepted = CheckHostVersion(model, dialog);
    if (accepted != (expected >= 444))
        std::abort();
    if (dialog.shown.size() != (accepted ? 0u : 1u))
        std::abort();
    if (!accepted && dialog.shown[0] != (expected == 0 ? texts::kNotInHostFolder : texts::kHostTooOld))
        std::abort();
    return 0;
}
