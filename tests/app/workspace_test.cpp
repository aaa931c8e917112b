/*
 * Checks that a Workspace drops its kept envelope exactly when an operation changes what the
 * envelope is made from. It also checks that keepEnvelope then refuses a result computed against
 * the fingerprint taken before that change. withEnvelope builds the common start: the default
 * model, a 100–200 axis, one synthesis and an envelope kept against the current envelopeInputs.
 * Each Operation pairs a change with whether it should alter those inputs. Other tests cover a
 * copy sharing the envelope but changing apart, a new sample setting the working set and file
 * fields, and axis captions read back as numbers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/workspace.h"
#include "model/nodes.h"

namespace kelvara {
namespace {

// A synthesized workspace on the default axis with an envelope kept.
Workspace withEnvelope()
{
    Workspace workspace;
    setDefaultModel(workspace.model);
    workspace.setAgeAxis(AgeAxis{100, 200});
    workspace.synthesize();
    // The fingerprint passed here is read after synthesize, so it matches the current inputs and
    // keeping succeeds.
    EXPECT_TRUE(workspace.keepEnvelope(Envelope{7, {}, {}, {}, {}, {}}, workspace.envelopeInputs()));
    EXPECT_TRUE(workspace.envelope());
    return workspace;
}

SampleLoad sampleOf(int grains)
{
    SampleLoad load;
    load.sample.Ngrain = grains;
    // One notice, so the test below can check that replaceSample hands the sample's notices back
    // to its caller.
    load.notices.push_back(Message{"note", "Kelvara", MessageIcon::Exclamation});
    return load;
}

struct Operation {
    const char* name;
    std::function<void(Workspace&)> run;
    // Whether it changes what an envelope is made from.
    bool changesInputs;
};

class EnvelopeRule : public ::testing::TestWithParam<Operation> {};

TEST_P(EnvelopeRule, AnEnvelopeGoesExactlyWhenItsInputsChange)
{
    Workspace workspace = withEnvelope();
    // Taken before the operation; keeping an envelope against it afterwards succeeds only if the
    // operation left the inputs alone.
    const std::uint64_t before = workspace.envelopeInputs();
    GetParam().run(workspace);
    EXPECT_EQ(workspace.envelope() == nullptr, GetParam().changesInputs);
    // A result computed from the inputs before the change is stale from then on.
    EXPECT_EQ(workspace.keepEnvelope(Envelope{}, before), !GetParam().changesInputs);
}

// The last three cases change the working set, the statistics or the elevation file but not the
// envelope's inputs. Each case is named by its name field, so a failure shows which operation
// broke the rule.
INSTANTIATE_TEST_SUITE_P(
    Operations, EnvelopeRule,
    ::testing::Values(
        Operation{"elevation_click", [](Workspace& w) { w.applyElevationClick(1000, 900); }, true},
        Operation{"profile_click", [](Workspace& w) { w.applyProfileClick(1000, 900); }, true},
        Operation{"resolution", [](Workspace& w) { w.setResolution(false); }, true},
        Operation{"synthesis", [](Workspace& w) { w.synthesize(); }, true},
        Operation{"new_sample", [](Workspace& w) { static_cast<void>(w.replaceSample(sampleOf(0), "a.zir", "cl")); },
                  true},
        Operation{"options", [](Workspace& w) { w.applyOptions(OptionsApplied{"0", "300", "3000", 20}); }, true},
        Operation{"one_degraded_draw", [](Workspace& w) { w.degradeWorkingSet(Degradation{10, std::nullopt}); },
                  false},
        Operation{"statistics", [](Workspace& w) { w.computeMeasuredStatistics(); }, false},
        Operation{"new_elevation_file", [](Workspace& w) { w.replaceElevation(ElevationFile{}, "e.csv"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkspaceSnapshot, ACopySharesTheEnvelopeAndChangesApart)
{
    const Workspace kept = withEnvelope();
    Workspace snapshot = kept;
    // Equal pointers: the copy and the original refer to one envelope object.
    EXPECT_EQ(snapshot.envelope(), kept.envelope());
    snapshot.applyElevationClick(500, 500);
    snapshot.degradeWorkingSet(Degradation{5, std::nullopt});
    EXPECT_TRUE(kept.envelope());
    // The original keeps the 100 of its synthesis, while the copy's degraded draw left 5.
    EXPECT_EQ(kept.model.Nsel, 100);
    EXPECT_EQ(snapshot.model.Nsel, 5);
}

TEST(WorkspaceSample, ANewSampleSetsTheWorkingSetAndGivesItsNotices)
{
    Workspace workspace = withEnvelope();
    const std::vector<Message> notices = workspace.replaceSample(sampleOf(30), "/data/pop 1.zir", "gra");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(workspace.model.Nsel, 30);
    EXPECT_EQ(workspace.sample.FileTitle, "pop 1.zir");
    EXPECT_EQ(workspace.files.data, "/data/pop 1.zir");
    EXPECT_EQ(workspace.files.dataKind, "gra");
    // An empty sample still sets the size: the smallest working set.
    static_cast<void>(workspace.replaceSample(sampleOf(0), "empty.zir", "cl"));
    EXPECT_EQ(workspace.model.Nsel, 4);
}

TEST(WorkspaceAxes, TheAgeAxisIsReadFromItsCaptions)
{
    Workspace workspace;
    workspace.setAgeAxis(AgeAxis{0.1, 4500.5});
    EXPECT_EQ(workspace.axes.young, "0.1");
    EXPECT_EQ(workspace.axes.old, "4500.5");
    EXPECT_EQ(workspace.ageAxis().young, 0.1);
    EXPECT_EQ(workspace.ageAxis().old, 4500.5);
}

}  // namespace
}  // namespace kelvara
