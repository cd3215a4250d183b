#include "controls/views/SystemFontFaces.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace quantelo {

namespace {

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

QString systemFamilyOfSameFaces(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) {
        return {};
    }
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
    const std::unique_ptr<FcFontSet, FontSetDeleter> listed(FcFontList(nullptr, pattern, objects));
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!listed) {
        return {};
    }
    QString family;
    for (const std::filesystem::path& file : files) {
        const std::string bytes = fileBytes(file);
        if (bytes.empty()) {
            return {};
        }
        bool found = false;
        for (int i = 0; i < listed->nfont && !found; ++i) {
            FcChar8* listedFile = nullptr;
            if (FcPatternGetString(listed->fonts[i], FC_FILE, 0, &listedFile) != FcResultMatch ||
                std::filesystem::path(reinterpret_cast<const char*>(listedFile)).filename() !=
                    file.filename() ||
                fileBytes(reinterpret_cast<const char*>(listedFile)) != bytes) {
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
