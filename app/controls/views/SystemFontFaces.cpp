#include "controls/views/SystemFontFaces.h"

#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace quantelo {

namespace {

// The file's bytes in one read; empty when it cannot be read.
std::string fileBytes(const std::filesystem::path& path, std::uintmax_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return {};
    }
    return bytes;
}

// Whether the two files hold the same bytes.
bool sameBytes(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(a, ec);
    if (ec || size == 0 || std::filesystem::file_size(b, ec) != size || ec) {
        return false;
    }
    const std::string bytes = fileBytes(a, size);
    return !bytes.empty() && fileBytes(b, size) == bytes;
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
            const std::filesystem::path candidate(reinterpret_cast<const char*>(listedFile));
            if (file.empty() || candidate.filename() != file.filename() || !sameBytes(file, candidate)) {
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
