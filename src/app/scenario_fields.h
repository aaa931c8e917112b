#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "analysis/profile_fit.h"
#include "app/catchment_inputs.h"
#include "model/synthesis_model.h"

namespace kelvara {

// The input boxes a scenario keeps besides the model, by control name: the noise band's selection
// size, error and envelope runs, and the track-count panel's inputs. The check boxes are not kept:
// what they act on, a drawn selection or random errors, is not part of a scenario either.
inline constexpr std::array<const char*, 10> kScenarioBoxes{"txtNrandSel", "txtExtrPois", "txtEnvRuns",
    "txtCrystals", "txtUranium", "txtVCuranium", "txtSquares", "txtVCsquares", "txtOneToOneAge", "txtExtraPoisson"};

// What a scenario file keeps of the main window: everything the synthesis and the next redraw
// depend on. The y of the nodes are the fixed levels of their pictures and are not kept.
struct Scenario {
    std::array<double, kNodeSlots> elevNodeX{};
    std::array<double, kNodeSlots> profNodeX{};
    bool sevenLayers = true;
    // The remembered clicks, which every redraw applies again.
    float ElevClickX = 0;
    float ElevClickY = 0;
    float ProfClickX = 0;
    float ProfClickY = 0;
    bool synthesized = false;
    // The captions that hold the age range and the elevation axis maximum.
    std::string lblFTyoung;
    std::string lblFTold;
    std::string lblMAXelev;
    double BarWidth = 0;
    // The display switches, 0 or 1.
    int ShowHorizLines = 1;
    int ShowFreqDist = 0;
    // Kept since the red bars came; a file without it shows none.
    int ShowMeasuredBars = 0;
    // "" when no file was loaded; the sample's reader by its kind ("cl", "gra", "ftz"). The paths
    // are the file system's bytes, UTF-8 or not.
    std::string elevationFile;
    std::string dataFile;
    std::string dataKind;
    // The texts of kScenarioBoxes as typed. A file from before they were kept has none; reopening
    // it leaves the boxes as they are.
    std::map<std::string, std::string> boxes;
    // The fit of the profile to the measured sample, when one was made; compared by identity, as
    // each fit is a new one.
    std::shared_ptr<const ProfileFit> fit;
    // Why the file's kept fit was left out (a value out of range: keptFitRangeFault); "" when it
    // was read or there was none. Only reading sets it: it is not written back.
    std::string fitLeftOut;
    // The catchment's inputs, when one was loaded; reopening reads them again.
    std::optional<CatchmentInputs> catchment;

    bool operator==(const Scenario&) const = default;
};

}  // namespace kelvara
