/*
 * Checks two user inputs against fixed ranges that include both ends (10000 Ma and 200 % pass,
 * 10000.5 Ma and 200.5 % do not) and builds the exclamation message that refuses each.
 */
#include "model/input_limits.h"

#include "platform/numbers.h"

namespace kelvara {

bool withinAgeLimits(double age)
{
    return age >= -kMostAgeMa && age <= kMostAgeMa;
}

Message ageLimitsRefusal()
{
    return Message{"The ages must lie between -10000 and 10000 Ma.", "Kelvara", MessageIcon::Exclamation};
}

std::variant<double, Message> errorPercentFromText(std::string_view txtExtrPois)
{
    const double error = val(txtExtrPois);
    if (error >= 0 && error <= kMostErrorPercent)
        return error;
    return Message{"The error must be from 0 to 200 %.", "Kelvara", MessageIcon::Exclamation};
}

}  // namespace kelvara
