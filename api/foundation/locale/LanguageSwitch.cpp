#include "foundation/locale/LanguageSwitch.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/StringsFile.h"

#include <map>
#include <utility>

namespace quantelo {

namespace {

constexpr std::string_view kBaseLanguage = "en";
constexpr std::string_view kMainTable = "Localizable";
constexpr std::string_view kExtTable = "LocalizedExt";

// The switch's state. `lock` serializes every lookup and every change.
struct SwitchState {
    Mutex lock;
    std::filesystem::path root GUARDED_BY(lock);
    // The switched table, empty until the first successful switch.
    StringsTable strings GUARDED_BY(lock);
    // Tables of the resource folder's own lookup, by (language folder, table name).
    std::map<std::pair<std::string, std::string>, std::optional<StringsTable>>
        fallbackTables GUARDED_BY(lock);
    // The language folder of that lookup, for the system locale it was chosen for.
    std::string fallbackLocale GUARDED_BY(lock);
    std::string fallbackFolder GUARDED_BY(lock);
};

SwitchState& switchState() {
    static SwitchState s;
    return s;
}

// The per-language tables of AppLocale::localizedString, by resource code.
struct LanguageCache {
    Mutex lock;
    std::map<std::string, StringsTable, std::less<>> tables GUARDED_BY(lock);
};

LanguageCache& languageCache() {
    static LanguageCache c;
    return c;
}

std::filesystem::path currentRoot() {
    MutexLock guard(switchState().lock);
    return switchState().root;
}

std::filesystem::path tableFile(const std::filesystem::path& root, std::string_view folder,
                                std::string_view table) {
    return root / (std::string(folder) + ".lproj") / (std::string(table) + ".strings");
}

// A table name names a file in a language folder: plain names only.
bool isPlainTableName(std::string_view table) {
    return !table.empty() && table.find('/') == std::string_view::npos &&
           table.find('\\') == std::string_view::npos && table.find("..") == std::string_view::npos;
}

// The resource folder's own lookup (state lock held): the named table of the
// system's language, else of English; then the default value, else the key.
std::string fallbackLookup(SwitchState& s, std::string_view key, std::string_view defaultValue,
                           std::string_view table) REQUIRES(s.lock) {
    if (table.empty()) {
        table = kMainTable;
    }
    if (!s.root.empty() && isPlainTableName(table)) {
        std::string systemLocale = SystemLocale::identifier();
        if (s.fallbackFolder.empty() || s.fallbackLocale != systemLocale) {
            std::string folder(AppLocale::matching(systemLocale).resourceCode());
            std::error_code ec;
            if (!std::filesystem::is_directory(s.root / (folder + ".lproj"), ec)) {
                folder = kBaseLanguage;
            }
            s.fallbackLocale = std::move(systemLocale);
            s.fallbackFolder = std::move(folder);
        }
        auto slot = std::make_pair(s.fallbackFolder, std::string(table));
        auto it = s.fallbackTables.find(slot);
        if (it == s.fallbackTables.end()) {
            it = s.fallbackTables.emplace(slot, StringsFile::read(tableFile(s.root, s.fallbackFolder, table)))
                     .first;
        }
        if (it->second) {
            if (auto hit = it->second->find(key); hit != it->second->end()) {
                return hit->second;
            }
        }
    }
    return std::string(defaultValue.empty() ? key : defaultValue);
}

} // namespace

namespace LanguageSwitch {

void setResourceRoot(std::filesystem::path root) {
    MutexLock guard(switchState().lock);
    // A table switched from another folder is not this folder's: the texts
    // are its keys again until a language is switched from the new one.
    if (root != switchState().root) {
        switchState().strings.clear();
    }
    switchState().root = std::move(root);
    switchState().fallbackTables.clear();
    switchState().fallbackFolder.clear();
    MutexLock cacheGuard(languageCache().lock);
    languageCache().tables.clear();
}

std::filesystem::path resourceRoot() { return currentRoot(); }

std::string localizedString(std::string_view key, std::string_view defaultValue, std::string_view table) {
    auto& s = switchState();
    MutexLock guard(s.lock);
    if (auto it = s.strings.find(key); it != s.strings.end()) {
        return it->second;
    }
    return fallbackLookup(s, key, defaultValue, table);
}

} // namespace LanguageSwitch

std::string localized(std::string_view key) { return LanguageSwitch::localizedString(key); }

void AppLocale::setLanguage(AppLocale locale) {
    setCurrent(locale);
    auto root = currentRoot();
    if (root.empty()) {
        return;
    }
    auto code = locale.resourceCode();
    std::error_code ec;
    if (!std::filesystem::is_directory(root / (std::string(code) + ".lproj"), ec)) {
        return;
    }
    auto merged = StringsFile::read(tableFile(root, kBaseLanguage, kMainTable));
    if (!merged) {
        return;
    }
    // The base language's own table is the base table: read once.
    if (code != kBaseLanguage) {
        auto own = StringsFile::read(tableFile(root, code, kMainTable));
        if (!own) {
            return;
        }
        for (auto& [key, text] : *own) {
            merged->insert_or_assign(key, std::move(text));
        }
    }
    if (auto ext = StringsFile::read(tableFile(root, code, kExtTable))) {
        for (auto& [key, text] : *ext) {
            merged->insert_or_assign(key, std::move(text));
        }
    }
    MutexLock guard(switchState().lock);
    switchState().strings = std::move(*merged);
}

std::optional<std::string> AppLocale::localizedString(AppLocale locale, std::string_view key) {
    auto code = locale.resourceCode();
    auto& cache = languageCache();
    {
        MutexLock guard(cache.lock);
        if (auto it = cache.tables.find(code); it != cache.tables.end() && !it->second.empty()) {
            if (auto hit = it->second.find(key); hit != it->second.end()) {
                return hit->second;
            }
        }
    }
    auto root = currentRoot();
    if (root.empty()) {
        return std::nullopt;
    }
    auto table = StringsFile::read(tableFile(root, code, kMainTable));
    if (!table) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (auto hit = table->find(key); hit != table->end()) {
        text = hit->second;
    }
    MutexLock guard(cache.lock);
    cache.tables.insert_or_assign(std::string(code), std::move(*table));
    return text;
}

} // namespace quantelo
