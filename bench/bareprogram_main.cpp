// The yardstick for the start-up benchmark: a plain Qt program that shows one
// 800 x 600 window with a background picture and 100 labels and ends after
// its first paint; with --stay it stays open, for a watcher that reads its
// memory once the window is painted and then ends it.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatcher final : public QObject {
  public:
    FirstPaintWatcher(QWidget *window, bool stay) : window_(window), stay_(stay) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted_ && !stay_ && watched == window_ && event->type() == QEvent::Paint) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

  private:
    QWidget *window_;
    bool stay_;
    bool painted_ = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QWidget window;
    window.setFixedSize(800, 600);
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QPixmap(QStringLiteral(":/bare/titelseite.png")));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    for (int i = 0; i < 100; ++i) {
        auto *label = new QLabel(QStringLiteral("Zeile %1").arg(i + 1), &window);
        label->setGeometry(10 + 160 * (i % 5), 10 + 29 * (i / 5), 150, 25);
    }

    FirstPaintWatcher watcher(&window, QApplication::arguments().contains(QStringLiteral("--stay")));
    window.installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}
