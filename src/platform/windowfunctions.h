#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace tpx {

// Keeps the window of `widget` above all other windows (onTop) or puts it back
// into the normal order, without moving or resizing it; a shown window stays
// shown.
void VordergrundSetzen(QWidget *widget, bool onTop);

// Gives the top-level `window` a frame with its title and the close box only:
// no minimise and no maximise. The window flags ask every window manager for
// that, but some (openbox) give a plain window and a dialog both buttons
// whatever the flags ask; a window of the X type of a toolbar torn off the
// program keeps its title and close box there and loses the two. A window
// manager reads the type when the window is first shown: call this before.
void closeBoxOnly(QWidget &window);

// Asks the desktop to open a web address or a document or folder for the
// window (see documentUrl for what is accepted). No shell and no command line
// are involved. False when the target was refused or the desktop failed;
// callers may ignore it, as nothing is shown to the user.
bool DokumentOeffnen(QWidget *widget, const QString &target);

// Whether the window system can fill plain windows with a colour of its own
// (X11: the window's background pixel), so that the program never paints them.
bool windowSystemFills();

// Lets the window system fill the shown top-level window of `widget` with
// `colour` wherever it is uncovered. False where it can't (see
// windowSystemFills); the program then paints the window itself.
bool fillByWindowSystem(QWidget *widget, const QColor &colour);

// Lets the user choose a folder of the file system. "" when cancelled.
QString browseForFolder(QWidget *parent, const QString &title,
                        const QString &startFolder = QString());

} // namespace tpx
