#pragma once

#include <string>

#include "catchment/gdal_interface.h"
#include "platform/result.h"

namespace kelvara {

// The GDAL module's functions, the module opened on the first call: $KELVARA_GDAL_MODULE when set,
// else kelvara-gdal.so beside the program, in the build tree or in the installed library folder.
// Fails (for the file `path`, which needed it) with where it was looked for or why it cannot be opened.
[[nodiscard]] Result<const gdal_module::Functions*> gdalModule(const std::string& path);

}  // namespace kelvara
