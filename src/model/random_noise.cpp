/*
 * Resamples the synthetic ages into the working set and perturbs the set with a Gaussian error
 * factor per grain. NOISE records the drawn indices in SelBase, and addRandomError reads the
 * noise-free ages back through SelBase.
 */
#include "model/random_noise.h"

#include <algorithm>

#include "model/inverse_normal.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// A uniform number in (0, 1): InvNorm has no value at 0, so a draw of exactly 0 is drawn again.
double drawNonZero(UniformGenerator& generator)
{
    double u = generator.next();
    while (u == 0)
        u = generator.next();
    return u;
}

}  // namespace

void NOISE(SynthesisModel& model, UniformGenerator& generator)
{
    const int count = std::clamp(model.Nsel, 0, kMaxWorkingSet);
    for (int i = 1; i <= count; ++i) {
        // u = 0.437 gives k = Int(44.7) = 44. The min holds k at 100 should the product reach 101.
        const int k = std::min(static_cast<int>(generator.next() * kSyntheticGrains + 1), kSyntheticGrains);
        model.SelBase[i] = k;
        model.SelAge[i] = model.SyntAge[k];
    }
}

double randomErrorFactor(std::string_view txtExtrPois, UniformGenerator& generator, double& RndU)
{
    RndU = drawNonZero(generator);
    const double z = *InvNorm(RndU);
    const double error = val(txtExtrPois);
    // With E = 10 and z = 1.5, the factor is 1.15.
    return error * z / 100 + 1;
}

void addRandomError(SynthesisModel& model, std::string_view txtExtrPois, UniformGenerator& generator)
{
    model.Nsel = std::clamp(model.Nsel, 0, kMaxWorkingSet);
    for (int i = 1; i <= model.Nsel; ++i)
        model.SelAge[i] = model.SyntAge[model.SelBase[i]] * randomErrorFactor(txtExtrPois, generator, model.RndU);
}

}  // namespace kelvara
