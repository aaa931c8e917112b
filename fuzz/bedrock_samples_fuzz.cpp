// Bedrock-sample reader on arbitrary bytes, against a small DEM held in memory (UTM zone 32 N, where
// the demo catchment lies), so that positions given as x,y and as lon,lat both reach it.
#include <cstddef>
#include <cstdint>

#include "catchment/bedrock_samples.h"
#include "fuzz_input_file.h"

namespace {

const kelvara::Dem& smallDem()
{
    static const kelvara::Dem dem = [] {
        kelvara::Dem made;
        made.path = "fuzz-dem";
        made.grid.columns = 20;
        made.grid.rows = 20;
        made.grid.transform = {400000, 300, 0, 5200000, 0, -300};
        made.grid.crsWkt = R"(PROJCS["WGS 84 / UTM zone 32N",GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Transverse_Mercator"],PARAMETER["latitude_of_origin",0],PARAMETER["central_meridian",9],PARAMETER["scale_factor",0.9996],PARAMETER["false_easting",500000],PARAMETER["false_northing",0],UNIT["metre",1]])";
        for (int cell = 0; cell < 400; ++cell)
            made.elevation.push_back(cell % 7 == 0 ? std::nanf("") : 800.0F + static_cast<float>(cell));
        return made;
    }();
    return dem;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const kelvara::FuzzInputFile file("bedrock-samples", data, size);
    (void)kelvara::readBedrockSamples(file.path(), smallDem());
    (void)kelvara::readBedrockSamples(file.path());
    return 0;
}
