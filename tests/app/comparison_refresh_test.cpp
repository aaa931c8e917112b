// The comparison window costs nothing while it is closed: clicks, drags and sample loads only
// mark it out of date, and opening it, exporting plots or a replay dump bring it up to date.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/comparison_form.h"
#include "../cli/cli_run.h"
#include "app/replay_dump.h"
#include "plots/svg_writer.h"
#include "replay_fixture.h"
#include "kelvara_test_paths.h"

namespace kelvara {
namespace {

// The captions and both pictures of a comparison, to tell two states apart.
nlohmann::json figures(const ComparisonForm& comparison)
{
    // An empty object rather than null, so a comparison without labels still gives a "captions"
    // entry that compares equal to another such comparison.
    nlohmann::json captions = nlohmann::json::object();
    for (const auto& [name, label] : comparison.labels)
        captions[name] = label.caption;
    // Captions plus the JSON of both surfaces form the whole state the tests compare, so a change
    // in any label or in either plot makes two states differ.
    return { { "captions", captions }, { "radial", surfaceJson(comparison.radial) },
        { "cdf", surfaceJson(comparison.cdf) } };
}

// The comparison computed afresh from the window's model and measured sample.
ComparisonForm freshComparison(const MainForm& form)
{
    // Built on the same workspace as the window's own form, so its figures are what the window
    // would show if it were up to date.
    ComparisonForm fresh(form.workspace);
    // Computed at once, whatever the state of any window, so the result reflects the workspace as
    // it stands at this call.
    fresh.refresh();
    return fresh;
}

// Each test drives the main window through replay scripts and then reads the comparison form kept
// in m_session->form.windows.
class ComparisonRefreshTest : public ReplayTest {
protected:
    // A synthesis seen in the opened comparison window, which is then closed.
    void synthesizeAndClose()
    {
        // The elevation click synthesizes a sample first, so the comparison opened by the menu has
        // a model to compare with the measured data.
        replay("start\nclick pictElev 1500 700\nmenu Analysis \"Compare with Data File\"\n");
        ASSERT_TRUE(m_session->form.windows.get<ComparisonForm>().current());
        // Closing a window that was just brought up to date gives each test a known current
        // starting point, so later changes can only leave it behind.
        m_session->form.windows.get<ComparisonForm>().close();
    }

    // After a change with the window closed: nothing was computed, and the figures are behind.
    void expectLeftBehind(const nlohmann::json& before)
    {
        const ComparisonForm& comparison = m_session->form.windows.get<ComparisonForm>();
        // The change only marked the window out of date.
        EXPECT_FALSE(comparison.current());
        // Unchanged figures show that nothing was recomputed while the window was closed.
        EXPECT_EQ(figures(comparison), before);
        // The fresh comparison must differ, or the check above would pass even if the change
        // affected nothing.
        EXPECT_NE(figures(freshComparison(m_session->form)), before);
    }

    void expectCurrent()
    {
        EXPECT_TRUE(m_session->form.windows.get<ComparisonForm>().current());
        // Same captions and same two surfaces as a comparison computed from scratch on the current
        // workspace.
        EXPECT_EQ(figures(m_session->form.windows.get<ComparisonForm>()), figures(freshComparison(m_session->form)));
    }
};

// One change made while the window is closed: name labels the test case, and script holds the
// replay lines that make the change.
struct ClosedWindowChange {
    const char* name;
    const char* script;
};

// Lets the test framework print a case by its name alone.
void PrintTo(const ClosedWindowChange& change, std::ostream* os) { *os << change.name; }

class ClosedWindowChangeTest : public ComparisonRefreshTest,
                               public testing::WithParamInterface<ClosedWindowChange> { };

TEST_P(ClosedWindowChangeTest, OnlyMarksItOutOfDateAndOpeningShowsTheCurrentFigures)
{
    synthesizeAndClose();
    const nlohmann::json before = figures(m_session->form.windows.get<ComparisonForm>());
    // The change runs while the window is closed, after the state was recorded.
    continueReplay(GetParam().script);
    expectLeftBehind(before);
    // Reopening through the menu must both show the window and bring its figures up to date.
    continueReplay("menu Analysis \"Compare with Data File\"\n");
    EXPECT_TRUE(m_session->form.windows.get<ComparisonForm>().visible());
    expectCurrent();
}

// Three kinds of change: a click, a click followed by a drag, and a sample load, where the dialog
// line comes before the menu command that asks for the file; the last lambda turns each name into
// the test name.
INSTANTIATE_TEST_SUITE_P(Changes, ClosedWindowChangeTest,
    testing::Values(ClosedWindowChange { "click", "click pictProf 400 1500\n" },
        ClosedWindowChange { "drag", "click pictElev 1500 700\ndrag pictElev 1900 700\n" },
        ClosedWindowChange { "sample_load",
            "dialog \"" KELVARA_FIXTURES "/data/grains-300.zir\"\n"
            "menu File \"Load CL Data File\"\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComparisonRefreshTest, WhileOpenEveryClickUpdatesIt)
{
    // The window is opened before the first click, so every later change happens while it is
    // visible.
    replay("start\nmenu Analysis \"Compare with Data File\"\nclick pictElev 1500 700\n");
    expectCurrent();
    // A click and then a drag on the profile picture: the window must keep up with both.
    continueReplay("click pictProf 400 1500\ndrag pictProf 700 1500\n");
    expectCurrent();
}

TEST_F(ComparisonRefreshTest, ExportingPlotsWritesTheCurrentComparison)
{
    synthesizeAndClose();
    const nlohmann::json before = figures(m_session->form.windows.get<ComparisonForm>());
    continueReplay("click pictProf 400 1500\n");
    expectLeftBehind(before);
    const auto folder = m_home / "plots";
    // The export writes into the folder given to the dialog, so the folder has to exist first.
    std::filesystem::create_directories(folder);
    continueReplay("dialog \"" + folder.string() + "\"\nmenu File Export \"Plots as SVG\"\n");
    expectCurrent();
    const ComparisonForm fresh = freshComparison(m_session->form);
    // figures() yields the radial plot first and the CDF second, matching the two file names
    // checked below.
    const std::vector<Figure> current = fresh.figures();
    ASSERT_EQ(current.size(), 2u);
    // The written file must equal, byte for byte, the SVG of the freshly computed figure, not the
    // stale one held before the export.
    EXPECT_EQ(cli_testing::contentOf(folder / "radial.svg"), svgDocument(current[0]));
    EXPECT_EQ(cli_testing::contentOf(folder / "cdf.svg"), svgDocument(current[1]));
    // Exporting brings the comparison up to date without showing its window.
    EXPECT_FALSE(m_session->form.windows.get<ComparisonForm>().visible());
}

TEST_F(ComparisonRefreshTest, ADumpShowsTheCurrentComparisonWithTheWindowClosed)
{
    synthesizeAndClose();
    const nlohmann::json before = figures(m_session->form.windows.get<ComparisonForm>());
    continueReplay("click pictProf 400 1500\n");
    expectLeftBehind(before);
    // One dump line gives exactly one dump.
    const auto dumps = continueReplay("dump surfaces\n");
    ASSERT_EQ(dumps.size(), 1u);
    const nlohmann::json current = figures(freshComparison(m_session->form));
    // The dump says the window is closed, yet its captions and both surfaces match a fresh
    // comparison.
    EXPECT_FALSE(dumps[0]["comparison"]["visible"]);
    EXPECT_EQ(dumps[0]["comparison"]["captions"], current["captions"]);
    EXPECT_EQ(dumps[0]["surfaces"]["radial"], current["radial"]);
    EXPECT_EQ(dumps[0]["surfaces"]["cdf"], current["cdf"]);
}

} // namespace
} // namespace kelvara
