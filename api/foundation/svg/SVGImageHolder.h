#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/svg/SVGImageLoader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class SVGImageHolder;

// The request operations of an object that shows an SVG image.
class SVGLoadable {
public:
    explicit SVGLoadable(std::shared_ptr<SVGImageHolder> base) : base_(std::move(base)) {}

    const std::shared_ptr<SVGImageHolder>& base() const { return base_; }

    // Asks for the image at the address (a string URL, percent-encoded first:
    // see loaderURLFromString). The holder's earlier request is withdrawn (its
    // download cancelled when nobody else waits for it). When the caches hold
    // the image the completion runs before this returns, with `disk`, and the
    // answer is nothing; otherwise the download joined or started is answered.
    // A text that gives no address answers nothing and calls nothing.
    // The holder's image is set before the completion runs; the completion
    // runs on the thread that delivers the result and not at all once the
    // holder is gone.
    std::optional<SVGLoader> request(std::string_view url, SVGCompletion onCompletion,
                                     const std::shared_ptr<LoaderManager>& manager = nullptr) const;
    // The same for an already formed URL, taken as it stands.
    std::optional<SVGLoader> requestURL(std::string_view url, SVGCompletion onCompletion,
                                        const std::shared_ptr<LoaderManager>& manager = nullptr) const;

private:
    std::optional<SVGLoader> requestAddress(const std::string& url, SVGCompletion onCompletion,
                                            const std::shared_ptr<LoaderManager>& manager) const;

    std::shared_ptr<SVGImageHolder> base_;
};

// A plain object that keeps the last drawing delivered to it, and the address
// of its latest request. Held by shared pointer: requests hold it weakly.
class SVGImageHolder : public std::enable_shared_from_this<SVGImageHolder> {
public:
    static std::shared_ptr<SVGImageHolder> create();

    SVGNodePtr image() const;
    void setImage(SVGNodePtr image);

    std::optional<std::string> loaderURL() const;
    void setLoaderURL(std::optional<std::string> url);

    SVGLoadable loadable() { return SVGLoadable(shared_from_this()); }

private:
    SVGImageHolder() = default;

    mutable Mutex mutex_;
    SVGNodePtr image_ GUARDED_BY(mutex_);
    std::optional<std::string> loaderURL_ GUARDED_BY(mutex_);
};

} // namespace quantelo
