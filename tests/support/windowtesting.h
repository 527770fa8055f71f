#pragma once

// Helpers for the tests of the window model: a fresh registry per test, a
// recorder for the click sounds and small main windows that switch on a click.

#include "forms/coverwindow.h"
#include "forms/formwindow.h"
#include "forms/picturebuttonwidget.h"
#include "forms/windowregistry.h"
#include "forms/windowswitch.h"
#include "platform/klangspielen.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tpx::testing {

// Deletes what deleteLater() left and delivers queued window events.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Visible top-level windows other than the cover.
inline std::vector<QWidget *> visiblePages()
{
    std::vector<QWidget *> pages;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (w->isVisible() && w->objectName() != QLatin1String("frmTemp"))
            pages.push_back(w);
    }
    return pages;
}

// Top-level windows that still exist, shown or not, other than the cover.
inline int livingForms()
{
    int count = 0;
    const auto all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (w->objectName() != QLatin1String("frmTemp") && !w->objectName().isEmpty())
            ++count;
    }
    return count;
}

// Counts the paint events a widget and the widgets in it get from now on: a
// window loaded with load() and shown afterwards has its first paint
// counted, also where its controls cover all of it.
class PaintCount final : public QObject {
  public:
    explicit PaintCount(QWidget *widget)
    {
        widget->installEventFilter(this);
        const auto children = widget->findChildren<QWidget *>();
        for (QWidget *child : children)
            child->installEventFilter(this);
    }
    int count() const { return count_; }

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

  private:
    int count_ = 0;
};

// A main window of 800 x 600 with one picture button that switches to the
// window named `next`; it counts its loads and activations in instance
// variables, which outlive the unloads.
class StubMainWindow final : public FormWindow {
  public:
    explicit StubMainWindow(QString name, QString next = {})
        : FormWindow(std::move(name)), next_(std::move(next))
    {
    }
    bool isMainWindow() const override { return true; }

    int loads = 0;
    int activations = 0;
    int deactivations = 0;
    int kept = 0;
    QPointer<PictureButtonWidget> button;
    std::function<void()> onLoad;

  protected:
    QWidget *createForm() override
    {
        auto *form = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        form->setObjectName(name());
        form->resize(800, 600);
        button = new PictureButtonWidget(form);
        button->setGeometry(10, 10, 60, 60);
        connect(button, &PictureButtonWidget::clicked, this,
                [this] { Fensterwechsel(*this, next_); });
        return form;
    }
    void formLoad() override
    {
        ++loads;
        if (onLoad)
            onLoad();
    }
    void formActivate() override { ++activations; }
    void formDeactivate() override { ++deactivations; }

  private:
    QString next_;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        registry = std::make_unique<WindowRegistry>();
        sound = std::make_unique<ScopedSoundPlayer>(player);
    }
    void TearDown() override
    {
        settle();
        registry.reset();
        settle();
        sound.reset();
    }

    StubMainWindow *stub(const QString &name, const QString &next = {})
    {
        registry->registerWindow(
            name, [name, next] { return std::make_unique<StubMainWindow>(name, next); });
        return static_cast<StubMainWindow *>(registry->window(name));
    }

    std::unique_ptr<WindowRegistry> registry;
    // The click sounds played, in order.
    QStringList sounds() const { return player.files(); }

    RecordingSoundPlayer player;
    std::unique_ptr<ScopedSoundPlayer> sound;
};

} // namespace tpx::testing
