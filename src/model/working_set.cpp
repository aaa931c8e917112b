#include "model/working_set.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace kelvara {

int workingSetSizeFor(int ngrain, bool sampleLoaded)
{
    if (!sampleLoaded)
        return kSyntheticGrains;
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

void restoreWorkingSet(SynthesisModel& model, int nsel)
{
    model.Nsel = std::clamp(nsel, 0, kSyntheticGrains);
    std::copy_n(model.SyntAge.begin() + 1, model.Nsel, model.SelAge.begin() + 1);
}

}  // namespace kelvara
