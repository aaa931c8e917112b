#pragma once

#include <string>

#include "catchment/gdal_interface.h"
#include "platform/result.h"

namespace kelvara {

// The GDAL module's functions, the module opened on the first call: $KELVARA_GDAL_MODULE when set,
// else kelvara-gdal.so beside the program, in the library folder of its installed tree
// (../lib/kelvara from bin/) or in the build tree.
// Fails (for the file `path`, which needed it) with where it was looked for or why it cannot be opened.
[[nodiscard]] Result<const gdal_module::Functions*> gdalModule(const std::string& path);

}  // namespace kelvara
