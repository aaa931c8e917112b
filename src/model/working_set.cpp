/*
 * Sizes the working set and fills it with evenly spaced synthetic ages. A random selection may
 * reach 200, above the 100 synthetic ages, because NOISE draws with replacement.
 */
#include "model/working_set.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace kelvara {

int workingSetSizeFor(int ngrain, bool sampleLoaded)
{
    if (!sampleLoaded)
        return kSyntheticGrains;
    // 2 measured grains give 4, and 150 give 100.
    return std::clamp(ngrain, kMinSelection, kSyntheticGrains);
}

std::variant<int, Message> selectionSizeFromText(std::string_view txtNrandSel)
{
    const auto number = parseNumber(txtNrandSel);
    if (number && *number == std::floor(*number) && *number >= kMinSelection && *number <= kMaxWorkingSet)
        return static_cast<int>(*number);
    return Message{"The number of crystals to select must be a whole number from 4 to 200.", "Kelvara",
        MessageIcon::Exclamation};
}

void useRepresentativeSubset(SynthesisModel& model, int nsel)
{
    model.Nsel = std::clamp(nsel, 0, kSyntheticGrains);
    for (int i = 1; i <= model.Nsel; ++i) {
        // For nsel = 4 the bases are 13, 38, 63 and 88. For nsel = 0 the loop never runs, so
        // nothing divides by zero.
        model.SelBase[i] = static_cast<int>((i - 0.5) * kSyntheticGrains / model.Nsel) + 1;
        model.SelAge[i] = model.SyntAge[model.SelBase[i]];
    }
}

}  // namespace kelvara
