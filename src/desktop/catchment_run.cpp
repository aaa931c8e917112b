/*
 * Drives the catchment-loading command on the desktop. A modal dialog edits the form's catchment
 * fields, and the form checks them and either returns load inputs or keeps its dialog open. The
 * load then runs on a worker thread through runInBackground. The dialog reads the fields when it
 * is built and writes them back only on OK, so Cancel leaves them untouched. Browse buttons ask
 * the form's host for a file, and the loaded result reaches the form only when the run was not
 * cancelled.
 */
#include "desktop/catchment_run.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <optional>
#include <utility>

#include "app/main_form.h"
#include "desktop/background_run.h"

namespace kelvara {
namespace {

// Each filter alternates caption and pattern, separated by bars, with All Files as the first pair.
constexpr const char* kRasterFilter
    = "All Files (*.*)|*.*|GeoTIFF (*.tif, *.tiff)|*.tif; *.tiff|ASCII Grids (*.asc)|*.asc";
constexpr const char* kOutlineFilter
    = "All Files (*.*)|*.*|Outlines (*.shp, *.geojson, *.json, *.gpkg)|*.shp; *.geojson; *.json; *.gpkg";
constexpr const char* kCsvFilter = "All Files (*.*)|*.*|Comma Delimited Files (*.csv)|*.csv";

// The first string of each pair is the value stored in fields.area, the second the caption shown;
// a stored value matching none leaves the combo on its first item.
constexpr std::array<std::pair<const char*, const char*>, 4> kAreaChoices{
    {{"whole", "The whole raster"},
     {"outline", "The cells inside an outline"},
     {"outlet", "The watershed of an outlet (X,Y in the DEM's coordinates)"},
     {"outlet-lonlat", "The watershed of an outlet (longitude,latitude)"}}};

// The dialog over the form's CatchmentDialogFields: filled from them, written back on OK.
class CatchmentDialog : public QDialog {
public:
    CatchmentDialog(MainForm& form, QWidget* parent) : QDialog(parent), m_form(form)
    {
        setObjectName(QStringLiteral("dlgCatchment"));
        setWindowTitle(QStringLiteral("Load Catchment"));
        CatchmentDialogFields& fields = form.catchmentDialog.fields;
        auto* layout = new QVBoxLayout(this);
        auto* rows = new QFormLayout;
        addPath(*rows, "Elevation model (DEM):", "txtCatchmentDem", &fields.dem, kRasterFilter);
        m_area = new QComboBox(this);
        m_area->setObjectName(QStringLiteral("cboCatchmentArea"));
        for (const auto& [value, caption] : kAreaChoices) {
            m_area->addItem(QString::fromUtf8(caption), QString::fromUtf8(value));
            if (fields.area == value)
                m_area->setCurrentIndex(m_area->count() - 1);
        }
        rows->addRow(QStringLiteral("Catchment:"), m_area);
        addPath(*rows, "Outline:", "txtCatchmentOutline", &fields.outline, kOutlineFilter);
        m_outlet = new QLineEdit(QString::fromStdString(fields.outlet), this);
        m_outlet->setObjectName(QStringLiteral("txtCatchmentOutlet"));
        rows->addRow(QStringLiteral("Outlet:"), m_outlet);
        addPath(*rows, "Erosion rates (optional):", "txtCatchmentErosion", &fields.erosion, kRasterFilter);
        addPath(*rows, "Mineral fertility (optional):", "txtCatchmentFertility", &fields.fertility, kRasterFilter);
        addPath(*rows, "Bedrock ages (optional):", "txtCatchmentBedrock", &fields.bedrock, kCsvFilter);
        layout->addLayout(rows);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdCatchmentOk"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCatchmentCancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
        // Sized to about 90 average characters of the dialog's font, so long paths fit in the
        // boxes.
        setMinimumWidth(fontMetrics().averageCharWidth() * 90);
    }

    void writeFields() const
    {
        CatchmentDialogFields& fields = m_form.catchmentDialog.fields;
        // Each path box writes through the field pointer that addPath stored, straight into the
        // form's fields.
        for (const auto& [box, field] : m_paths)
            *field = box->text().toStdString();
        // The stored value of the chosen kAreaChoices pair is written, not its caption.
        fields.area = m_area->currentData().toString().toStdString();
        fields.outlet = m_outlet->text().toStdString();
    }

private:
    // A path box with its Browse button, which asks the form's host for a file.
    void addPath(QFormLayout& rows, const char* caption, const char* name, std::string* field, const char* filter)
    {
        auto* row = new QHBoxLayout;
        auto* box = new QLineEdit(QString::fromStdString(*field), this);
        box->setObjectName(QString::fromUtf8(name));
        auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
        row->addWidget(box, 1);
        row->addWidget(browse);
        rows.addRow(QString::fromUtf8(caption), row);
        m_paths.emplace_back(box, field);
        // box and filter are captured by value; the box is a child of this dialog, so it lives as
        // long as the connection does.
        connect(browse, &QPushButton::clicked, this, [this, box, filter] {
            const std::string path = m_form.host.openFile({filter, 2, box->text().toStdString()});
            // An empty path means nothing was chosen, and the box keeps its text.
            if (!path.empty())
                box->setText(QString::fromStdString(path));
        });
    }

    MainForm& m_form;
    std::vector<std::pair<QLineEdit*, std::string*>> m_paths;
    QComboBox* m_area;
    QLineEdit* m_outlet;
};

std::optional<CatchmentInputs> askForInputs(MainForm& form, QWidget* parent)
{
    // Loops while the form keeps its dialog open. When pressCatchmentOk refuses the fields it
    // returns nothing, and the dialog is rebuilt from the fields just written, so the user's
    // entries reappear.
    while (form.catchmentDialog.visible()) {
        CatchmentDialog dialog(form, parent);
        // Any close other than OK is reported to the form as Cancel.
        if (dialog.exec() != QDialog::Accepted) {
            form.pressCatchmentCancel();
            return std::nullopt;
        }
        dialog.writeFields();
        if (auto inputs = form.pressCatchmentOk())
            return inputs;
    }
    // Reached when the form closed its dialog without giving inputs.
    return std::nullopt;
}

}  // namespace

bool runCatchmentLoad(MainForm& form, QWidget* parent)
{
    const auto inputs = askForInputs(form, parent);
    if (!inputs)
        return false;
    // Written by the worker thread and read only after runInBackground returns, by which time that
    // thread has been joined.
    std::optional<Result<LoadedCatchment>> result;
    const bool finished = runInBackground(parent, QStringLiteral("Loading the catchment..."),
                                          [&](const MonteCarloControl& control) {
                                              result = loadCatchmentInputs(*inputs, shareControl(control));
                                          });
    // A cancelled run discards whatever the worker produced; otherwise the form's showCatchment
    // decides the outcome.
    return finished && result && form.showCatchment(std::move(*result));
}

}  // namespace kelvara
