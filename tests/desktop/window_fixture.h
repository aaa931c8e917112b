#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/main_form.h"
#include "app/workspace.h"
#include "desktop/main_window.h"
#include "desktop/plot_widget.h"
#include "platform/paths.h"
#include "platform/recording_host.h"

namespace kelvara {

// The main window over a started form, shown offscreen at the comfortable scale; the host
// records message boxes instead of showing them.
class WindowTest : public testing::Test {
protected:
    WindowTest() : form(workspace, host)
    {
        form.startUp(programFolder());
        window.emplace(form);
        window->setScale(comfortableScale(96));
        window->show();
        QApplication::processEvents();
    }

    template <typename Widget>
    Widget& find(const char* name) const
    {
        auto* widget = window->findChild<Widget*>(QString::fromUtf8(name));
        if (!widget)
            throw std::runtime_error(std::string("no widget ") + name);
        return *widget;
    }

    PlotWidget& plot(const char* name) const { return find<PlotWidget>(name); }

    // The pixel of a plot widget at a point in twips of its surface.
    QPoint pixelOf(const char* plotName, double xTwips, double yTwips) const
    {
        const PlotWidget& widget = plot(plotName);
        const Surface& surface = *form.surface(plotName);
        return QPoint(static_cast<int>(xTwips * widget.width() / surface.width()),
                      static_cast<int>(yTwips * widget.height() / surface.height()));
    }

    void clickPlot(const char* plotName, double xTwips, double yTwips, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&plot(plotName), button, Qt::NoModifier, pixelOf(plotName, xTwips, yTwips));
    }

    Workspace workspace;
    RecordingHost host;
    MainForm form;
    std::optional<MainWindow> window;
};

}  // namespace kelvara
