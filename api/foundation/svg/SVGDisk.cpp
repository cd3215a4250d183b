#include "foundation/svg/SVGDisk.h"

#include "platform/SerialQueue.h"
#include "platform/XdgPaths.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace quantelo {

namespace {

// Lives until the process ends, never destroyed: stores may be queued up to the
// very end. At exit the library's shutdown ends its thread (see LibraryShutdown).
std::shared_ptr<SerialQueue> diskWriteQueue() {
    static auto* queue =
        new std::shared_ptr<SerialQueue>(std::make_shared<SerialQueue>("org.quantelo.svg-disk-write"));
    return *queue;
}

// Writes the bytes beside the target and renames them into place, so a reader
// (another run, another process) never sees half a file.
bool writeFile(const std::string& target, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    std::string temporary = target + ".part." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

} // namespace

std::string SVGDisk::Directory::path() const {
    if (!fixedPath_.empty()) {
        return fixedPath_;
    }
    return xdg::cacheHome() + "/" + kFolderName;
}

void SVGDisk::Directory::createDirectory() const {
    std::error_code error;
    std::string folder = path();
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
    }
}

SVGDisk::SVGDisk() : SVGDisk(std::string()) {}

SVGDisk::SVGDisk(std::string folder)
    : directory_(std::move(folder)), storage_(std::make_shared<MemoryTier>()) {
    directory_.createDirectory();
}

std::optional<std::string> SVGDisk::cacheKey(std::string_view url) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(url.data(), url.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    key.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        key.push_back(kDigits[digest[i] >> 4]);
        key.push_back(kDigits[digest[i] & 0x0F]);
    }
    return key;
}

std::string SVGDisk::path(const std::string& key) const { return directory_.path() + "/" + key; }

SVGNodePtr SVGDisk::memoryNode(const std::string& key) const { return storage_->get(key).value_or(nullptr); }

SVGNodePtr SVGDisk::memoryNodeForURL(std::string_view url) const {
    auto key = cacheKey(url);
    return key ? memoryNode(*key) : nullptr;
}

SVGNodePtr SVGDisk::node(const std::string& key) const {
    if (SVGNodePtr inMemory = memoryNode(key)) {
        return inMemory;
    }
    SVGNodePtr fromFile = SVGNode::parseFile(path(key));
    if (!fromFile || !fromFile->boundingBox()) {
        return nullptr;
    }
    storage_->set(key, fromFile);
    return fromFile;
}

SVGNodePtr SVGDisk::nodeForURL(std::string_view url) const {
    auto key = cacheKey(url);
    return key ? node(*key) : nullptr;
}

void SVGDisk::store(const std::string& data, const SVGNodePtr& node, const std::string& key) {
    storage_->set(key, node);
    std::weak_ptr<MemoryTier> storage = storage_;
    std::string target = path(key);
    diskWriteQueue()->async([storage, target, data, key, node] {
        if (!writeFile(target, data)) {
            return; // the drawing stays in memory for the rest of the run
        }
        if (auto tier = storage.lock()) {
            // Only our own entry: a newer drawing stored meanwhile stays.
            tier->removeIfEqual(key, node);
        }
    });
}

void SVGDisk::storeForURL(const std::string& data, const SVGNodePtr& node, std::string_view url) {
    if (auto key = cacheKey(url)) {
        store(data, node, *key);
    }
}

void SVGDisk::cleanUp() {
    std::error_code error;
    std::string folder = directory_.path();
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        entries.push_back(it->path());
    }
    for (const auto& entry : entries) {
        std::error_code ignored;
        std::filesystem::remove_all(entry, ignored);
    }
}

void SVGDisk::waitForPendingWrites() {
    diskWriteQueue()->sync([] {});
}

} // namespace quantelo
