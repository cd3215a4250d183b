/*
 * Shares one transfer per address among the callers that wait for it. loader() registers a
 * suspended transfer, a caller adds its task with update() and then resumes it, and the handlers
 * gather the bytes and pass the outcome to complete(). From there finish() unregisters the loader,
 * closes the operative and delivers to the tasks taken from it. cancel() follows the same order,
 * and whichever of the two closes the operative first does the delivering. Request texts are
 * turned into addresses before a loader is looked up.
 */
#include "foundation/svg/SVGImageLoader.h"

#include "platform/HttpClient.h"

#include <utility>

namespace quantelo {

// ---- SVGTask and SVGOperative ----

bool SVGTask::operator==(const SVGTask& other) const {
    // Both owners are locked for the comparison, so neither can be destroyed during it. An
    // ownerless task locks to null and therefore equals nothing, which lets several ownerless
    // requests wait side by side.
    auto mine = owner_.lock();
    auto theirs = other.owner_.lock();
    return mine && theirs && mine == theirs;
}

bool SVGOperative::update(const std::shared_ptr<SVGTask>& task) {
    // The task replaced holds its caller's captures: made before the guard,
    // it goes after the lock, as a capture's destructor may come back here.
    std::shared_ptr<SVGTask> replaced;
    WriteGuard guard(lock_);
    // Tested under the same lock that finish() takes, so a task is either in the list finish()
    // hands out or refused here; it cannot be added and then forgotten.
    if (finished_) {
        return false;
    }
    for (auto& existing : tasks_) {
        if (*existing == *task) {
            replaced = std::exchange(existing, task);
            return true;
        }
    }
    tasks_.push_back(task);
    return true;
}

void SVGOperative::remove(const std::shared_ptr<SVGTask>& task) {
    // Likewise the task removed.
    std::shared_ptr<SVGTask> removed;
    WriteGuard guard(lock_);
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (**it == *task) {
            removed = std::move(*it);
            tasks_.erase(it);
            return;
        }
    }
}

std::vector<std::shared_ptr<SVGTask>> SVGOperative::tasks() const {
    ReadGuard guard(lock_);
    // A copy, so callers can walk it without the lock and call remove() meanwhile.
    return tasks_;
}

std::optional<std::vector<std::shared_ptr<SVGTask>>> SVGOperative::finish() {
    WriteGuard guard(lock_);
    if (finished_) {
        return std::nullopt;
    }
    finished_ = true;
    std::vector<std::shared_ptr<SVGTask>> taken;
    // The swap leaves tasks_ empty, so tasks() returns nothing more once the operative is closed.
    taken.swap(tasks_);
    return taken;
}

bool SVGOperative::isFinished() const {
    ReadGuard guard(lock_);
    return finished_;
}

// ---- SVGLoader ----

SVGLoader::State SVGLoader::state() const {
    switch (task_->state()) {
    case HttpTask::State::suspended: return State::suspended;
    case HttpTask::State::running: return State::running;
    case HttpTask::State::canceling: return State::canceling;
    case HttpTask::State::completed: return State::completed;
    }
    return State::completed;
}

void SVGLoader::resume() const { task_->resume(); }

void SVGLoader::cancel() const {
    // Close the operative before the transfer is stopped: the client's own
    // cancellation report then finds it closed and changes nothing.
    auto manager = delegate_.lock();
    // Without a manager there is no registry left to clear, but the waiting callers are still told
    // below.
    if (manager) {
        manager->remove(*this);
    }
    auto tasks = operative_->finish();
    task_->cancel();
    // Empty when the download had already finished; its callers were then served by that other
    // path and must not be called twice.
    if (tasks) {
        LoaderManager::deliver(*tasks, nullptr,
                               SVGError{SVGError::loaderDomain, 0, "Cancel to request: " + url_});
    }
}

// ---- LoaderManager ----

std::shared_ptr<LoaderManager> LoaderManager::shared() {
    // Created on first use; the static pointer keeps the manager alive for the rest of the
    // program.
    static std::shared_ptr<LoaderManager> manager = create(Options{});
    return manager;
}

std::shared_ptr<LoaderManager> LoaderManager::create(Options options) {
    return std::shared_ptr<LoaderManager>(new LoaderManager(std::move(options)));
}

LoaderManager::LoaderManager(Options options)
    : options_(std::move(options)), session_(std::make_unique<HttpClient>("org.quantelo.svg-loader")),
      disk_(options_.cacheFolder) {}

// Members are destroyed in reverse order of declaration, so without the explicit reset storage_
// and disk_ would go before session_.
LoaderManager::~LoaderManager() {
    // Stop transfers first: their callbacks must not outlive the registry.
    session_.reset();
}

std::optional<SVGLoader> LoaderManager::registeredLoader(const std::string& url) const {
    return storage_.get(url);
}

SVGLoader LoaderManager::loader(const std::string& url) {
    // Held from the look-up to the registration. Otherwise two threads could both miss the same
    // address and start two downloads of it.
    MutexLock lock(registerMutex_);
    if (auto found = storage_.get(url)) {
        return *found;
    }
    auto operative = std::make_shared<SVGOperative>();
    // The handlers are built before the task exists, so they reach it through this slot, filled
    // once dataTask() returns. The slot is weak, so the handlers do not own the task. The transfer
    // is still suspended when the slot is filled.
    auto taskSlot = std::make_shared<std::weak_ptr<HttpTask>>();
    // Weak as well, so handlers given to the manager's own session do not keep the manager alive.
    std::weak_ptr<LoaderManager> weakSelf = weak_from_this();

    HttpHandlers handlers;
    handlers.onData = [operative](std::string_view bytes) { operative->receiveData.append(bytes); };
    handlers.onComplete = [weakSelf, operative, taskSlot, url](long status, std::optional<HttpError> error) {
        auto self = weakSelf.lock();
        auto task = taskSlot->lock();
        if (!self || !task) {
            return;
        }
        std::optional<SVGError> failure;
        if (error) {
            failure = SVGError{SVGError::transferDomain, error->code, error->message};
        }
        self->complete(SVGLoader(weakSelf, task, operative, url), status, failure);
    };
    HttpRequest request(url, options_.maxImageBytes);
    request.timeout = options_.timeout;
    auto task = session_->dataTask(std::move(request), std::move(handlers));
    *taskSlot = task;
    SVGLoader created(weakSelf, task, operative, url);
    storage_.set(url, created);
    return created;
}

void LoaderManager::remove(const SVGLoader& loader) { storage_.removeIfEqual(loader.url(), loader); }

void LoaderManager::complete(const SVGLoader& loader, long status, std::optional<SVGError> error) {
    const auto& operative = loader.operative();
    // A cancelled download has its operative closed already, so a late report ends here without
    // parsing or storing anything.
    if (operative->isFinished()) {
        return;
    }
    // A transfer error takes precedence: bytes received before it are not parsed.
    if (error) {
        finish(this, loader, nullptr, error);
        return;
    }
    // Parsing comes before the look at the status, so a body that parses is stored and delivered
    // whatever the status is.
    SVGNodePtr node = svgNodeFromData(operative->receiveData);
    if (!node) {
        if (status >= 200 && status <= 399) {
            finish(this, loader, nullptr,
                   SVGError{SVGError::loaderDomain, static_cast<int>(status),
                            "Disconnect on downloading caused by HTTPStatusCode: " + std::to_string(status)});
        } else {
            finish(this, loader, nullptr,
                   SVGError{SVGError::loaderDomain, -999, "Failure when convert image"});
        }
        return;
    }
    // Into the caches before the callers run, so that a request made meanwhile
    // is served from memory instead of starting a second download.
    disk_.storeForURL(operative->receiveData, node, loader.url());
    finish(this, loader, node, std::nullopt);
}

void LoaderManager::finish(LoaderManager* manager, const SVGLoader& loader, const SVGNodePtr& node,
                           const std::optional<SVGError>& error) {
    // Unregister first: a caller that finds the operative closed asks again and
    // gets a new loader, never this one.
    if (manager != nullptr) {
        manager->remove(loader);
    }
    // Only the call that closes the operative gets the list, so a finish() racing with a cancel()
    // delivers nothing.
    if (auto tasks = loader.operative()->finish()) {
        deliver(*tasks, node, error);
    }
}

void LoaderManager::deliver(const std::vector<std::shared_ptr<SVGTask>>& tasks, const SVGNodePtr& node,
                            const std::optional<SVGError>& error) {
    const SVGFetchOperation operation = error ? SVGFetchOperation::error : SVGFetchOperation::network;
    // No operative lock is held here, so a completion may start or cancel requests itself.
    for (const auto& task : tasks) {
        // Calling an empty std::function would throw, so a task without a completion is passed
        // over like one whose owner is gone.
        if (task->ownerIsGone() || !task->onCompletion()) {
            continue;
        }
        task->onCompletion()(error ? nullptr : node, error, operation);
    }
}

// ---- Addresses ----

namespace {

bool isQueryAllowed(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    // "%" is absent, so text that is already escaped gets escaped again: "%20" becomes "%2520".
    // Such text belongs in loaderURLFromURL.
    static constexpr std::string_view kAllowed = "-._~!$&'()*+,;=:@/?";
    return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::optional<std::string> loaderURLFromString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char ch : text) {
        // Made unsigned first, because a negative char would give a negative index into kDigits
        // below.
        auto c = static_cast<unsigned char>(ch);
        if (isQueryAllowed(c)) {
            encoded.push_back(ch);
        } else {
            encoded.push_back('%');
            // High four bits first, then the low four: a space, 0x20, becomes "%20", and the two
            // bytes C3 A9 become "%C3%A9".
            encoded.push_back(kDigits[c >> 4]);
            encoded.push_back(kDigits[c & 0x0F]);
        }
    }
    if (!HttpClient::isAbsoluteURL(encoded)) {
        return std::nullopt;
    }
    return encoded;
}

std::optional<std::string> loaderURLFromURL(std::string_view url) {
    std::string text(url);
    if (!HttpClient::isAbsoluteURL(text)) {
        return std::nullopt;
    }
    return text;
}

// ---- Ownerless request ----

std::optional<SVGLoader> SVGImageLoader::request(std::string_view url, SVGCompletion onCompletion,
                                                 const std::shared_ptr<LoaderManager>& manager) {
    std::optional<std::string> address = loaderURLFromString(url);
    if (!address) {
        return std::nullopt;
    }
    std::shared_ptr<LoaderManager> loaders = manager ? manager : LoaderManager::shared();
    // Ownerless, so it is neither replaced by a later request nor skipped at delivery for a
    // missing owner. The caches are not consulted on this path.
    auto task = std::make_shared<SVGTask>(std::move(onCompletion));
    for (;;) {
        SVGLoader loader = loaders->loader(*address);
        // The task joins before the transfer is resumed, so even a very quick completion finds it
        // in the list.
        if (loader.operative()->update(task)) {
            loader.resume();
            return loader;
        }
        // That download ended between the look-up and the update: it is
        // unregistered now, so the next look-up makes a new one.
    }
}

} // namespace quantelo
