#pragma once

#include <QLabel>
#include <QString>

#include "app/controls.h"

class QWidget;

namespace kelvara {

struct Label;

// A real Qt control for a form control: QPushButton, QCheckBox, QLineEdit or QGroupBox, named
// after the control's program name.
[[nodiscard]] QWidget* createControlWidget(const QString& name, const Control& control, QWidget* parent);

// Brings a control widget in line with the form's control: caption, text, check mark, enabled,
// visible. Signals stay blocked while the state is set, so only the user's actions are reported.
void showControl(QWidget& widget, const Control& control);

// A label of the form. Its caption keeps to the label's box: when the words do not fit in the
// canvas font, a smaller font is taken (down to a readable share of it); a one-line caption that
// still does not fit is shortened in the middle, with the whole caption as its tool tip.
class FormLabel : public QLabel {
public:
    explicit FormLabel(const QString& name, QWidget* parent);

    // Brings the label in line with the form's label: caption (carriage returns as line
    // breaks), alignment, enabled (greyed when not), visible. Fits the caption again only when
    // the caption, the box or the canvas font changed.
    void showLabel(const Label& label, const QFont& canvasFont);

private:
    void fitCaption(const QFont& canvasFont);

    QString m_caption;
    QSize m_fittedSize;
    int m_fittedPixels = 0;
};

}  // namespace kelvara
