#pragma once

#include <array>

namespace kelvara {

// Node slots of a curve: 0 bottom, 1 top, k = 2..10 at level (k - 1) * 10 %.
inline constexpr int kNodeSlots = 11;
inline constexpr int kSyntheticGrains = 100;
inline constexpr int kMaxWorkingSet = 200;

// [0][k] is the x of node k, [1][k] its fixed y, both in twips of the curve's picture.
using NodeArray = std::array<std::array<double, kNodeSlots>, 2>;

// The model the user shapes on the main window and what the synthesis derives from it.
// Arrays keep the program's 1-based indexing: element 0 is not used.
struct SynthesisModel {
    NodeArray ElevNode{};
    NodeArray ProfNode{};
    // Checked state of "7 layers"; "11 layers" is checked when this is false.
    bool sevenLayers = true;

    // The last left click on each plot, in twips; Y reads as 0 before the first click.
    float ElevClickX = 0;
    float ElevClickY = 0;
    float ProfClickX = 0;
    float ProfClickY = 0;

    std::array<double, kSyntheticGrains + 1> GrainElev{};
    std::array<double, kMaxWorkingSet + 1> SyntAge{};
    std::array<double, kMaxWorkingSet + 1> SelAge{};
    // The working set's noise-free base: SelAge(i) before any error is SyntAge(SelBase(i)).
    std::array<int, kMaxWorkingSet + 1> SelBase{};
    // Size of the working set SelAge(1..Nsel).
    int Nsel = kSyntheticGrains;
    // The last uniform number drawn for a Gaussian deviate.
    double RndU = 0;
    // False until the first synthesis; nothing synthetic is plotted before it.
    bool synthesized = false;
};

}  // namespace kelvara
