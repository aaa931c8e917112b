#pragma once

#include <string>
#include <vector>

#include "data/settings.h"
#include "platform/host.h"
#include "platform/result.h"

namespace kelvara {

// A settings file as read, and the notices the program shows about it.
struct SettingsLoad {
    Settings settings;
    std::vector<Message> notices;
};

// OpenSETTINGfile: reads the 38 header records and the irradiation list of a settings file into
// a fresh Settings. A file that is missing, ends before the list or has a record 2 that is not a
// number is an error (its message: loadErrorMessage(path, kProgramTitle)); the caller then keeps
// the settings it had. A geometry factor that reads as 0 becomes 0.5; a bin width that is not a
// number above 1 becomes 10, with a notice.
[[nodiscard]] Result<SettingsLoad> OpenSETTINGfile(const std::string& path);

}  // namespace kelvara
