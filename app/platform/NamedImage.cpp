#include "platform/NamedImage.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"

#include <string>
#include <unordered_map>

namespace quantelo {

namespace {

// The decoded pictures, by full path. Pictures the bundle lacks are not kept,
// so a file that appears later is found.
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
    {
        // The path bundleResourcePath would answer for a file it finds; a
        // picture already decoded needs no look at the disk.
        const std::string known = (bundleResourceFolder() / (file + ".png")).string();
        MutexLock lock(cache.mutex);
        if (const auto found = cache.images.find(known); found != cache.images.end()) {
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
    return cache.images.try_emplace(path, std::move(image)).first->second;
}

} // namespace quantelo
