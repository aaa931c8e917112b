// Random editing of the main window: thousands of events drawn from a fixed seed, with the
// model's invariants checked after every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "replay_fixture.h"
#include "model/nodes.h"
#include "platform/numbers.h"
#include "platform/random.h"

namespace kelvara {
namespace {

constexpr int kSessions = 8;
constexpr int kEventsPerSession = 500;

// The order of the nodes in use, bottom to top, is measured by their largest run-back: the most
// that any node lies left of a node below it (over all pairs, not only neighbours).
//
// A click clamps its node between its neighbours, which never makes the run-back larger. The
// equal-x correction of the frequency curve (drawn when ShowFreqDist is 1) moves the upper node
// of a segment without width one twip to the right and keeps it there: one redraw of the
// elevation plot can raise the run-back by one twip (a raised node can meet the next one, which
// is raised too, but each pair of nodes gains at most one twip). Repeated, it grows: a node once
// past the node above climbs one more twip each time the node below is clicked beyond it and
// clamped onto it. So the run-back owed is at most one twip per event that redrew with the
// frequency curve on, counted from the last moment the curve was in order.
class RandomEditing : public ReplayTest {
protected:
    double uniform(double low, double high) { return low + (high - low) * m_random.next(); }
    int whole(int low, int high) { return low + static_cast<int>(m_random.next() * (high - low + 1)); }
    // A decimal text with one decimal, as a user types it.
    std::string decimal(double low, double high) { return plainText(std::round(uniform(low, high) * 10) / 10); }

    void randomEvent();
    void randomOptions();
    void checkInvariants(const std::string& event);

    MainForm& form() { return m_session->form; }

    UniformGenerator m_random{kStartSeed + 1};
    // Whether each curve's nodes in use were in order when the resolution last changed; from an
    // ordered curve, clicks and corrections must keep it ordered. After a switch to "11 layers"
    // the nodes only that resolution uses keep their old places and may run back: no order is
    // owed then until the curve is ordered again.
    bool m_elevOrdered = true;
    bool m_profOrdered = true;
    double m_elevSlack = 0;
    bool m_switched = false;
    int m_orderChecks = 0;
    std::string m_lastEvent;
};

// True when no node in use lies more than `slack` twips left of a node in use below it.
bool inOrder(const NodeArray& nodes, bool sevenLayers, double slack)
{
    const auto used = nodesInUse(sevenLayers);
    for (std::size_t upper = 1; upper < used.size(); ++upper)
        for (std::size_t lower = 0; lower < upper; ++lower)
            if (nodes[0][used[upper]] < nodes[0][used[lower]] - slack)
                return false;
    return true;
}

// The x of the nodes in use, bottom to top, for failure messages.
std::string nodesText(const NodeArray& nodes, bool sevenLayers)
{
    std::string text = ":";
    for (int node : nodesInUse(sevenLayers)) {
        text += ' ';
        text += plainText(nodes[0][node]);
    }
    return text;
}

void RandomEditing::randomOptions()
{
    const double young = std::round(uniform(0, 400));
    const double range = std::round(uniform(10, 2500));
    const double barWidth = uniform(1.1, std::min(range / 2 - 0.2, 60.0));
    form().openOptions();
    OptionsFields& fields = form().options.fields;
    fields.txtMinFT = plainText(young);
    fields.txtMaxFT = plainText(young + range);
    fields.txtBarW = plainText(std::round(barWidth * 10) / 10);
    fields.txtMaxElev = plainText(whole(1, 60) * 100);
    fields.chkFreqDist = m_random.next() < 0.5;
    fields.chkHorizLines = m_random.next() < 0.5;
    form().pressOptionsOk();
    ASSERT_FALSE(form().options.visible()) << "valid options refused: " << fields.txtMinFT << " " << fields.txtMaxFT
                                         << " " << fields.txtBarW << " " << fields.txtMaxElev;
}

void RandomEditing::randomEvent()
{
    const double kind = m_random.next();
    if (kind < 0.35) {
        const Surface& picture = form().plots.surfaces.pictElev;
        form().mouseDown("pictElev", uniform(0, picture.width()), uniform(0, picture.height()), 1);
        m_lastEvent = "click pictElev";
    } else if (kind < 0.70) {
        const Surface& picture = form().plots.surfaces.pictProf;
        form().mouseDown("pictProf", uniform(0, picture.width()), uniform(0, picture.height()), 1);
        m_lastEvent = "click pictProf";
    } else if (kind < 0.76) {
        const bool seven = m_random.next() < 0.5;
        ASSERT_TRUE(form().chooseMenu({"Resolution", seven ? "7 layers" : "11 layers"}));
        m_switched = true;
        m_lastEvent = seven ? "7 layers" : "11 layers";
    } else if (kind < 0.84) {
        randomOptions();
        m_lastEvent = "options";
    } else if (kind < 0.91) {
        form().setChecked("chkRandom", true);
        form().setText("txtNrandSel", std::to_string(whole(4, 200)));
        form().press("cmdSelRand");
        m_lastEvent = "random selection";
    } else if (kind < 0.97) {
        form().setChecked("chkAddErr", true);
        form().setText("txtExtrPois", decimal(0, 60));
        form().press("cmdCalcOne");
        m_lastEvent = "random error";
    } else {
        form().setChecked(m_random.next() < 0.5 ? "chkRandom" : "chkAddErr", false);
        m_lastEvent = "clear a random box";
    }
}

void RandomEditing::checkInvariants(const std::string& where)
{
    const SynthesisModel& model = form().workspace.model;
    const double young = val(form().caption("lblFTyoung"));
    const double old = val(form().caption("lblFTold"));

    // Order of the nodes in use; a change of resolution decides anew whether order is owed.
    if (form().workspace.switches.ShowFreqDist == 1)
        ++m_elevSlack;
    if (m_switched) {
        m_switched = false;
        m_elevOrdered = inOrder(model.ElevNode, model.sevenLayers, m_elevSlack);
        m_profOrdered = inOrder(model.ProfNode, model.sevenLayers, 0);
    }
    if (m_elevOrdered) {
        ++m_orderChecks;
        ASSERT_TRUE(inOrder(model.ElevNode, model.sevenLayers, m_elevSlack)) << where << nodesText(model.ElevNode, model.sevenLayers);
    }
    if (m_profOrdered) {
        ASSERT_TRUE(inOrder(model.ProfNode, model.sevenLayers, 0)) << where << nodesText(model.ProfNode, model.sevenLayers);
    }

    // Finite model.
    for (const NodeArray* nodes : {&model.ElevNode, &model.ProfNode})
        for (const auto& row : *nodes)
            for (double value : row)
                ASSERT_TRUE(std::isfinite(value)) << where;
    for (int i = 1; i <= kSyntheticGrains; ++i) {
        ASSERT_TRUE(std::isfinite(model.GrainElev[i])) << where;
        ASSERT_TRUE(std::isfinite(model.SyntAge[i])) << where;
    }
    ASSERT_GE(model.Nsel, 1) << where;
    ASSERT_LE(model.Nsel, kMaxWorkingSet) << where;
    for (int i = 1; i <= model.Nsel; ++i)
        ASSERT_TRUE(std::isfinite(model.SelAge[i])) << where;

    // Synthetic ages within the age axis. SYNTHETIZE reads the profile at elevation e through the
    // segment whose selector range holds Int(e): a segment serves the levels from one above its
    // lower node to its upper node, so a grain just above a node's level (e below level + 1) is
    // read on the straight line of the segment below, beyond that segment's upper node. Such an
    // age leaves the node's x by less than the segment's slope times one level, so ages may lie
    // outside [young, old] by up to the steepest segment in use per level, converted to Ma.
    const auto used = nodesInUse(model.sevenLayers);
    double steepest = 0;
    for (std::size_t s = 1; s < used.size(); ++s) {
        const double step = std::abs(model.ProfNode[0][used[s]] - model.ProfNode[0][used[s - 1]]);
        steepest = std::max(steepest, step / (nodeLevel(used[s]) - nodeLevel(used[s - 1])));
    }
    const double tolerance = steepest / form().plots.surfaces.pictProf.width() * (old - young) + 1e-9 * std::abs(old);
    for (int i = 1; i <= kSyntheticGrains; ++i) {
        ASSERT_GE(model.SyntAge[i], young - tolerance) << where << " grain " << i;
        ASSERT_LE(model.SyntAge[i], old + tolerance) << where << " grain " << i;
    }

    // The histogram counts exactly the working-set ages inside its counted intervals: from the
    // young limit over BarBinN + 1 bins of the bin width, at most 1000 of them.
    const Histogram& histogram = form().plots.histogram;
    const double barWidth = form().workspace.settings.BarWidth;
    const int intervals = std::min(histogram.BarBinN + 1, kMaxBars);
    int inside = 0;
    for (int i = 1; i <= model.Nsel; ++i)
        inside += young <= model.SelAge[i] && model.SelAge[i] < young + intervals * barWidth;
    int counted = 0;
    for (int k = 1; k <= kMaxBars; ++k) {
        ASSERT_GE(histogram.BarCount[k], 0) << where;
        counted += histogram.BarCount[k];
    }
    ASSERT_EQ(counted, inside) << where;

    // No NaN or infinity shown anywhere.
    static const std::regex notANumber(R"((^|[^a-z])(nan|inf)([^a-z]|$))", std::regex::icase);
    for (const auto& [name, label] : form().labels)
        ASSERT_FALSE(std::regex_search(label.caption, notANumber)) << where << " " << name << ": " << label.caption;
    for (const auto& [name, control] : form().controls)
        ASSERT_FALSE(std::regex_search(control.text, notANumber)) << where << " " << name << ": " << control.text;
    for (const std::string& name : form().surfaceNames())
        for (const LineOp& line : form().surface(name)->lines())
            ASSERT_TRUE(std::isfinite(line.x1) && std::isfinite(line.y1) && std::isfinite(line.x2)
                        && std::isfinite(line.y2))
                << where << " " << name;
}

TEST_F(RandomEditing, KeepsTheModelSoundUnderThousandsOfEvents)
{
    for (int session = 0; session < kSessions; ++session) {
        replay("start\n");
        m_elevSlack = 0;
        m_elevOrdered = inOrder(form().workspace.model.ElevNode, form().workspace.model.sevenLayers, 0);
        m_profOrdered = inOrder(form().workspace.model.ProfNode, form().workspace.model.sevenLayers, 0);
        ASSERT_TRUE(m_elevOrdered && m_profOrdered);
        const std::size_t startMessages = m_session->host.messages.size();
        for (int event = 0; event < kEventsPerSession; ++event) {
            ASSERT_NO_FATAL_FAILURE(randomEvent());
            ASSERT_NO_FATAL_FAILURE(checkInvariants("session " + std::to_string(session) + " event "
                                                    + std::to_string(event) + " (" + m_lastEvent + ")"));
        }
        // Every input was valid, so nothing was refused.
        EXPECT_EQ(m_session->host.messages.size(), startMessages);
    }
    // The order was owed after most events, so the check is not idle.
    EXPECT_GT(m_orderChecks, kSessions * kEventsPerSession / 2);
}

}  // namespace
}  // namespace kelvara
