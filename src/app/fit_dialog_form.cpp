/*
 * Holds the logic of the fit dialog. activate() sizes the lock vectors and supplies a default seed
 * before the dialog shows. pressOk() checks the fields in a fixed order and returns the first
 * refusal it meets, or the FitSettings, hiding the dialog only on success.
 */
#include "app/fit_dialog_form.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/profile_fit.h"
#include "platform/count_limits.h"
#include "platform/numbers.h"
#include "platform/random.h"

namespace kelvara {
namespace {

constexpr const char* kTitle = "Fit Profile to Data File";

// The whole number a field holds within low..high, or nothing.
std::optional<double> wholeNumber(const std::string& text, double low, double high)
{
    const auto value = parseNumber(text);
    // A text that fails to parse, has a fraction, or lies outside low..high gives nothing.
    if (!value || *value != std::floor(*value) || *value < low || *value > high)
        return std::nullopt;
    return value;
}

Message refusal(const std::string& text)
{
    return Message{text, kTitle, MessageIcon::Exclamation};
}

}  // namespace

void FitDialogForm::activate(std::size_t nodes, std::size_t bedrockSamples)
{
    // The locks are reset only when the node count changes; the same count keeps the user's locks.
    if (fields.locked.size() != nodes)
        fields.locked.assign(nodes, false);
    if (fields.elevationLocked.size() != nodes)
        fields.elevationLocked.assign(nodes, false);
    // Only an empty seed gets kStartSeed, so a seed typed earlier survives reopening.
    if (fields.seed.empty())
        fields.seed = std::to_string(kStartSeed);
    m_bedrockSamples = bedrockSamples;
    m_visible = true;
}

std::variant<FitSettings, Message> FitDialogForm::pressOk(const PeakData& data)
{
    const auto free = fitCurvesNamed(fields.free);
    if (!free)
        return refusal("Choose what to fit: profile, elevation or both.");
    // Asking for bedrock ages counts only when the catchment actually has bedrock samples.
    const bool bedrock = fields.bedrock && m_bedrockSamples > 0;
    // Fitting the elevation or both needs bedrock ages. The advice depends on the cause: with
    // bedrock samples present, the box was unchecked; with none, a catchment must be loaded.
    if (*free != FitCurves::Profile && !bedrock)
        return refusal(std::string("Only the profile can be fitted: ") + kElevationNeedsBedrock
                       + (m_bedrockSamples > 0 ? ". Let the catchment's bedrock ages join the fit."
                                               : ". Load a catchment with bedrock ages first (Catchment menu)."));
    const auto steps = wholeNumber(fields.steps, kFewestFitSteps, kMostFitSteps);
    if (!steps)
        return refusal("Steps per chain must be a whole number from " + std::to_string(kFewestFitSteps) + " to "
                       + std::to_string(kMostFitSteps) + ".");
    const auto chains = wholeNumber(fields.chains, kFewestFitChains, kMostFitChains);
    if (!chains)
        return refusal("Chains must be a whole number from " + std::to_string(kFewestFitChains) + " to "
                       + std::to_string(kMostFitChains) + ".");
    // The size check needs the steps and chains as whole numbers, so it runs only after both have
    // parsed.
    if (const auto fault = fitSizeFault(static_cast<int>(*steps), static_cast<int>(*chains), data))
        return refusal("The fit is too long for this sample: " + *fault + ". Give fewer steps or chains.");
    // Seeds up to 2^53 are whole numbers a double holds exactly.
    const auto seed = wholeNumber(fields.seed, 0, 9007199254740992.0);
    if (!seed)
        return refusal("The seed must be a whole number from 0 to 9007199254740992.");
    const auto unlocked = [](const std::vector<bool>& locks) { return std::count(locks.begin(), locks.end(), false); };
    // Only the locks of the curves the fit may move are counted. A profile-only fit with every
    // profile node locked is refused even when elevation nodes are free.
    const auto freeNodes = (*free != FitCurves::Elevation ? unlocked(fields.locked) : 0)
        + (*free != FitCurves::Profile ? unlocked(fields.elevationLocked) : 0);
    if (freeNodes == 0)
        return refusal("Every node is locked: leave at least one free.");
    // The dialog closes only here, on success; every refusal above leaves it open.
    m_visible = false;
    return FitSettings{*free,
                       fields.locked,
                       fields.elevationLocked,
                       bedrock,
                       static_cast<int>(*steps),
                       static_cast<int>(*chains),
                       static_cast<std::uint64_t>(*seed)};
}

}  // namespace kelvara
