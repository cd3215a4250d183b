/*
 * Makes the application's fonts on demand and hands out references that stay valid for the rest of
 * the run. One table expands into the identifiers, the sizes and the accessors, so all three stay
 * in step. An accessor reads its atomic slot first; when that is empty, it takes the mutex, finds
 * the bundled family or the system fallback, stores the font and publishes its address. Functions
 * ending in Locked expect the mutex to be held already.
 */
#include "controls/views/Font.h"

#include "controls/views/SystemFontFaces.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/BundleResources.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <vector>

#ifndef QUANTELO_BUNDLED_FONTS
#define QUANTELO_BUNDLED_FONTS ""
#endif

namespace quantelo {

namespace {

// Each identifier doubles as the index of its spec and its slot; count comes last, so it equals
// the number of table rows and sizes both arrays.
enum class FontID : std::size_t {
#define QUANTELO_FONT_CASE(name, size, face, kind) name,
    QUANTELO_FONT_TABLE(QUANTELO_FONT_CASE)
#undef QUANTELO_FONT_CASE
        count
};

struct FontSpec {
    int pixelSize;
    bool bold;
};

// The table's face column is pasted onto kFace, so a new face word there needs a constant of that
// name here.
constexpr bool kFaceRegular = false;
constexpr bool kFaceBold = true;

constexpr std::array<FontSpec, static_cast<std::size_t>(FontID::count)> kFontSpecs{{
#define QUANTELO_FONT_SPEC(name, size, face, kind) {size, kFace##face},
    QUANTELO_FONT_TABLE(QUANTELO_FONT_SPEC)
#undef QUANTELO_FONT_SPEC
}};

// The shipped files: the regular face first.
constexpr const char* kFontFiles[] = {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf"};

// Everything below is guarded by fontMutex(); the slots are read without it.
Mutex& fontMutex() {
    static Mutex mutex;
    return mutex;
}

using FontSlot = std::atomic<const std::optional<QFont>*>;

// A null slot means the font has yet to be made, or has to be made again.
std::array<FontSlot, static_cast<std::size_t>(FontID::count)>& fontSlots() {
    static std::array<FontSlot, static_cast<std::size_t>(FontID::count)> slots{};
    return slots;
}

// Every object handed out, kept for the rest of the run (a switch of the test
// hook makes new ones, and readers may still hold the old).
std::deque<std::optional<QFont>>& madeFonts() {
    // A deque leaves existing elements in place when it grows at the end; a vector would move them
    // and break the pointers in the slots.
    static std::deque<std::optional<QFont>> fonts;
    return fonts;
}

struct FaceRegistration {
    // Registration is attempted once per run, whatever its outcome.
    bool tried = false;
    bool warned = false;
    bool enabled = true;
    QString family;
};

FaceRegistration& faceRegistration() {
    static FaceRegistration registration;
    return registration;
}

std::filesystem::path fontFilePath(const char* file) {
    std::error_code ec;
    const std::filesystem::path bundled = bundleResourceFolder() / "fonts" / file;
    if (std::filesystem::is_regular_file(bundled, ec)) {
        return bundled;
    }
    const std::filesystem::path built = std::filesystem::path(QUANTELO_BUNDLED_FONTS) / file;
    if (!built.empty() && std::filesystem::is_regular_file(built, ec)) {
        return built;
    }
    // An empty path stands for a file found in neither folder, so the list of paths keeps one
    // entry per face.
    return {};
}

// The family of the bundled faces, registered on the first call; empty when
// they are switched off or cannot be registered (one console line). Called
// with fontMutex() held.
QString bundledFamilyLocked() {
    FaceRegistration& registration = faceRegistration();
    if (registration.enabled && !registration.tried) {
        // Set before the check for an application object: a first read made before QGuiApplication
        // exists uses up the attempt, and the system font then stays. Fonts should be read only
        // after it is created.
        registration.tried = true;
        if (QGuiApplication::instance() != nullptr) {
            std::vector<std::filesystem::path> paths;
            for (const char* file : kFontFiles) {
                paths.push_back(fontFilePath(file));
            }
            // Faces the system lists already, from the same files, draw the
            // same without being read and measured again here.
            registration.family = systemFamilyOfSameFaces(paths);
            if (registration.family.isEmpty()) {
                // The loop goes on after the family is known, because the bold file must be
                // registered as well for setBold to find it.
                for (const std::filesystem::path& path : paths) {
                    const int id =
                        path.empty()
                            ? -1
                            : QFontDatabase::addApplicationFont(QString::fromStdString(path.string()));
                    if (id >= 0 && registration.family.isEmpty()) {
                        // The most specific name: the condensed face is also
                        // listed under its plain family.
                        for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                            // Of "DejaVu Sans" (11 characters) and "DejaVu Sans Condensed" (21),
                            // the longer name wins.
                            if (family.size() > registration.family.size()) {
                                registration.family = family;
                            }
                        }
                    }
                }
            }
        }
    }
    const QString family = registration.enabled ? registration.family : QString();
    if (family.isEmpty() && !registration.warned) {
        registration.warned = true;
        std::fprintf(stderr, "Fonts: the bundled text face is not available; using the system font\n");
    }
    return family;
}

QFont makeFontLocked(bool bold, int pixelSize) {
    const QString family = bundledFamilyLocked();
    QFont font = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font.setBold(bold);
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    return font;
}

const std::optional<QFont>& fontOf(FontID id) {
    FontSlot& slot = fontSlots()[static_cast<std::size_t>(id)];
    // The acquire pairs with the release store below, so a reader that sees the pointer also sees
    // the finished font.
    if (const auto* made = slot.load(std::memory_order_acquire)) {
        return *made;
    }
    MutexLock lock(fontMutex());
    // Another thread may have made the font while this one waited for the lock. The mutex already
    // orders the two, so a relaxed load is enough.
    if (const auto* made = slot.load(std::memory_order_relaxed)) {
        return *made;
    }
    const FontSpec spec = kFontSpecs[static_cast<std::size_t>(id)];
    const auto& made = madeFonts().emplace_back(makeFontLocked(spec.bold, spec.pixelSize));
    slot.store(&made, std::memory_order_release);
    return made;
}

} // namespace

#define QUANTELO_FONT_DEFINE_Required(name)                                                                  \
    const QFont& Font::name() { return *fontOf(FontID::name); }
#define QUANTELO_FONT_DEFINE_Optional(name)                                                                  \
    const std::optional<QFont>& Font::name() { return fontOf(FontID::name); }
#define QUANTELO_FONT_DEFINE(name, size, face, kind) QUANTELO_FONT_DEFINE_##kind(name)
// The lookupSymbol row, for example, becomes Font::lookupSymbol(), returning the bold face at 12
// pixels.
QUANTELO_FONT_TABLE(QUANTELO_FONT_DEFINE)
#undef QUANTELO_FONT_DEFINE
#undef QUANTELO_FONT_DEFINE_Optional
#undef QUANTELO_FONT_DEFINE_Required

const QString& Font::regularFaceName() {
    static const QString name(QStringLiteral("Trebuchet MS"));
    return name;
}

const QString& Font::boldFaceName() {
    static const QString name(QStringLiteral("Trebuchet MS Bold"));
    return name;
}

QFont Font::face(const QString& designName, double pixelSize) {
    // 11.5 gives 12; NaN, infinity and sizes from a million up give 1, which keeps the conversion
    // to int in range.
    const int pixels =
        std::isfinite(pixelSize) && pixelSize < 1e6 ? static_cast<int>(std::lround(pixelSize)) : 1;
    MutexLock lock(fontMutex());
    // Any name other than the bold one gets the regular face.
    return makeFontLocked(designName == boldFaceName(), pixels);
}

bool Font::usesBundledFace() {
    MutexLock lock(fontMutex());
    return !bundledFamilyLocked().isEmpty();
}

void Font::setBundledFaceEnabled(bool enabled) {
    MutexLock lock(fontMutex());
    // The flag and the slots change under one lock, so a font made with the old setting cannot be
    // published after the clearing. Switching back on reuses the family found earlier.
    faceRegistration().enabled = enabled;
    for (FontSlot& slot : fontSlots()) {
        slot.store(nullptr, std::memory_order_release);
    }
}

} // namespace quantelo

#undef QUANTELO_BUNDLED_FONTS
