#include "controls/views/SystemFontFaces.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string_view>

namespace quantelo {

namespace {

// A file mapped for reading, for as long as the object lives; empty when it
// cannot be.
class MappedFile {
public:
    MappedFile(const std::filesystem::path& path, std::size_t size) : size_(size) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (data != MAP_FAILED) {
            data_ = data;
        }
    }
    ~MappedFile() {
        if (data_ != nullptr) {
            ::munmap(data_, size_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const {
        return data_ != nullptr ? std::string_view(static_cast<const char*>(data_), size_)
                                : std::string_view();
    }

private:
    void* data_ = nullptr;
    std::size_t size_;
};

// Whether the two files hold the same bytes (compared in place, not copied).
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(a, ec);
    if (ec || size == 0 || std::filesystem::file_size(b, ec) != size || ec) {
        return false;
    }
    const MappedFile first(a, static_cast<std::size_t>(size));
    const MappedFile second(b, static_cast<std::size_t>(size));
    return !first.bytes().empty() && first.bytes() == second.bytes();
}

// The last part of a path, as text.
std::string_view fileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

QString systemFamilyOfSameFaces(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) {
        return {};
    }
    // The configuration's own set, read in place (listing it would copy
    // every face's pattern).
    const FcFontSet* listed = FcConfigGetFonts(nullptr, FcSetSystem);
    if (listed == nullptr) {
        return {};
    }
    QString family;
    for (const std::filesystem::path& file : files) {
        bool found = false;
        for (int i = 0; i < listed->nfont && !found; ++i) {
            FcChar8* listedFile = nullptr;
            if (FcPatternGetString(listed->fonts[i], FC_FILE, 0, &listedFile) != FcResultMatch) {
                continue;
            }
            const std::string_view candidate(reinterpret_cast<const char*>(listedFile));
            if (file.empty() || fileName(candidate) != file.filename().native() ||
                !sameBytes(file, std::filesystem::path(candidate))) {
                continue;
            }
            found = true;
            if (family.isEmpty()) {
                FcChar8* name = nullptr;
                for (int n = 0; FcPatternGetString(listed->fonts[i], FC_FAMILY, n, &name) == FcResultMatch;
                     ++n) {
                    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(name));
                    if (text.size() > family.size()) {
                        family = text;
                    }
                }
            }
        }
        if (!found) {
            return {};
        }
    }
    return family;
}

} // namespace quantelo
