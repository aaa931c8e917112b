// Binomfit file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "data/binomfit_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("binomfit", data, size);
    (void)kelvara::OpenBinomfitFile(file.path());
    return 0;
}
