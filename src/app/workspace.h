#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/profile_fit.h"
#include "app/catchment_inputs.h"
#include "app/options_form.h"
#include "data/age_equation.h"
#include "data/age_summary.h"
#include "data/measured_data.h"
#include "data/measured_statistics.h"
#include "data/sample_load.h"
#include "data/settings.h"
#include "elevation/elevation_file.h"
#include "model/degradation.h"
#include "model/envelope.h"
#include "model/synthesis_model.h"
#include "model/synthesize.h"
#include "platform/host.h"
#include "platform/random.h"
#include "plots/display_switches.h"

namespace kelvara {

// The captions that hold the axes as the user typed them: the young and old age limits in Ma and
// the elevation axis maximum in metres. The window shows each twice (lblFTyoung and lblFTyoung2,
// ...); the numbers are read from the text as the window always read them.
struct AxisCaptions {
    std::string young;
    std::string old;
    std::string maxElevation;
};

// The files loaded last, for saving a scenario; empty until a load succeeds.
struct LoadedFiles {
    std::string elevation;
    std::string data;
    // "cl", "gra" or "ftz", as in sample_file_kind.h.
    std::string dataKind;
};

// The document: everything a scenario, an export or a command-line run is computed from. The
// windows show it and change it only through the operations below, which keep its rules (an
// envelope goes when its inputs change; the working set follows the measured grain count).
// A copy is a snapshot: what is large and never changed after loading is held by shared pointer,
// so copying stays cheap however large the inputs.
class Workspace {
public:
    // The program folder, the file last chosen in a dialog and the default file names.
    std::string AppPath;
    std::string FilePath;
    std::string ElevFileName = "gurktal.csv";
    std::string DatFileName = "Untitled.dat";
    // The file that keeps File ▸ Recent Files between runs; "" keeps the list for this run only,
    // as the replay driver and the tests do.
    std::string RecentFilesPath;

    // The settings tables; the histogram's bin width is settings.BarWidth.
    Settings settings;
    // The measured sample, its statistics and its central and pooled ages (computed once a load).
    MeasuredData sample;
    MeasuredStatistics statistics;
    AgeSummary ageSummary;
    // The hypsometry of the loaded elevation file and the highest elevation so far.
    ElevationFile elevation;
    DisplaySwitches switches;
    AgeConstants constants;
    AxisCaptions axes;
    SynthesisModel model;
    UniformGenerator generator;
    LoadedFiles files;

    // The age axis the captions hold.
    [[nodiscard]] AgeAxis ageAxis() const;
    // Sets the age captions to the plain text of the limits.
    void setAgeAxis(const AgeAxis& ages);
    // The noise-free synthetic ages SyntAge(1..100); empty before the first synthesis.
    [[nodiscard]] std::vector<double> syntheticAges() const;

    // The user's edits. A click is remembered here; the chain applies it (and applies the
    // remembered click again on every pass that starts at its plot). Every operation that changes
    // what an envelope is made from lets the envelope go.
    void applyElevationClick(double x, double y);
    void applyProfileClick(double x, double y);
    void setResolution(bool sevenLayers);
    // A new synthetic sample from the curves as they stand; the envelope goes.
    void synthesize();
    // The random-selection band ("Calculate" selects grains, with their errors when "Add error"
    // is checked; "Calc. one distribution" adds the error alone): one degraded draw with the
    // workspace's generator replaces the working set.
    void degradeWorkingSet(const Degradation& degradation);
    // The representative working set for the measured grain count, as after a cleared box.
    void useRepresentativeWorkingSet();
    // The representative working set of a sample of ngrain grains (at least 4, at most 100).
    void followGrainCount(int ngrain);

    // A measured sample read from path (kind as in LoadedFiles) takes the place of the old one,
    // with the settings it changes; the working set follows its grain count and the envelope
    // goes. Gives the notices of the load, to be shown.
    [[nodiscard]] std::vector<Message> replaceSample(SampleLoad load, const std::string& path,
                                                     const std::string& kind);
    // The statistics and the age summary of the measured sample as it stands.
    void computeMeasuredStatistics();
    // An elevation file read from path takes the place of the old one; the axis maximum is its own.
    void replaceElevation(ElevationFile elevation, const std::string& path);
    // Options ▸ OK: axes, bin width and display switches; the hypsometry is placed on the new axis.
    void applyOptions(const OptionsApplied& applied);

    // The envelope of the current degradation, while its inputs (model, axes, bin width, measured
    // grain count, the degradation asked for) are as it was made from.
    [[nodiscard]] const Envelope* envelope() const { return m_envelope.get(); }
    // Tells one state of the envelope's inputs from every later one.
    [[nodiscard]] std::uint64_t envelopeInputs() const { return m_envelopeInputs; }
    // The inputs changed: the envelope goes (true when there was one) and pending ones are stale.
    bool dropEnvelope();
    // Keeps an envelope made from the inputs `inputs` told; false when they have changed since.
    bool keepEnvelope(Envelope envelope, std::uint64_t inputs);

    // The last fit of the profile to the measured sample (the posterior the profile plot shows),
    // until another sample or resolution makes it meaningless.
    [[nodiscard]] const ProfileFit* profileFit() const { return m_profileFit.get(); }
    [[nodiscard]] const std::shared_ptr<const ProfileFit>& sharedProfileFit() const { return m_profileFit; }
    // A finished fit: its best profile becomes the model's, on the fit's age axis (widened where
    // the measured ages needed it), with its best elevation curve when it moved that too, and the
    // fit is kept. The remembered clicks follow the nodes they move, so that redraws keep the
    // fitted curves.
    void applyProfileFit(std::shared_ptr<const ProfileFit> fit);
    // A fit reopened with its scenario, whose curves are already in place.
    void keepProfileFit(std::shared_ptr<const ProfileFit> fit) { m_profileFit = std::move(fit); }

    // The catchment loaded last, with its bedrock samples.
    [[nodiscard]] const LoadedCatchment* catchment() const { return m_catchment.get(); }
    [[nodiscard]] const std::shared_ptr<const LoadedCatchment>& sharedCatchment() const { return m_catchment; }
    // A loaded catchment takes the place of the old one and of the elevation file: its weighted
    // curve becomes the hypsometry behind the elevation curve, with its own axis maximum.
    void replaceCatchment(std::shared_ptr<const LoadedCatchment> catchment);
    // "Use as Model Curve": the elevation axis maximum becomes the catchment's, and every node slot
    // of both resolutions sits on its weighted curve.
    void useCatchmentCurve();
    // "Fit Profile to Bedrock Ages": the profile's nodes in use from the bedrock samples, on an age
    // axis widened where they need it; gives the fit's notices.
    std::vector<std::string> fitProfileToBedrock();

private:
    // Keep the remembered clicks on the nodes they move, so that redraws keep placed nodes.
    void followProfileClick();
    void followElevationClick();

    std::shared_ptr<const LoadedCatchment> m_catchment;
    std::shared_ptr<const Envelope> m_envelope;
    std::shared_ptr<const ProfileFit> m_profileFit;
    std::uint64_t m_envelopeInputs = 0;
};

}  // namespace kelvara
