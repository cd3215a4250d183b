#pragma once

#include "foundation/svg/SVGHashStorage.h"
#include "foundation/svg/SVGNode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The two caches of downloaded SVG images: a memory tier of drawings and a disk
// tier of the downloaded bytes, one file per image named by the SHA-256 of its
// address, in a folder of the loader's own under the user's caches folder.
// A stored drawing stays in memory until its file has been written; drawings
// read from files stay in memory for the rest of the run.
class SVGDisk {
public:
    static constexpr const char* kFolderName = ".org.quantelo.svg-images";

    // Names the disk folder and creates it.
    class Directory {
    public:
        explicit Directory(std::string fixedPath = {}) : fixedPath_(std::move(fixedPath)) {}
        // The folder path, computed anew on every use (fixed in tests).
        std::string path() const;
        // Creates the folder and its parents when nothing exists at the path;
        // a failure is swallowed.
        void createDirectory() const;

    private:
        std::string fixedPath_;
    };

    // The cache in the user's caches folder; or, for tests, in the given folder.
    SVGDisk();
    explicit SVGDisk(std::string folder);

    const Directory& directory() const { return directory_; }

    // 64 lower-case hexadecimal digits of the SHA-256 of the address text.
    static std::optional<std::string> cacheKey(std::string_view url);
    std::string path(const std::string& key) const;

    SVGNodePtr memoryNode(const std::string& key) const;
    SVGNodePtr memoryNodeForURL(std::string_view url) const;
    // Memory first, else the file; a missing, unreadable or unparsable file,
    // or a drawing without extent, reads as nothing.
    SVGNodePtr node(const std::string& key) const;
    SVGNodePtr nodeForURL(std::string_view url) const;

    // Memory now, the file later on the disk write queue.
    void store(const std::string& data, const SVGNodePtr& node, const std::string& key);
    void storeForURL(const std::string& data, const SVGNodePtr& node, std::string_view url);

    // Deletes every entry under the folder; the memory tier is kept.
    void cleanUp();
    void receiveStorageWarning() { cleanUp(); }

    // Waits until every file write queued so far has ended.
    static void waitForPendingWrites();

private:
    using MemoryTier = SVGHashStorage<std::string, SVGNodePtr>;

    Directory directory_;
    std::shared_ptr<MemoryTier> storage_;
};

} // namespace quantelo
