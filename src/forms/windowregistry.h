#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMdiSubWindow;

namespace tpx {

class CoverWindow;
class FormWindow;

// The windows of one run, by their global names. Each name gets one instance,
// made by its factory on first use and kept until the registry goes; the cover
// window "frmTemp" is always known.
//
// The registry also follows which window of the program is active, as the
// windows' Activate and Deactivate handlers need it: only a change between two
// windows of the program counts. Focus that goes to another program, or to a
// message box or dialog that is no window of ours, changes nothing; when the
// user comes back to the window that was active, nothing runs either. Inside a
// frame window the active child counts (QMdiArea::subWindowActivated): a
// frame that becomes active stands for its current child, when it has one.
//
// Create one registry after the QApplication and destroy it before; it is the
// registry of the run while it lives (windows()).
class WindowRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowRegistry)

  public:
    using Factory = std::function<std::unique_ptr<FormWindow>()>;

    WindowRegistry();
    ~WindowRegistry() override;

    // The registry that lives now, or nullptr.
    static WindowRegistry *current();

    // A later registration of the same name replaces the factory (not an
    // instance that exists already).
    void registerWindow(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;

    // The instance of a window, created on first use; nullptr for a name that
    // nobody registered (a window that does not exist yet).
    FormWindow *window(const QString &name);
    template <class T> T *window(const QString &name) { return dynamic_cast<T *>(window(name)); }

    CoverWindow &cover();

    // The window of the program that was active last (nullptr when unloaded).
    FormWindow *activeWindow() const;
    // The main window shown last, while it is loaded.
    FormWindow *mainWindow() const;
    // Instances whose window is loaded now, the cover included.
    std::vector<FormWindow *> loadedWindows() const;
    // The instance of `name` while its window is loaded, else nullptr (an
    // instance is not made for asking).
    FormWindow *loadedWindow(const QString &name) const;

  private:
    friend class FormWindow;

    void windowShown(FormWindow &window);
    void windowUnloaded(FormWindow &window);
    void focusWindowChanged(QWindow *focus);
    void subWindowActivated(QMdiSubWindow *sub);
    FormWindow *formOf(QWindow *handle) const;
    FormWindow *formOf(const QWidget *form) const;
    // The window that is active when `window` is: a frame's current child.
    FormWindow &activeWithin(FormWindow &window) const;
    void becomeActive(FormWindow &window);

    std::map<QString, Factory> factories_;
    std::map<QString, std::unique_ptr<FormWindow>> instances_;
    QPointer<FormWindow> active_;
    // The form that was active: a window unloaded and loaded again is a new one.
    QPointer<QWidget> activeForm_;
    QPointer<FormWindow> main_;
    // Windows activated by a show whose report from the window system is
    // still to come, oldest first.
    std::vector<QPointer<QWindow>> expected_;
    // The focus is in a pop-up (a menu, a drop-down list) of ours.
    bool focusInPopup_ = false;
};

// The registry of the run.
WindowRegistry &windows();

} // namespace tpx
