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
            if (fields.free == value)
                m_free->setCurrentIndex(m_free->count() - 1);
        }
        what->addRow(QStringLiteral("Fit:"), m_free);
        layout->addLayout(what);

        auto* locks = new QVBoxLayout(new QGroupBox(QStringLiteral("Lock nodes (kept as drawn)"), this));
        layout->addWidget(qobject_cast<QWidget*>(locks->parent()));
        const auto nodeSlots = nodesInUse(form.workspace.model.sevenLayers);
        const double maxElevation = val(form.workspace.axes.maxElevation);
        for (std::size_t node = fields.locked.size(); node-- > 0;) {
            const double elevation = nodeLevel(nodeSlots[node]) / 100.0 * maxElevation;
            auto* box = new QCheckBox(
                QStringLiteral("Node %1 at %2 m").arg(node + 1).arg(QString::fromStdString(formatMask(elevation, "0"))),
                this);
            box->setObjectName(QStringLiteral("chkFitLock%1").arg(node + 1));
            box->setChecked(fields.locked[node]);
            locks->addWidget(box);
            m_locks.insert(m_locks.begin(), box);
        }

        auto* chains = new QFormLayout;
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
        fields.free = m_free->currentData().toString().toStdString();
        for (std::size_t node = 0; node < m_locks.size(); ++node)
            fields.locked[node] = m_locks[node]->isChecked();
        fields.steps = m_steps->text().toStdString();
        fields.chains = m_chains->text().toStdString();
        fields.seed = m_seed->text().toStdString();
    }

private:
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
    QLineEdit* m_steps;
    QLineEdit* m_chains;
    QLineEdit* m_seed;
};

// The job of the dialog's OK, asking again while the form refuses a field; nothing on Cancel.
std::optional<MainForm::FitJob> askForJob(MainForm& form, QWidget* parent)
{
    while (form.fitDialog.visible()) {
        FitDialog dialog(form, parent);
        if (dialog.exec() != QDialog::Accepted) {
            form.pressFitCancel();
            return std::nullopt;
        }
        dialog.writeFields();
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
            ProfileFitRequest request = job->request;
            request.threads = control.threads;
            request.control = shareControl(control);
            result = fitProfile(job->data, request);
        });
    return finished && result && form.showProfileFit(std::move(*result));
}

}  // namespace kelvara
