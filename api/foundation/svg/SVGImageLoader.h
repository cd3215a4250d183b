#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/RWLock.h"
#include "foundation/svg/SVGDisk.h"
#include "foundation/svg/SVGHashStorage.h"
#include "foundation/svg/SVGNode.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class HttpClient;
class HttpTask;
class LoaderManager;

// Where a result came from.
enum class SVGFetchOperation { disk, network, error };

using SVGCompletion = std::function<void(SVGNodePtr, std::optional<SVGError>, SVGFetchOperation)>;

// One caller waiting for an image, on behalf of an owner (held weakly) or of
// nobody. Two tasks are equal only when both owners are alive and the same
// object; a task without a live owner equals no task, not even itself.
class SVGTask {
public:
    // An ownerless task.
    explicit SVGTask(SVGCompletion onCompletion) : onCompletion_(std::move(onCompletion)) {}
    SVGTask(std::weak_ptr<const void> owner, SVGCompletion onCompletion)
        : owner_(std::move(owner)), hasOwner_(true), onCompletion_(std::move(onCompletion)) {}

    bool hasOwner() const { return hasOwner_; }
    // Whether the task had an owner that is gone: its callback is not run.
    bool ownerIsGone() const { return hasOwner_ && owner_.expired(); }
    std::shared_ptr<const void> owner() const { return owner_.lock(); }
    bool operator==(const SVGTask& other) const;

    const SVGCompletion& onCompletion() const { return onCompletion_; }

private:
    std::weak_ptr<const void> owner_;
    bool hasOwner_ = false;
    SVGCompletion onCompletion_;
};

// The waiting callers of one download and the bytes received so far.
class SVGOperative {
public:
    // Replaces the first equal task (the newer closure keeps the old place) or
    // appends. Answers false, changing nothing, once the download has finished:
    // the caller then joins a new download instead of waiting for ever.
    bool update(const std::shared_ptr<SVGTask>& task);
    // Removes the first task equal to the given one.
    void remove(const std::shared_ptr<SVGTask>& task);
    std::vector<std::shared_ptr<SVGTask>> tasks() const;

    // Takes the task list and closes the operative to new tasks, in one step;
    // nothing when it was closed already (each caller is called once).
    std::optional<std::vector<std::shared_ptr<SVGTask>>> finish();
    bool isFinished() const;

    // Received bytes: touched only on the download's callback thread.
    std::string receiveData;

private:
    mutable RWLock lock_;
    std::vector<std::shared_ptr<SVGTask>> tasks_ GUARDED_BY(lock_);
    bool finished_ GUARDED_BY(lock_) = false;
};

// One download; copies share the same transfer and waiting callers. Two loaders
// are equal when they are copies of one download.
class SVGLoader {
public:
    enum class State { suspended, running, canceling, completed };

    const std::string& url() const { return url_; }
    const std::shared_ptr<SVGOperative>& operative() const { return operative_; }
    State state() const;
    void resume() const;
    // Cancels the download: every waiting caller gets code 0 and
    // "Cancel to request: " + address, on the calling thread.
    void cancel() const;

    friend bool operator==(const SVGLoader& a, const SVGLoader& b) { return a.task_ == b.task_; }

private:
    friend class LoaderManager;
    SVGLoader(std::weak_ptr<LoaderManager> delegate, std::shared_ptr<HttpTask> task,
              std::shared_ptr<SVGOperative> operative, std::string url)
        : delegate_(std::move(delegate)), task_(std::move(task)), operative_(std::move(operative)),
          url_(std::move(url)) {}

    std::weak_ptr<LoaderManager> delegate_;
    std::shared_ptr<HttpTask> task_;
    std::shared_ptr<SVGOperative> operative_;
    std::string url_;
};

// Downloads SVG images, at most one download per address at a time however
// many callers wait for it, hands the drawing (or the error) to every waiting
// caller and keeps every download that parses in the caches. Transfers, their
// callbacks and the callers' closures run on the manager's own HTTP thread.
class LoaderManager : public std::enable_shared_from_this<LoaderManager> {
public:
    struct Options {
        std::string cacheFolder; // empty: the user's caches folder
        std::chrono::milliseconds timeout{std::chrono::seconds(60)};
        // A download whose (inflated) body grows past this fails with
        // HttpError::dataLengthExceedsMaximum.
        std::size_t maxImageBytes = 4 * 1024 * 1024;
    };

    static std::shared_ptr<LoaderManager> shared();
    static std::shared_ptr<LoaderManager> create(Options options);
    ~LoaderManager();

    // The registered loader of the address, or a new, registered, suspended one.
    SVGLoader loader(const std::string& url);
    // The registered loader of the address, without registering one.
    std::optional<SVGLoader> registeredLoader(const std::string& url) const;
    // Unregisters the loader (a newer loader of the same address stays).
    void remove(const SVGLoader& loader);

    SVGDisk& disk() { return disk_; }

    // The completion of a transfer, reported by the HTTP client.
    void complete(const SVGLoader& loader, long status, std::optional<SVGError> error);

    // Ends the download: unregisters it, closes its operative and calls each
    // waiting caller once (callers whose owner is gone are skipped).
    static void finish(LoaderManager* manager, const SVGLoader& loader, const SVGNodePtr& node,
                       const std::optional<SVGError>& error);
    // Calls each task once with the result, skipping those whose owner is gone.
    static void deliver(const std::vector<std::shared_ptr<SVGTask>>& tasks, const SVGNodePtr& node,
                        const std::optional<SVGError>& error);

private:
    explicit LoaderManager(Options options);

    const Options options_;
    std::unique_ptr<HttpClient> session_;
    SVGHashStorage<std::string, SVGLoader> storage_;
    SVGDisk disk_;
    // Makes loader()'s look-up and registration one step (the storage locks itself).
    Mutex registerMutex_;
};

// The ownerless request and the conversion of bytes.
struct SVGImageLoader {
    // Joins or starts the download of the address (the text is taken as a
    // string URL: see loaderURLFromString). Nothing, and no callback, when the
    // text gives no address.
    static std::optional<SVGLoader> request(std::string_view url, SVGCompletion onCompletion,
                                            const std::shared_ptr<LoaderManager>& manager = nullptr);
};

// The address of a string: percent-encoded with the characters allowed in a URL
// query kept (every other byte, "%" and "#" included, is escaped), then parsed;
// nothing when the result is not an absolute URL.
std::optional<std::string> loaderURLFromString(std::string_view text);
// The address of an already formed URL: the text itself when it parses as an
// absolute URL.
std::optional<std::string> loaderURLFromURL(std::string_view url);

} // namespace quantelo
