#pragma once

#include <optional>
#include <span>
#include <string>

#include "model/synthesize.h"

namespace kelvara {

// The age axis a fit works on: the given one, or, when measured ages fall outside it, one widened
// to hold them all, its ends rounded outward to a multiple of a round step (1, 2 or 5 times a
// power of ten, the smallest that divides the widened range into at most ten parts), never below
// 0 nor above the largest age an input may take. The notice says what was done.
struct FitAxis {
    AgeAxis axis;
    std::optional<std::string> notice;
};

[[nodiscard]] FitAxis axisCovering(const AgeAxis& axis, std::span<const double> ages);

}  // namespace kelvara
