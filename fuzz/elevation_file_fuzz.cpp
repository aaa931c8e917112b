// Elevation file reader on arbitrary bytes, placed on the elevation plot's design size.
#include <cstddef>
#include <cstdint>

#include "elevation/elevation_file.h"
#include "fuzz_input_file.h"
#include "model/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("elevation", data, size);
    (void)kelvara::OpenELEVATIONfile(file.path(), 0, kelvara::layout::pictElev.width,
                                     kelvara::layout::pictElev.height);
    return 0;
}
