#include "forms/windowregistry.h"

#include "forms/coverwindow.h"
#include "forms/formwindow.h"
#include "forms/picturestore.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace tpx {

namespace {
WindowRegistry *currentRegistry = nullptr;
} // namespace

WindowRegistry::WindowRegistry()
{
    Q_ASSERT(!currentRegistry);
    currentRegistry = this;
    initArtwork();
    registerWindow(QStringLiteral("frmTemp"), [] { return std::make_unique<CoverWindow>(); });
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &WindowRegistry::focusWindowChanged);
}

WindowRegistry::~WindowRegistry()
{
    disconnect(qGuiApp, nullptr, this, nullptr);
    // Instances go while the registry is still current, so that their unload
    // paths find it; they delete their loaded windows themselves.
    instances_.clear();
    currentRegistry = nullptr;
}

WindowRegistry *WindowRegistry::current()
{
    return currentRegistry;
}

void WindowRegistry::registerWindow(const QString &name, Factory factory)
{
    factories_[name] = std::move(factory);
}

bool WindowRegistry::isRegistered(const QString &name) const
{
    return factories_.count(name) != 0;
}

FormWindow *WindowRegistry::window(const QString &name)
{
    if (auto it = instances_.find(name); it != instances_.end())
        return it->second.get();
    auto factory = factories_.find(name);
    if (factory == factories_.end())
        return nullptr;
    std::unique_ptr<FormWindow> instance = factory->second();
    Q_ASSERT(instance && instance->name() == name);
    FormWindow *raw = instance.get();
    instances_.emplace(name, std::move(instance));
    return raw;
}

CoverWindow &WindowRegistry::cover()
{
    return *window<CoverWindow>(QStringLiteral("frmTemp"));
}

FormWindow *WindowRegistry::activeWindow() const
{
    return active_ && active_->isLoaded() ? active_.data() : nullptr;
}

FormWindow *WindowRegistry::mainWindow() const
{
    return main_ && main_->isLoaded() ? main_.data() : nullptr;
}

FormWindow *WindowRegistry::loadedWindow(const QString &name) const
{
    const auto it = instances_.find(name);
    return it != instances_.end() && it->second->isLoaded() ? it->second.get() : nullptr;
}

std::vector<FormWindow *> WindowRegistry::loadedWindows() const
{
    std::vector<FormWindow *> loaded;
    for (const auto &[name, instance] : instances_) {
        if (instance->isLoaded())
            loaded.push_back(instance.get());
    }
    return loaded;
}

void WindowRegistry::windowShown(FormWindow &window)
{
    if (window.isMainWindow())
        main_ = &window;
    if (QMdiArea *area = window.mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, &WindowRegistry::subWindowActivated,
                Qt::UniqueConnection);
    // The window system reports the activation later, or not at all when
    // another program holds the focus; the Activate handler runs now, and the
    // report is awaited so that it is not taken for a new change.
    QWindow *handle = window.form()->windowHandle();
    if (handle && QGuiApplication::focusWindow() != handle)
        expected_.emplace_back(handle);
    becomeActive(window);
}

void WindowRegistry::windowUnloaded(FormWindow &window)
{
    if (active_ == &window) {
        active_ = nullptr;
        activeForm_ = nullptr;
    }
}

FormWindow *WindowRegistry::formOf(QWindow *handle) const
{
    if (!handle)
        return nullptr;
    for (const auto &[name, instance] : instances_) {
        QWidget *form = instance->form();
        if (form && form->windowHandle() == handle)
            return instance.get();
    }
    return nullptr;
}

FormWindow *WindowRegistry::formOf(const QWidget *form) const
{
    if (!form)
        return nullptr;
    for (const auto &[name, instance] : instances_) {
        if (instance->form() == form)
            return instance.get();
    }
    return nullptr;
}

FormWindow &WindowRegistry::activeWithin(FormWindow &window) const
{
    QMdiArea *area = window.mdiArea();
    if (!area)
        return window;
    // While another top-level window is active the area has no active child,
    // but it remembers its current one.
    QMdiSubWindow *sub = area->currentSubWindow();
    if (!sub) {
        const auto subs = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = subs.rbegin(); it != subs.rend() && !sub; ++it) {
            if ((*it)->isVisible())
                sub = *it;
        }
    }
    FormWindow *child = sub ? formOf(sub->widget()) : nullptr;
    return child && child->isLoaded() ? *child : window;
}

void WindowRegistry::subWindowActivated(QMdiSubWindow *sub)
{
    // A frame that loses the focus reports no active child; the focus change
    // itself tells which window of ours, if any, became active.
    if (FormWindow *child = sub ? formOf(sub->widget()) : nullptr)
        becomeActive(*child);
}

void WindowRegistry::focusWindowChanged(QWindow *focus)
{
    const bool fromPopup = std::exchange(focusInPopup_, focus && focus->type() == Qt::Popup);
    // The window system reports in the order of the requests: a report that
    // was awaited settles it and every earlier one. It may come after later
    // shows made other windows active, and then it is old news.
    auto awaited =
        std::find_if(expected_.begin(), expected_.end(),
                     [focus](const QPointer<QWindow> &w) { return focus && w == focus; });
    if (awaited != expected_.end()) {
        expected_.erase(expected_.begin(), awaited + 1);
        return;
    }
    // A closing menu hands the focus back to the window that opened it, and
    // the report comes after the shows its item made: a window that one of
    // them made active stays so, its own report still awaited.
    if (fromPopup && !expected_.empty())
        return;
    expected_.clear();

    FormWindow *window = formOf(focus);
    if (!window)
        return;
    CoverWindow &coverWindow = cover();
    if (window == &coverWindow && !coverWindow.isEnabled()) {
        // A disabled window can't be activated: a click on the grey cover
        // brings the current window back to the front, out of the task bar
        // when it was minimised (the window system maps no minimised window
        // for an activation, and the keys would go to the cover).
        if (FormWindow *current = mainWindow(); current && current->form()->isVisible()) {
            QWidget *form = current->form();
            if (form->isMinimized())
                form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            form->raise();
            form->activateWindow();
        }
        return;
    }
    becomeActive(*window);
}

void WindowRegistry::becomeActive(FormWindow &shown)
{
    FormWindow &window = activeWithin(shown);
    QWidget *form = window.form();
    if (!form || (activeForm_ && form == activeForm_.data()))
        return;
    QPointer<FormWindow> previous = activeWindow();
    active_ = &window;
    activeForm_ = form;
    if (previous && previous != &window)
        previous->formDeactivate();
    if (window.isLoaded() && active_ == &window)
        window.formActivate();
}

WindowRegistry &windows()
{
    Q_ASSERT(currentRegistry);
    return *currentRegistry;
}

} // namespace tpx
