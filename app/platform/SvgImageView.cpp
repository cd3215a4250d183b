#include "platform/SvgImageView.h"

#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SvgImageRenderer.h"

#include <QLabel>
#include <QPointer>

namespace quantelo {

namespace {

// Rides on the label as a child object: the label's identity as an owner of
// waiting callbacks (gone with the label) and the address of its latest request.
class SvgViewBinding final : public QObject {
public:
    explicit SvgViewBinding(QObject* parent) : QObject(parent) {}

    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::optional<std::string> loaderURL;
};

SvgViewBinding* bindingOf(const QLabel* view, bool create) {
    for (QObject* child : view->children()) {
        if (auto* binding = dynamic_cast<SvgViewBinding*>(child)) {
            return binding;
        }
    }
    return create ? new SvgViewBinding(const_cast<QLabel*>(view)) : nullptr;
}

} // namespace

bool SvgImageView::renderInto(QLabel* view, const SVGNode& node) {
    std::optional<QImage> image = SvgImageRenderer::render(node, view->frameGeometry().size(), 0);
    if (!image) {
        return false;
    }
    view->setPixmap(QPixmap::fromImage(*image));
    return true;
}

std::optional<std::string> SvgImageView::loaderURL(const QLabel* view) {
    SvgViewBinding* binding = bindingOf(view, false);
    return binding != nullptr ? binding->loaderURL : std::nullopt;
}

std::optional<SVGLoader> SvgImageView::request(QLabel* view, std::string_view url,
                                               std::optional<QPixmap> placeholder,
                                               const std::vector<SVGOption>&, SVGCompletion onCompletion,
                                               const std::shared_ptr<LoaderManager>& manager) {
    std::optional<std::string> address = loaderURLFromString(url);
    if (view == nullptr || !address) {
        return std::nullopt;
    }
    std::shared_ptr<LoaderManager> loaders = manager ? manager : LoaderManager::shared();
    SvgViewBinding* binding = bindingOf(view, true);
    QPointer<QLabel> guard(view);

    // Both outcomes reach the label and the caller on the main thread.
    SVGCompletion wrapper = [guard, onCompletion](SVGNodePtr node, std::optional<SVGError> error,
                                                  SVGFetchOperation operation) {
        MainQueue::async([guard, node = std::move(node), error = std::move(error), operation, onCompletion] {
            assertOnMainThread();
            if (!guard) {
                return; // the label went away meanwhile
            }
            if (node) {
                renderInto(guard.data(), *node);
            }
            if (onCompletion) {
                onCompletion(node, error, operation);
            }
        });
    };
    auto task = std::make_shared<SVGTask>(std::weak_ptr<const void>(binding->token), wrapper);

    // Withdraw the label's earlier request.
    if (binding->loaderURL) {
        if (std::optional<SVGLoader> former = loaders->registeredLoader(*binding->loaderURL)) {
            former->operative()->remove(task);
            if (*binding->loaderURL != *address && former->operative()->tasks().empty()) {
                former->cancel();
            }
        }
    }
    binding->loaderURL = *address;

    if (std::optional<std::string> key = SVGDisk::cacheKey(*address)) {
        if (SVGNodePtr inMemory = loaders->disk().memoryNode(*key)) {
            renderInto(view, *inMemory);
            if (onCompletion) {
                onCompletion(inMemory, std::nullopt, SVGFetchOperation::disk);
            }
            return std::nullopt;
        }
        if (placeholder) {
            view->setPixmap(*placeholder);
        } else {
            view->clear();
        }
        if (SVGNodePtr fromFile = loaders->disk().node(*key)) {
            wrapper(fromFile, std::nullopt, SVGFetchOperation::disk);
            return std::nullopt;
        }
    }
    for (;;) {
        SVGLoader loader = loaders->loader(*address);
        if (loader.operative()->update(task)) {
            loader.resume();
            return loader;
        }
    }
}

} // namespace quantelo
