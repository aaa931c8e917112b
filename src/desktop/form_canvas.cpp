/*
 * Places the main form's plots, labels and controls as Qt widgets on one canvas and turns the
 * user's input into signals carrying each widget's name. Plots are made once, at construction,
 * from the loaded plot places. Control and label widgets are made by name on the first refresh
 * that meets them and are cached in maps. layOut rebuilds the twips-to-pixel mapping and the font
 * from the widget size, moves the plots, and calls refresh. refresh then sets each label's and
 * control's geometry and state from the form, which the canvas holds only as const.
 */
#include "desktop/form_canvas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "app/main_form.h"
#include "desktop/form_widgets.h"
#include "desktop/plot_widget.h"

namespace kelvara {
namespace {

// The labels with click handlers of their own; every other label lets presses through to what
// lies beneath it (so "Click here to start" over the elevation plot passes the click on).
bool answersClicks(const std::string& label)
{
    // Only these two labels get the canvas's event filter; labelWidget makes every other label
    // transparent to the mouse.
    return label == "lblJustAge" || label == "lblJustElev";
}

Geometry plotPlace(const PlotPlaces& places, const std::string& name)
{
    const std::pair<const char*, Geometry> byName[] = {
        {"pictElev", places.pictElev},       {"pictElevHoriBar", places.pictElevHoriBar},
        {"pictProf", places.pictProf},       {"pictProfVert", places.pictProfVert},
        {"pictDist", places.pictDist},       {"pictVertBar", places.pictVertBar},
        {"pictRethati", places.pictRethati},
    };
    for (const auto& [placeName, geometry] : byName)
        if (name == placeName)
            return geometry;
    // A name missing from the table gets a default Geometry, and createPlots skips any plot whose
    // place has a width that is not positive.
    return {};
}

Geometry labelPlace(const Label& label)
{
    // The label's box goes through the same toPixels mapping as the plot places and control
    // geometries.
    return {label.left, label.top, label.width, label.height};
}

}  // namespace

FormCanvas::FormCanvas(const MainForm& form, QWidget* parent)
    : QWidget(parent), m_form(form), m_designHeight(canvasDesignHeight(form.windowHeight))
{
    setObjectName(QStringLiteral("canvas"));
    setAutoFillBackground(true);
    // The plots exist before the first refresh so it can repaint them; their geometry is set in
    // layOut, which runs from resizeEvent.
    createPlots();
    refresh();
}

void FormCanvas::createPlots()
{
    const PlotPlaces places = loadedPlotPlaces();
    for (const std::string& name : m_form.surfaceNames()) {
        const Surface* surface = m_form.surface(name);
        // A plot without a place here belongs to another window (the comparison window).
        if (!surface || plotPlace(places, name).width <= 0)
            continue;
        auto* plot = new PlotWidget(*surface, this);
        plot->setObjectName(QString::fromStdString(name));
        const QString plotName = plot->objectName();
        // Each lambda captures the plot's name, so one set of canvas signals serves every plot.
        connect(plot, &PlotWidget::pressed, this, [this, plotName](double x, double y, int button) {
            emit plotPressed(plotName, x, y, button);
        });
        connect(plot, &PlotWidget::dragged, this,
                [this, plotName](double x, double y) { emit plotDragged(plotName, x, y); });
        connect(plot, &PlotWidget::released, this, [this, plotName] { emit plotReleased(plotName); });
        connect(plot, &PlotWidget::hovered, this,
                [this, plotName](double x, double y) { emit plotHovered(plotName, x, y); });
        connect(plot, &PlotWidget::left, this, [this, plotName] { emit plotLeft(plotName); });
        // The model plots follow the pointer without a button too, to show which node a click moves.
        plot->setMouseTracking(name == "pictElev" || name == "pictProf");
        m_plots[name] = plot;
    }
    // The main plots lie over the narrow scale bars where their edges meet.
    for (const char* name : {"pictElev", "pictProf", "pictDist"})
        if (auto found = m_plots.find(name); found != m_plots.end())
            found->second->raise();
}

QWidget& FormCanvas::controlWidget(const std::string& name)
{
    // The reference into the map both looks up and reserves the slot: a null entry means no widget
    // yet, and assigning to widget fills the map.
    QWidget*& widget = m_controls[name];
    if (widget)
        return *widget;
    // at() throws std::out_of_range for a name the form lacks; refresh passes only names taken
    // from m_form.controls.
    const Control& control = m_form.controls.at(name);
    const QString objectName = QString::fromStdString(name);
    widget = createControlWidget(objectName, control, this);
    // Each kind forwards its user signal with the control's name; clicked and textEdited fire on
    // the user's actions, not on setChecked or setText.
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [this, objectName] { emit buttonClicked(objectName); });
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(widget)) {
        connect(checkBox, &QCheckBox::clicked, this,
                [this, objectName](bool checked) { emit checkBoxClicked(objectName, checked); });
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(widget)) {
        connect(lineEdit, &QLineEdit::textEdited, this,
                [this, objectName](const QString& text) { emit textEdited(objectName, text); });
    } else {
        // A frame lies under the controls and labels it holds.
        widget->lower();
    }
    return *widget;
}

FormLabel& FormCanvas::labelWidget(const std::string& name)
{
    FormLabel*& widget = m_labels[name];
    if (widget)
        return *widget;
    widget = new FormLabel(QString::fromStdString(name), this);
    if (answersClicks(name))
        widget->installEventFilter(this);
    else
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return *widget;
}

void FormCanvas::refresh()
{
    // Controls come before labels, so labels made on the first refresh stack above the control
    // widgets.
    for (const auto& [name, control] : m_form.controls) {
        QWidget& widget = controlWidget(name);
        widget.setGeometry(m_mapping.toPixels(control.geometry));
        showControl(widget, control);
    }
    for (const auto& [name, label] : m_form.labels) {
        FormLabel& widget = labelWidget(name);
        widget.setGeometry(m_mapping.toPixels(labelPlace(label)));
        widget.showLabel(label, font());
    }
    // update() only schedules a repaint, so each plot redraws from its surface on the next paint.
    for (const auto& [name, plot] : m_plots)
        plot->update();
}

void FormCanvas::setPlotCursor(const QString& name, Qt::CursorShape shape)
{
    if (const auto found = m_plots.find(name.toStdString()); found != m_plots.end())
        found->second->setCursor(shape);
}

void FormCanvas::setDesignHeight(double twips)
{
    m_designHeight = twips;
    layOut();
}

QSize FormCanvas::designSize(double scale) const
{
    // kWindowWidth and m_designHeight are in twips; at 0.05 pixels per twip, a height of 8000
    // twips gives 400 pixels.
    return QSize(static_cast<int>(std::lround(kWindowWidth * scale)),
                 static_cast<int>(std::lround(m_designHeight * scale)));
}

void FormCanvas::resizeEvent(QResizeEvent*)
{
    layOut();
}

void FormCanvas::layOut()
{
    // The mapping fits the design area of kWindowWidth by m_designHeight twips into the current
    // widget size, and the font pixel size follows it so text scales with the plots.
    m_mapping = TwipsMapping(size(), kWindowWidth, m_designHeight);
    QFont scaled = font();
    scaled.setPixelSize(m_mapping.fontPixelSize());
    setFont(scaled);
    const PlotPlaces places = loadedPlotPlaces();
    // Plots are placed here rather than in refresh, so their geometry changes only when the size
    // or the design height does.
    for (const auto& [name, plot] : m_plots)
        plot->setGeometry(m_mapping.toPixels(plotPlace(places, name)));
    // refresh then places labels and controls with the new mapping and refits the captions to the
    // new font.
    refresh();
}

void FormCanvas::mousePressEvent(QMouseEvent* event)
{
    const int button = programButton(event->button());
    // A button that programButton maps to 0 is not reported.
    if (button == 0)
        return;
    // The position goes out in twips, so receivers work in design units whatever the window size.
    const QPointF twips = m_mapping.toTwips(event->position());
    emit backgroundPressed(twips.x(), twips.y(), button);
}

bool FormCanvas::eventFilter(QObject* watched, QEvent* event)
{
    // Only labels that answer clicks have this filter installed, so a press seen here is on one of
    // them; returning the base result lets the event go on to the label.
    if (event->type() == QEvent::MouseButtonPress)
        emit labelClicked(watched->objectName());
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelvara
