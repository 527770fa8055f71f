#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QMdiArea;
#include <QWidget>
#include <functional>

namespace tpx {

// One window class of the program. The instance lives for the whole run and
// keeps its own variables; loading builds the window and its controls,
// unloading destroys them, and the next show builds them afresh. A subclass
// keeps pointers to its controls only while the window is loaded (set them in
// createForm(), drop them in formUnload()).
//
// Unloading never deletes the window at once: it may be asked for inside a
// handler of one of the window's own controls, so the widgets go with
// deleteLater() and the caller returns at once.
class FormWindow : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormWindow)

  public:
    explicit FormWindow(QString name);
    ~FormWindow() override;

    // The window's global name ("Lern1", "Hilfe", "frmTemp", ...).
    const QString &name() const { return name_; }
    bool isLoaded() const { return form_ != nullptr; }
    // The loaded top-level widget, or nullptr while unloaded.
    QWidget *form() const { return form_; }

    // Builds the window and runs formLoad() unless it is loaded already.
    void load();
    // Loads when needed, then shows the window in front, restored when it
    // was minimised, and makes it the active window of the program
    // (formActivate() runs when it was not).
    void show();
    // Runs formUnload(), then hides the window and hands it to deleteLater().
    // Its timers stop and its controls send no more signals.
    void unload();
    // Repaints the window at once.
    void refresh();
    // Runs `schritt` once the loaded window is on the screen and drawn (at
    // once when it is already), unless it was unloaded meanwhile: a box the
    // window's loading brings stands over the drawn window, not over the
    // empty cover before it.
    void nachDemZeichnen(std::function<void()> schritt);

    // A main window replaces another through the window switch; the cover
    // brings the current one back to the front when it is clicked.
    virtual bool isMainWindow() const { return false; }

    // A frame whose child windows open inside it (see MdiChildWindow): the
    // area that holds them while the frame is loaded, else nullptr.
    virtual QMdiArea *mdiArea() const { return nullptr; }

  signals:
    void loaded();
    void unloaded();

  protected:
    // Builds the top-level widget with its controls; it must have no parent.
    virtual QWidget *createForm() = 0;
    // Form_Load: runs after createForm(), before the window is visible.
    virtual void formLoad() {}
    // Form_Activate: the window became the active window of the program
    // (after its load, and whenever another window of ours was active before).
    virtual void formActivate() {}
    // Form_Deactivate: another window of the program became active.
    virtual void formDeactivate() {}
    // Form_Unload: the controls still exist; drop the pointers to them here.
    virtual void formUnload() {}
    // The user closed the window through the window system (its close box,
    // the system menu, Alt+F4): it unloads, unless a window has its own way
    // out that it takes instead. A window still loaded afterwards stays shown.
    virtual void formClose();
    // Makes the form visible; the cover fills the screen instead, a child
    // window goes into its frame.
    virtual void showForm(QWidget &form);
    // Every event of the loaded form passes here first; return true to eat it.
    virtual bool formEvent(QEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    friend class WindowRegistry;

    QString name_;
    QPointer<QWidget> form_;
    bool unloading_ = false;
};

} // namespace tpx
