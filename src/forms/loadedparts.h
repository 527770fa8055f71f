#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

namespace tpx {

// What a window has only while it is loaded: its controls, its timers and the
// model of its rules, kept together in one struct that loading builds and
// unloading drops. The instance's own variables stay in the window class; the
// struct holds nothing that must outlive an unload.
//
// Typical use in a window class:
//
//     struct Controls {
//         Controls(QWidget &form, MyWindow &window);  // builds every control
//         QLabel *lblGenau;
//         QTimer *timer1;
//         MyRules model;                              // starts again at each load
//     };
//     LoadedParts<Controls> ui_;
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
        parts_.emplace(std::forward<Args>(args)...);
        return *parts_;
    }
    void drop() { parts_.reset(); }

    explicit operator bool() const { return parts_.has_value(); }
    Parts *operator->() { return &*parts_; }
    const Parts *operator->() const { return &*parts_; }
    Parts &operator*() { return *parts_; }
    const Parts &operator*() const { return *parts_; }
    // For accessors that hand a control out: nullptr while unloaded.
    const Parts *get() const { return parts_ ? &*parts_ : nullptr; }

  private:
    std::optional<Parts> parts_;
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
