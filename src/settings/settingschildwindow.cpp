/*
 * Gives each settings child window its place inside the frame, a fixed-size form named after the
 * window, and a shared way of filling name lists. frame() looks the frame up in the window
 * registry under einst::Rahmen.
 */
#include "settings/settingschildwindow.h"

#include "forms/fonts.h"
#include "forms/windowregistry.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"

#include <QListWidget>
#include <QWidget>

namespace tpx {

namespace {
// 100 twips at 15 twips to the pixel.
constexpr int childOffset = 7;
} // namespace

// Both offsets are childOffset, the design's 100 twips.
SettingsChildWindow::SettingsChildWindow(QString name)
    : MdiChildWindow(std::move(name), einst::Rahmen, QPoint(childOffset, childOffset))
{
}

SettingsFrameWindow &SettingsChildWindow::frame()
{
    // The result is dereferenced without a check, so this is only for use while the frame is
    // loaded.
    return *windows().window<SettingsFrameWindow>(einst::Rahmen);
}

QWidget *SettingsChildWindow::newForm(const QString &caption, int width, int height) const
{
    auto *form = new QWidget;
    form->setObjectName(name());
    form->setWindowTitle(caption);
    form->setFixedSize(width, height);
    form->setFont(arial(8.25));
    return form;
}

void SettingsChildWindow::namenZeigen(QListWidget &liste, const QStringList &namen)
{
    // Rows as wide as the list, so that the view shortens what doesn't fit.
    liste.setUniformItemSizes(true);
    liste.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste.setTextElideMode(Qt::ElideMiddle);
    // Clearing first makes a second call replace the rows rather than add to them; each row keeps
    // its full name as the tip for when the middle is elided.
    liste.clear();
    for (const QString &name : namen) {
        auto *zeile = new QListWidgetItem(name, &liste);
        zeile->setToolTip(name);
    }
}

} // namespace tpx
