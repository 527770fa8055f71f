#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tpx {

// Pictures decoded ahead, on a thread of their own, for the windows that
// follow the start window: while the start window is drawn and the data
// folder is checked, the large title page picture and the buttons are read
// beside it instead of after it. A window takes each picture once, through
// picture(); what was not decoded ahead is read when it is asked for, as
// without a store. One store at a time, made and ended on the window thread.
class PictureStore final {
  public:
    explicit PictureStore(QStringList resources);
    ~PictureStore();
    PictureStore(const PictureStore &) = delete;
    PictureStore &operator=(const PictureStore &) = delete;

    static PictureStore *current();

  private:
    friend QPixmap picture(const QString &resource);

    // The decoded image of a resource of the list, waiting for its turn;
    // a null image for any other resource or one taken before.
    QImage take(const QString &resource);
    void decode();

    const QStringList resources_;
    std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<QString, QImage> images_;
    int done_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// The picture of a resource: decoded ahead by the current store when it was
// on the store's list, or else read now.
QPixmap picture(const QString &resource);

// Makes the compiled-in pictures readable. They live in the UI library, a
// static one: without a reference the linker would leave them out.
void initArtwork();

} // namespace tpx
