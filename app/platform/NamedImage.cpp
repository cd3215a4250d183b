#include "platform/NamedImage.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"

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
    const std::string path = bundleResourcePath(file, "png");
    if (path.empty()) {
        return {};
    }
    // Decoded outside the lock; two threads that miss together both decode
    // and the first one's copy is kept.
    QImage image(QString::fromStdString(path));
    if (image.isNull()) {
        return image; // unreadable: tried again next time
    }
    MutexLock lock(cache.mutex);
    return cache.images.try_emplace(std::move(key), std::move(image)).first->second;
}

} // namespace quantelo
