#include "platform/NamedImage.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"

#include <QPainter>
#include <QSvgRenderer>

#include <string>
#include <unordered_map>

namespace quantelo {

namespace {

// The decoded pictures, by bundle folder and name. Pictures the bundle lacks
// are not kept, so a file that appears later is found.
struct NamedImageCache {
    Mutex mutex;
    std::unordered_map<std::string, QImage> images GUARDED_BY(mutex);
};

// A drawing at its own size, on a transparent ground; null when unreadable.
QImage renderedDrawing(const QString& path) {
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

NamedImageCache& namedImageCache() {
    static NamedImageCache cache;
    return cache;
}

} // namespace

QImage namedImage(const QString& name) {
    const std::string file = "images/" + name.toStdString();
    NamedImageCache& cache = namedImageCache();
    // A picture already decoded needs no look at the disk, nor a path put
    // together (menus ask for dozens at a time).
    std::string key = bundleResourceFolder().string();
    key += '\n';
    key += file;
    {
        MutexLock lock(cache.mutex);
        if (const auto found = cache.images.find(key); found != cache.images.end()) {
            return found->second;
        }
    }
    // Decoded outside the lock; two threads that miss together both decode
    // and the first one's copy is kept.
    QImage image;
    if (const std::string path = bundleResourcePath(file, "png"); !path.empty()) {
        image = QImage(QString::fromStdString(path));
    } else if (const std::string drawing = bundleResourcePath(file, "svg"); !drawing.empty()) {
        image = renderedDrawing(QString::fromStdString(drawing));
    } else {
        return {};
    }
    if (image.isNull()) {
        return image; // unreadable: tried again next time
    }
    MutexLock lock(cache.mutex);
    return cache.images.try_emplace(std::move(key), std::move(image)).first->second;
}

} // namespace quantelo
