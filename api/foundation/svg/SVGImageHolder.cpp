/*
 * Connects an image holder with the downloads made on its behalf. A request turns its text into an
 * address, withdraws what the holder was still waiting for, and then answers from the caches or
 * joins a download of the LoaderManager. Either way the result passes through one wrapper closure,
 * which sets the holder's image before it calls the caller's completion. The holder's mutex covers
 * single reads and writes of its fields and is not held while a completion runs.
 */
#include "foundation/svg/SVGImageHolder.h"

#include "foundation/concurrency/Mutex.h"

namespace quantelo {

std::shared_ptr<SVGImageHolder> SVGImageHolder::create() {
    return std::shared_ptr<SVGImageHolder>(new SVGImageHolder());
}

SVGNodePtr SVGImageHolder::image() const {
    MutexLock lock(mutex_);
    return image_;
}

void SVGImageHolder::setImage(SVGNodePtr image) {
    MutexLock lock(mutex_);
    image_ = std::move(image);
}

std::optional<std::string> SVGImageHolder::loaderURL() const {
    MutexLock lock(mutex_);
    return loaderURL_;
}

void SVGImageHolder::setLoaderURL(std::optional<std::string> url) {
    MutexLock lock(mutex_);
    loaderURL_ = std::move(url);
}

std::optional<SVGLoader> SVGLoadable::request(std::string_view url, SVGCompletion onCompletion,
                                              const std::shared_ptr<LoaderManager>& manager) const {
    std::optional<std::string> address = loaderURLFromString(url);
    // Checked before anything is withdrawn, so a text that gives no address leaves the holder's
    // earlier request running.
    if (!address) {
        return std::nullopt;
    }
    return requestAddress(*address, std::move(onCompletion), manager);
}

std::optional<SVGLoader> SVGLoadable::requestURL(std::string_view url, SVGCompletion onCompletion,
                                                 const std::shared_ptr<LoaderManager>& manager) const {
    std::optional<std::string> address = loaderURLFromURL(url);
    if (!address) {
        return std::nullopt;
    }
    return requestAddress(*address, std::move(onCompletion), manager);
}

std::optional<SVGLoader> SVGLoadable::requestAddress(const std::string& url, SVGCompletion onCompletion,
                                                     const std::shared_ptr<LoaderManager>& manager) const {
    std::shared_ptr<LoaderManager> loaders = manager ? manager : LoaderManager::shared();
    const std::shared_ptr<SVGImageHolder>& holder = base_;
    // The wrapper and the task both refer to the holder weakly, so a pending download does not
    // keep it alive.
    std::weak_ptr<SVGImageHolder> weakHolder = holder;

    SVGCompletion wrapper = [weakHolder, onCompletion = std::move(onCompletion)](
                                SVGNodePtr node, std::optional<SVGError> error, SVGFetchOperation operation) {
        if (node) {
            if (auto alive = weakHolder.lock()) {
                alive->setImage(node);
            }
        }
        if (onCompletion) {
            onCompletion(std::move(node), std::move(error), operation);
        }
    };
    // The wrapper is copied into the task, not moved, because the cached path below calls it
    // directly.
    auto task = std::make_shared<SVGTask>(std::weak_ptr<const void>(holder), wrapper);

    // Withdraw the holder's earlier request.
    if (std::optional<std::string> earlier = holder->loaderURL()) {
        if (std::optional<SVGLoader> former = loaders->registeredLoader(*earlier)) {
            // tasks() returns a copy, so remove() can change the operative's own list during this
            // loop.
            for (const auto& waiting : former->operative()->tasks()) {
                if (waiting->owner().get() == holder.get()) {
                    former->operative()->remove(waiting);
                }
            }
            // A download of the same address is left running, since this request may join it again
            // below.
            if (*earlier != url && former->operative()->tasks().empty()) {
                former->cancel();
            }
        }
    }
    holder->setLoaderURL(url);

    if (SVGNodePtr cached = loaders->disk().nodeForURL(url)) {
        wrapper(cached, std::nullopt, SVGFetchOperation::disk);
        return std::nullopt;
    }
    for (;;) {
        SVGLoader loader = loaders->loader(url);
        // A false answer means the download closed after the look-up. Its loader is unregistered
        // before closing, so another look-up can give a new one.
        if (loader.operative()->update(task)) {
            loader.resume();
            return loader;
        }
    }
}

} // namespace quantelo
