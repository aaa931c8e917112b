#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/analysis_windows.h"
#include "app/controls.h"
#include "app/help_window.h"
#include "app/menus.h"
#include "app/catchment_dialog_form.h"
#include "app/fit_dialog_form.h"
#include "app/options_form.h"
#include "app/picture_renderer.h"
#include "app/recent_files.h"
#include "app/scenario_fields.h"
#include "app/synthesis_pipeline.h"
#include "app/track_count_panel.h"
#include "app/undo_history.h"
#include "app/workspace.h"
#include "data/sample_load.h"
#include "model/envelope.h"
#include "platform/host.h"

namespace kelvara {

struct AgeSummary;

// The captions of the "Central age:" / "Pooled age:" rows: the central age with its error and,
// in brackets, the dispersion in whole percent; the pooled age with its error. "" where absent.
struct MeasuredAgeCaptions {
    std::string lblDATcentral;
    std::string lblDATpooled;
};
[[nodiscard]] MeasuredAgeCaptions measuredAgeCaptions(const AgeSummary& summary);

// The main window without a toolkit: every caption, control state, menu check and plot, and the
// handlers of its events, which change the workspace through its operations and redraw the plots
// through the recalculation chain. It talks to the desktop only through the Host; a view shows its
// state after each event and forwards the user's events to it.
class MainForm {
public:
    MainForm(Workspace& workspace, Host& host);
    // The analysis windows read the form's band through a pointer to it.
    MainForm(const MainForm&) = delete;
    MainForm& operator=(const MainForm&) = delete;

    // The start-up sequence: program folder, default elevation file, window load, age axis,
    // switches and constants, settings file, default data file, measured statistics.
    // An empty dataFile means the default (~/cl-data/pop-207.zir, else the demo sample).
    void startUp(const std::string& appPath, const std::string& dataFile = {});

    // Mouse presses on "pictElev", "pictProf", "pictDist" or "form"; x, y in twips of that
    // control; button 1 left, 2 right.
    void mouseDown(const std::string& target, double x, double y, int button);
    // The pointer moved to x, y (twips of the target) with the left button held since a press on
    // "pictElev" or "pictProf": the node picked by the press follows to x (see main_form_drag.cpp).
    // False when no left press on this target is under way.
    bool mouseMove(const std::string& target, double x, double y);
    // The button was released: moves no longer edit.
    void mouseUp();
    // The pointer rests at x, y (twips of the target) with no button held. Over "pictElev" or
    // "pictProf" the node that a left click there would move gets a ring on its plot (no node in
    // a gap between the bands: no ring); every redraw of that plot draws the ring again where the
    // node then stands, until the pointer moves on. Changes neither the workspace.model nor the clicks.
    std::optional<int> mouseHover(const std::string& target, double x, double y);
    // The pointer left the plot: the ring goes.
    void mouseLeave();
    // The ringed node and its plot.
    struct Highlight {
        std::string target;
        int node = 0;
        bool operator==(const Highlight&) const = default;
    };
    [[nodiscard]] std::optional<Highlight> highlight() const;
    // A click on the window background or on one of the pop-up labels.
    void formClick();

    // A menu command by its captions, e.g. {"File", "Import", "Import CL Age File"}.
    // False when no enabled item has these captions.
    bool chooseMenu(const std::vector<std::string>& captions);

    // The controls of the random-selection band. False when the control is disabled or hidden.
    bool setChecked(const std::string& name, bool checked);
    bool setText(const std::string& name, const std::string& text);
    bool press(const std::string& name);

    // The Options dialog: opening (re)activates it and refills its fields.
    void openOptions();
    void pressOptionsOk();
    void pressOptionsCancel();
    void closeHelp() { help.close(); }

    // "Calculate envelope" (Command2) in its three steps, so that a view can run the middle one
    // on worker threads: the request for the window as it stands (nothing, after a message, when
    // an input is refused); the computation; the result shown. A result is shown only while the
    // inputs it was made from are unchanged (`inputs` tells them apart); false otherwise.
    struct EnvelopeJob {
        EnvelopeRequest request;
        std::uint64_t inputs = 0;
    };
    [[nodiscard]] std::optional<EnvelopeJob> makeEnvelopeJob();
    // The degradation the random-selection band's inputs ask for: a selection of txtNrandSel
    // grains and the error of txtExtrPois, each when asked; nothing, after the message that
    // refuses an input.
    [[nodiscard]] std::optional<Degradation> bandDegradation(bool select, bool addError);
    bool showEnvelope(Envelope result, std::uint64_t inputs);

    // Analysis ▸ "Fit Profile to Data File" in steps, so that a view can run the fit on worker
    // threads: the dialog opens (after a message instead, when there is no sample a fit can use);
    // OK gives the job (nothing after the message that refuses a field); the fit's result becomes
    // the model's profile as one undo step and the window "Profile Fit" opens, or its refusal is
    // shown. A cancelled fit is never shown: the window stays as it was.
    struct FitJob {
        PeakData data;
        ProfileFitRequest request;
    };
    void openFitDialog();
    [[nodiscard]] std::optional<FitJob> pressFitOk();
    void pressFitCancel() { fitDialog.pressCancel(); }
    bool showProfileFit(Result<ProfileFit> fit);
    // OK, the fit and its result in one go, as the replay driver runs them.
    void runFit();

    // The Catchment menu's "Load Catchment" in steps, as the fit's: OK gives the inputs (nothing
    // after the message that refuses a field); the load runs (on worker threads on the desktop);
    // the result becomes the workspace's catchment as one undo step, its notes shown, or why it
    // failed is shown and nothing changes.
    [[nodiscard]] std::optional<CatchmentInputs> pressCatchmentOk();
    void pressCatchmentCancel() { catchmentDialog.pressCancel(); }
    bool showCatchment(Result<LoadedCatchment> loaded);
    // OK and the load in one go, as the replay driver runs them.
    void runCatchmentLoad();
    // Puts a loaded catchment in place with its caption, as a load or a reopened scenario does;
    // the caller redraws.
    void placeCatchment(std::shared_ptr<const LoadedCatchment> catchment);

    // Reopening a scenario: puts an elevation file or a measured sample that has been read in
    // place as the File menu does (kind "cl", "gra" or "ftz" as in sample_file_kind.h), and
    // redraws every plot from the workspace.model, captions and switches as they stand, without applying
    // the remembered clicks; once the workspace.model has been synthesized the synthesis chain runs too.
    void applyElevationFile(ElevationFile elevation, const std::string& path);
    void applyMeasuredSample(SampleLoad load, const std::string& path, const std::string& kind);
    void redrawModel();
    // Draws the Pearson plot again with the samples as they stand.
    void redrawPearsonPlot();

    [[nodiscard]] const Surface* surface(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> surfaceNames() const;
    // Every plot as a figure for File ▸ Export: the main window's four, then each analysis
    // window's.
    [[nodiscard]] std::vector<Figure> figures() const;
    [[nodiscard]] std::string caption(const std::string& label) const;

    // The scenario differs from the one last saved or opened (the title bar marks it).
    [[nodiscard]] bool unsavedChanges() const;
    // Before the window closes or another scenario opens: with unsaved changes, asks whether to
    // save them (Save, Discard, Cancel). True when the caller may go on: nothing unsaved, the
    // changes discarded, or saved.
    [[nodiscard]] bool confirmLeavingChanges();

    Workspace& workspace;
    Host& host;
    MainPlots plots;
    ControlMap controls;
    LabelMap labels;
    std::vector<MenuItem> menus;
    OptionsForm options;
    FitDialogForm fitDialog;
    CatchmentDialogForm catchmentDialog;
    HelpWindow help;
    // The windows of the Analysis menu (the comparison, the power curve, ...).
    AnalysisWindows windows;
    // Turns plots into PNG and PDF files for File > Export; without one those exports fail.
    PictureRenderer* pictureRenderer = nullptr;
    double windowHeight;
    std::string windowCaption = "Kelvara -- version 1.A";
    bool exitRequested = false;
    // File ▸ Recent Files; written to workspace.RecentFilesPath whenever it changes.
    RecentFiles recentFiles;
    // The track-count simulation's panel.
    TrackCountPanel tracks;

private:
    // Edit ▸ Undo and Redo over the user's events (see main_form_undo.cpp).
    struct EditStart {
        DocumentState state;
        Scenario scenario;
        // The box typed into, while the edit is typing: more typing there joins the same step.
        std::string typingIn;
    };
    std::optional<EditStart> m_edit;
    UndoHistory m_history;
    // The scenario as last saved or opened.
    Scenario m_savedScenario;
    void beginEdit();
    void endEdit();
    void undo();
    void redo();
    [[nodiscard]] DocumentState documentState() const;
    void restoreDocument(DocumentState state);
    void showEditMenu();
    // A save: the scenario as it stands is the saved file's, for every state of this document.
    void markSaved();
    // An opened scenario (or the start-up state) is what later changes are compared with.
    void markOpened();

    // The left press on a workspace.model plot that the pointer's moves continue, with the x applied last.
    struct Press {
        std::string target;
        double x = 0;
        double y = 0;
        bool moved = false;
    };
    std::optional<Press> m_press;
    void notePress(const std::string& target, double x, double y, int button);
    // What a press does, without starting an undo step: a drag applies it again at each move.
    void handlePress(const std::string& target, double x, double y, int button);

    // Where the pointer rests over a workspace.model plot (y as a click stores it), and the ring drawn there.
    struct Hover {
        std::string target;
        float y = 0;
    };
    std::optional<Hover> m_hover;
    std::optional<CircleOp> m_ring;
    // The node a left click at height y of a workspace.model plot moves in the resolution as it stands.
    [[nodiscard]] std::optional<int> nodeUnder(const std::string& target, double y) const;
    // Rings the hovered node again once `redrawn` has been drawn from scratch.
    void ringHoveredNode(const std::string& redrawn);
    void eraseRing();
    // The plots as they stand without the ring, which follows the pointer and not the document.
    [[nodiscard]] MainPlots plotsWithoutRing() const;

    // The Catchment menu's commands on a loaded catchment.
    [[nodiscard]] bool haveCatchment();
    void useCatchmentCurve();
    void fitProfileToBedrock();

    // The measured sample as the fit reads it, or nothing after the message that says why not.
    [[nodiscard]] std::optional<PeakData> fitData();

    void formLoad();
    void loadSettingsFile();
    [[nodiscard]] std::string defaultDataFile() const;
    [[nodiscard]] std::string dataFolder() const;
    void applySampleLoad(SampleLoad load, const std::string& path, const std::string& kind);

    // The recalculation chain from one step on, with what the window adds after each step (rings,
    // the track-count outputs, captions, the comparison window).
    void recalculateFrom(ChainStep step);
    // The pipeline's captions on the window's labels.
    void showPlotCaptions();
    void showAxisCaptions();
    void showMeasuredStatistics();
    void showAgeSummary();
    void redrawMeasuredBars();
    void applyOptions(const OptionsApplied& applied);

    // The menu commands (see MenuItem::command).
    void runCommand(const MenuChoice& choice);
    void loadElevationItem();
    void loadDataItem();
    void importItem(const std::string& kind);
    // The File menu's loads after their dialog; true when the file was taken.
    bool openElevationFile(const std::string& path);
    bool openDataFile(const std::string& path);
    bool importFile(const std::string& kind, const std::string& path);
    // Reads an elevation file and puts it in place, or shows why it cannot; false then.
    bool readElevationFile(const std::string& path);

    // Scenarios and File ▸ Recent Files.
    void openScenarioItem();
    // True when the scenario was saved.
    bool saveScenarioItem();
    void openRecentFile(const std::string& path);
    void loadRecentFiles();
    void rememberFile(const std::string& kind, const std::string& path);
    void forgetFile(const std::string& path);
    void keepRecentFiles();
    void showRecentFiles();
    [[nodiscard]] std::string scenarioFolder() const;
    void setResolution(bool sevenLayers);
    // Help ▸ the text of that place (0 Scope of the Program, 1 Color Key, 3 Thanks).
    void showHelp(int index);
    void exportMeasuredGrains();
    void exportPeaks();
    void exportPlots(const std::string& extension);
    void exportCombinedFigure();
    // The figures' files in a format ("png", "svg" or "pdf"); nothing for one that could not be made.
    [[nodiscard]] std::vector<std::optional<std::string>> picturesOf(std::span<const Figure> figures,
                                                                     const std::string& format) const;
    // Writes a picture file; false after showing why it failed (or that there was no picture).
    [[nodiscard]] bool writePicture(const std::optional<std::string>& picture, const std::string& path);
    void exportTable(const std::string& table, const std::string& suggestedName);
    // The extra-Poissonian error "Add error" asks for; nothing while it is cleared.
    [[nodiscard]] std::optional<std::string> bandError() const;

    void checkBandBox(const std::string& box, bool checked);
    // Enables the inputs and buttons of a band's check box as it is checked or not.
    void enableBandInputs(const std::string& box, bool checked);
    void calculateEnvelope();
    void enableEnvelope();
    // Forgets the envelope (and makes every pending request outdated); true when one was shown.
    bool dropEnvelope();
    // Forgets the envelope and takes it off the plots, which otherwise stay as they are.
    void clearEnvelope();
    void showEnvelopeCaptions();
    void showProfilePopups();
    void setCaption(const std::string& label, const std::string& text);
    void enable(const std::string& name, bool enabled);
    [[nodiscard]] double captionValue(const std::string& label) const;
};

}  // namespace kelvara
