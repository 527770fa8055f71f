#include "forms/picturestore.h"

#include <QImageReader>

// Outside the namespace, where the resource's own function is.
static void registerArtResource()
{
    Q_INIT_RESOURCE(art);
}

namespace tpx {

void initArtwork()
{
    registerArtResource();
}

namespace {
PictureStore *currentStore = nullptr;
}

PictureStore::PictureStore(QStringList resources) : resources_(std::move(resources))
{
    Q_ASSERT(!currentStore);
    currentStore = this;
    initArtwork();
    thread_ = std::thread([this] { decode(); });
}

PictureStore::~PictureStore()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The pictures are compiled in; they are read from the program's own
    // memory, so the wait is as short as one decoding.
    thread_.join();
    currentStore = nullptr;
}

PictureStore *PictureStore::current()
{
    return currentStore;
}

void PictureStore::decode()
{
    for (const QString &resource : resources_) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                return;
        }
        QImage image = QImageReader(resource).read();
        // The form a pixmap keeps on the screen, so that taking it over on the
        // window thread costs no conversion there.
        if (image.hasAlphaChannel())
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        const std::lock_guard lock(mutex_);
        images_.emplace(resource, std::move(image));
        ++done_;
        decoded_.notify_all();
    }
}

QImage PictureStore::take(const QString &resource)
{
    const qsizetype index = resources_.indexOf(resource);
    if (index < 0)
        return {};
    std::unique_lock lock(mutex_);
    decoded_.wait(lock, [&] { return done_ > index; });
    const auto it = images_.find(resource);
    if (it == images_.end())
        return {};
    QImage image = std::move(it->second);
    images_.erase(it);
    return image;
}

QPixmap picture(const QString &resource)
{
    if (PictureStore *store = PictureStore::current()) {
        if (QImage image = store->take(resource); !image.isNull())
            return QPixmap::fromImage(std::move(image));
    }
    return QPixmap(resource);
}

} // namespace tpx
