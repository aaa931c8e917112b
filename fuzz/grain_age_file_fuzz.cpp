// Grain-age file reader on arbitrary bytes; the input's first byte picks the glass code the
// caller had, which a composite sample keeps.
#include <cstddef>
#include <cstdint>

#include "data/grain_age_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const kelvara::FuzzInputFile file("grain-age", data + 1, size - 1);
    (void)kelvara::OpenGrainAgeFile(file.path(), data[0] % 9);
    return 0;
}
