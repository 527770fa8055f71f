#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <utility>

namespace tpx {

// What a window has only while it is loaded: its controls, its timers and the
// model of its rules, kept together in one struct that loading builds and
// unloading drops. The instance's own variables stay in the window class; the
// struct holds nothing that must outlive an unload.
//
// Typical use in a window class:
//
//     struct Controls;                                // in the header
//     LoadedParts<Controls> ui_;
//
//     struct MyWindow::Controls {                     // in the .cpp
//         Controls(QWidget &form, MyWindow &window);  // builds every control
//         MyRules model;                              // starts again at each load
//         QLabel *lblGenau;
//         QTimer *timer1;                             // see formTimer()
//     };
//
//     build:  ui_.build(form, *this);   in createForm()/buildControls()
//     drop:   ui_.drop();               in formUnload()
//     use:    if (ui_) ui_->lblGenau->setText(...);
//
// The widgets and timers belong to the form (Qt parent), which unloading
// deletes; the struct only points at them, so dropping it leaves no pointer
// behind that could reach a deleted widget.
template <class Parts> class LoadedParts final {
  public:
    template <class... Args> Parts &build(Args &&...args)
    {
        parts_ = std::make_unique<Parts>(std::forward<Args>(args)...);
        return *parts_;
    }
    void drop() { parts_.reset(); }

    explicit operator bool() const { return parts_ != nullptr; }
    Parts *operator->() const { return parts_.get(); }
    Parts &operator*() const { return *parts_; }
    // For accessors that hand a control out: nullptr while unloaded.
    Parts *get() const { return parts_.get(); }

  private:
    // Held by pointer so that a header can name the struct and the window's
    // .cpp define it (the window's destructor must be defined there too).
    std::unique_ptr<Parts> parts_;
};

// A timer of a loaded window: a child of the form, so that unloading stops and
// deletes it with the controls. `handler` runs on every tick. Precise timers
// keep blink phases and pauses on the times the rules give.
template <class Receiver, class Handler>
QTimer *formTimer(QWidget &form, int intervalMs, Receiver *receiver, Handler handler,
                  Qt::TimerType type = Qt::CoarseTimer, bool singleShot = false)
{
    auto *timer = new QTimer(&form);
    timer->setInterval(intervalMs);
    timer->setTimerType(type);
    timer->setSingleShot(singleShot);
    QObject::connect(timer, &QTimer::timeout, receiver, handler);
    return timer;
}

} // namespace tpx
