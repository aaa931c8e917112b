/*
 * Drives "Fit Profile to Data File" on the desktop. FitDialog shows the form's fitDialog fields,
 * and askForJob loops until the form accepts OK or the user cancels. runProfileFit then runs
 * fitProfile on worker threads through runInBackground and hands the result to the form. The form
 * owns the fields, and each round of the dialog is built afresh from them. The dialog writes back
 * through writeFields only after OK, so it changes nothing on Cancel.
 */
#include "desktop/fit_run.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <utility>

#include "app/main_form.h"
#include "desktop/background_run.h"
#include "model/nodes.h"
#include "platform/numbers.h"

namespace kelvara {
namespace {

// Each pair is the value stored in FitDialogFields::free and the caption shown; the value travels
// as the combo item's data.
constexpr std::array<std::pair<const char*, const char*>, 3> kFreeChoices{
    {{"profile", "The profile's node ages"},
     {"elevation", "The elevation curve (needs bedrock ages)"},
     {"both", "Both curves (needs bedrock ages)"}}};

// The dialog over the form's FitDialogFields: it fills its boxes from them and writes them back on OK.
class FitDialog : public QDialog {
public:
    FitDialog(MainForm& form, QWidget* parent) : QDialog(parent), m_form(form)
    {
        setObjectName(QStringLiteral("dlgFit"));
        setWindowTitle(QStringLiteral("Fit Profile to Data File"));
        const FitDialogFields& fields = form.fitDialog.fields;
        auto* layout = new QVBoxLayout(this);

        auto* what = new QFormLayout;
        m_free = new QComboBox(this);
        m_free->setObjectName(QStringLiteral("cboFitFree"));
        for (const auto& [value, caption] : kFreeChoices) {
            m_free->addItem(QString::fromUtf8(caption), QString::fromUtf8(value));
            // Selects the item whose value matches the stored field; when none matches, the combo
            // box keeps the first item it selected on the first addItem.
            if (fields.free == value)
                m_free->setCurrentIndex(m_free->count() - 1);
        }
        what->addRow(QStringLiteral("Fit:"), m_free);
        layout->addLayout(what);

        // The captions index nodeSlots by lock position, so it must have at least as many entries
        // as fields.locked and fields.elevationLocked.
        const auto nodeSlots = nodesInUse(form.workspace.model.sevenLayers);
        const double maxElevation = val(form.workspace.axes.maxElevation);
        m_locks = addLockGroup(*layout, "Lock profile nodes (kept as drawn)", "chkFitLock", fields.locked,
                               [&](std::size_t node) {
                                   // The node level is read as a percentage of the elevation axis:
                                   // a level of 50 with a maxElevation of 3000 gives a caption at
                                   // 1500 m.
                                   const double elevation = nodeLevel(nodeSlots[node]) / 100.0 * maxElevation;
                                   return QStringLiteral("Node %1 at %2 m")
                                       .arg(node + 1)
                                       .arg(QString::fromStdString(formatMask(elevation, "0")));
                               });
        // The elevation-curve locks and the bedrock check box are made only when there are bedrock
        // samples; otherwise m_elevationLocks stays empty and m_bedrock null, and writeFields
        // leaves those fields untouched.
        if (const std::size_t samples = form.fitDialog.bedrockSamples(); samples > 0) {
            m_elevationLocks = addLockGroup(*layout, "Lock elevation-curve nodes (kept as drawn)", "chkFitElevLock",
                                            fields.elevationLocked, [&](std::size_t node) {
                                                // Here the level is shown unscaled, as a percentage
                                                // of the sediment rather than in metres.
                                                return QStringLiteral("Node %1 at %2 % of the sediment")
                                                    .arg(node + 1)
                                                    .arg(nodeLevel(nodeSlots[node]));
                                            });
            m_bedrock = new QCheckBox(
                QStringLiteral("Fit the catchment's %1 bedrock ages too").arg(samples), this);
            m_bedrock->setObjectName(QStringLiteral("chkFitBedrock"));
            m_bedrock->setChecked(fields.bedrock);
            layout->addWidget(m_bedrock);
        }

        auto* chains = new QFormLayout;
        // The three boxes carry raw text; the dialog does not check it, and pressFitOk decides
        // whether it is accepted.
        m_steps = addTextBox(*chains, "Steps per chain (after as many warm-up steps):", "txtFitSteps", fields.steps);
        m_chains = addTextBox(*chains, "Chains:", "txtFitChains", fields.chains);
        m_seed = addTextBox(*chains, "Seed:", "txtFitSeed", fields.seed);
        layout->addLayout(chains);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdFitOk"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdFitCancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    // The boxes as the form's fields.
    void writeFields() const
    {
        FitDialogFields& fields = m_form.fitDialog.fields;
        // The item's data holds the value from kFreeChoices, not the caption.
        fields.free = m_free->currentData().toString().toStdString();
        // Index node here matches the field's index, because addLockGroup stores the box for node
        // n at result[n].
        for (std::size_t node = 0; node < m_locks.size(); ++node)
            fields.locked[node] = m_locks[node]->isChecked();
        for (std::size_t node = 0; node < m_elevationLocks.size(); ++node)
            fields.elevationLocked[node] = m_elevationLocks[node]->isChecked();
        if (m_bedrock)
            fields.bedrock = m_bedrock->isChecked();
        fields.steps = m_steps->text().toStdString();
        fields.chains = m_chains->text().toStdString();
        fields.seed = m_seed->text().toStdString();
    }

private:
    // A group of a check box per node, top node first as the plot shows them; the boxes bottom to top.
    std::vector<QCheckBox*> addLockGroup(QVBoxLayout& layout, const char* title, const char* name,
                                         const std::vector<bool>& locked, const auto& captionOf)
    {
        auto* group = new QGroupBox(QString::fromUtf8(title), this);
        auto* boxes = new QVBoxLayout(group);
        layout.addWidget(group);
        std::vector<QCheckBox*> result(locked.size());
        // Counts down from the last node, so the topmost node is added to the group first while
        // result stays indexed by node. An empty locked vector makes no boxes and leaves the group
        // empty.
        for (std::size_t node = locked.size(); node-- > 0;) {
            auto* box = new QCheckBox(captionOf(node), this);
            // Object names number nodes from one; node 0 with the name chkFitLock becomes
            // chkFitLock1.
            box->setObjectName(QStringLiteral("%1%2").arg(QString::fromUtf8(name)).arg(node + 1));
            box->setChecked(locked[node]);
            boxes->addWidget(box);
            result[node] = box;
        }
        return result;
    }

    QLineEdit* addTextBox(QFormLayout& layout, const char* caption, const char* name, const std::string& text)
    {
        auto* box = new QLineEdit(QString::fromStdString(text), this);
        box->setObjectName(QString::fromUtf8(name));
        layout.addRow(QString::fromUtf8(caption), box);
        return box;
    }

    MainForm& m_form;
    QComboBox* m_free;
    std::vector<QCheckBox*> m_locks;
    std::vector<QCheckBox*> m_elevationLocks;
    QCheckBox* m_bedrock = nullptr;
    QLineEdit* m_steps;
    QLineEdit* m_chains;
    QLineEdit* m_seed;
};

// The job of the dialog's OK, asking again while the form refuses a field; nothing on Cancel.
std::optional<MainForm::FitJob> askForJob(MainForm& form, QWidget* parent)
{
    // Each round builds a new dialog from the current fields, so after a refused OK the user sees
    // the entries just written back. The loop ends when the form no longer shows its dialog, and
    // it returns nothing if the dialog was not showing at the start.
    while (form.fitDialog.visible()) {
        FitDialog dialog(form, parent);
        if (dialog.exec() != QDialog::Accepted) {
            // Cancel is passed to the form before returning nothing.
            form.pressFitCancel();
            return std::nullopt;
        }
        dialog.writeFields();
        // An empty job means the form refused a field; the loop shows the dialog again for as long
        // as fitDialog stays visible.
        if (auto job = form.pressFitOk())
            return job;
    }
    return std::nullopt;
}

}  // namespace

bool runProfileFit(MainForm& form, QWidget* parent)
{
    auto job = askForJob(form, parent);
    if (!job)
        return false;
    std::optional<Result<ProfileFit>> result;
    const bool finished = runInBackground(
        parent,
        QStringLiteral("Fitting the profile: %1 chains of %2 steps...").arg(job->request.chains).arg(job->request.steps),
        [&](const MonteCarloControl& control) {
            // The request is copied inside the worker, so this run's threads and control are set
            // without changing job->request.
            ProfileFitRequest request = job->request;
            // The fit takes the thread count and the control given by runInBackground for this
            // run.
            request.threads = control.threads;
            request.control = shareControl(control);
            result = fitProfile(job->data, request);
        });
    // The form sees a result only when the run finished and the worker stored one.
    return finished && result && form.showProfileFit(std::move(*result));
}

}  // namespace kelvara
