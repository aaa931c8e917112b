#pragma once

#include <array>

namespace kelvara {

// An elevation file holds at most this many rows.
inline constexpr int kMaxHypsoRows = 1000;

using HypsoColumn = std::array<double, kMaxHypsoRows + 1>;

// The hypsometry of the loaded elevation file and its place on pictElev. Rows are 1..HypsoN;
// slot 0 is never written and counts as 0.
struct Hypsometry {
    // Elevation of each row in metres and its frequency (share of the area, any unit), as read.
    HypsoColumn HypsoElev{};
    HypsoColumn HypsoFreq{};
    // Running sum of HypsoFreq.
    HypsoColumn HypsoCum{};
    int HypsoN = 0;
    // Largest frequency of the file.
    double HypsoFreqMax = 0;
    // Each row on pictElev in twips: x of its elevation, y of its frequency (the most frequent
    // elevation at 10 % of the height below the top) and y of its running sum (the total at the
    // top edge).
    HypsoColumn HypsoX{};
    HypsoColumn HypsoY{};
    HypsoColumn HypsoCumY{};

    bool operator==(const Hypsometry&) const = default;
};

// The coordinate pass: places rows 1..HypsoN on a picture of the given size with the elevation
// axis running from 0 at the left edge to axisMaximum metres at the right edge. Returns false,
// leaving the coordinates untouched, when there is no scale: an axis maximum not above 0, or
// rows whose frequencies are all 0.
[[nodiscard]] bool placeHypsometry(Hypsometry& hypsometry, double axisMaximum, double width, double height);

}  // namespace kelvara
