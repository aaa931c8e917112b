// Binomfit file reader on arbitrary bytes. A sample that loads can be dated: RhoD, the zeta and
// the square area are above 0 and one grain at least has induced tracks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/binomfit_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("binomfit", data, size);
    const auto load = kelvara::OpenBinomfitFile(file.path());
    if (!load)
        return 0;
    const kelvara::MeasuredData& sample = load.value().sample;
    bool induced = false;
    for (int grain = 1; grain <= sample.Ngrain; ++grain)
        induced = induced || sample.DATni[grain] > 0;
    if (!(sample.DATrhoD > 0 && sample.DATzeta > 0 && sample.DATsqArea > 0 && induced))
        std::abort();
    return 0;
}
