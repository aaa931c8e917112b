/*
 * Turns the form's control and label descriptions into Qt widget state. createControlWidget makes
 * the widget for a control kind, and showControl copies the control's caption, text, check mark,
 * enabled and visible states into it. FormLabel shrinks its font, or shortens its caption, so the
 * caption fits its box. Texts are set only when they differ, so repeated refreshes leave unchanged
 * widgets as they are.
 */
#include "desktop/form_widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "desktop/qt_host.h"
#include "plots/surface.h"

namespace kelvara {
namespace {

// align is a fraction across the box: 0.5 centres, 0.8 aligns right and 0.1 aligns left.
Qt::Alignment horizontalAlignment(double align)
{
    if (align >= 0.75)
        return Qt::AlignRight;
    if (align >= 0.25)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Below this share of the canvas font a caption is shortened rather than shrunk further.
constexpr double kSmallestFontShare = 0.75;
constexpr int kSmallestFontPixels = 7;

// Whether the caption, wrapped at word boundaries, fits the box; a word wider than the box
// does not fit.
bool fitsBox(const QFontMetrics& metrics, const QString& caption, QSize box)
{
    // Measuring in a rectangle of the box's width and a very tall height gives the wrapped height
    // without clipping; a word wider than the box makes the measured width exceed it.
    const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, caption);
    // One pixel of slack is allowed in height.
    return needed.width() <= box.width() && needed.height() <= box.height() + 1;
}

template <typename Widget>
void setIfChanged(Widget& widget, const QString& text)
{
    // Skipping equal text avoids needless repaints and, for a line edit, keeps the user's cursor
    // where it is.
    if (widget.text() != text)
        widget.setText(text);
}

}  // namespace

QWidget* createControlWidget(const QString& name, const Control& control, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::Button:
        widget = new QPushButton(parent);
        break;
    case ControlKind::CheckBox:
        widget = new QCheckBox(parent);
        break;
    case ControlKind::TextBox:
        widget = new QLineEdit(parent);
        break;
    case ControlKind::Frame:
        widget = new QGroupBox(parent);
        break;
    }
    widget->setObjectName(name);
    return widget;
}

void showControl(QWidget& widget, const Control& control)
{
    // The blocker suppresses the widget's signals, such as toggled from setChecked, until the
    // function returns.
    const QSignalBlocker blocker(widget);
    const QString caption = displayText(control.caption);
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        setIfChanged(*button, caption);
    } else if (auto* checkBox = qobject_cast<QCheckBox*>(&widget)) {
        setIfChanged(*checkBox, caption);
        checkBox->setChecked(control.checked);
    } else if (auto* lineEdit = qobject_cast<QLineEdit*>(&widget)) {
        setIfChanged(*lineEdit, QString::fromStdString(control.text));
    } else if (auto* frame = qobject_cast<QGroupBox*>(&widget)) {
        if (frame->title() != caption)
            frame->setTitle(caption);
    }
    widget.setEnabled(control.enabled);
    widget.setVisible(control.visible);
}

FormLabel::FormLabel(const QString& name, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

void FormLabel::showLabel(const Label& label, const QFont& canvasFont)
{
    const QString caption = displayText(label.caption);
    // The fit is redone only when the caption, the box size or the canvas pixel size changes; the
    // stored size and pixels record what the last fit used.
    if (caption != m_caption || size() != m_fittedSize || canvasFont.pixelSize() != m_fittedPixels) {
        m_caption = caption;
        m_fittedSize = size();
        m_fittedPixels = canvasFont.pixelSize();
        fitCaption(canvasFont);
    }
    const Qt::Alignment alignment = horizontalAlignment(label.align) | Qt::AlignTop;
    if (this->alignment() != alignment)
        setAlignment(alignment);
    setEnabled(label.enabled);
    setVisible(label.visible);
}

void FormLabel::fitCaption(const QFont& canvasFont)
{
    // The floor is the larger of 7 pixels and three quarters of the canvas font: a 20-pixel font
    // may shrink to 15, an 8-pixel font only to 7.
    const int smallest = std::max(kSmallestFontPixels, static_cast<int>(canvasFont.pixelSize() * kSmallestFontShare));
    QFont font = canvasFont;
    // Tries each size from the canvas size downward; if none fits, the font ends at the floor
    // size.
    for (int pixels = canvasFont.pixelSize(); pixels >= smallest; --pixels) {
        font.setPixelSize(pixels);
        if (fitsBox(QFontMetrics(font), m_caption, size()))
            break;
    }
    setFont(font);
    const QFontMetrics metrics(font);
    // A box under two lines tall holds one line. Only then, and only for a caption without line
    // breaks that still does not fit, is the text shortened in the middle with the full caption as
    // its tool tip.
    const bool oneLine = height() < 2 * metrics.height();
    if (oneLine && !m_caption.contains(QLatin1Char('\n')) && !fitsBox(metrics, m_caption, size())) {
        setText(metrics.elidedText(m_caption, Qt::ElideMiddle, width()));
        setToolTip(m_caption);
    } else {
        setText(m_caption);
        // Clearing the tool tip removes any left over from an earlier shortened caption.
        setToolTip({});
    }
}

}  // namespace kelvara
