#include "foundation/locale/AppLocale.h"

#include "foundation/dates/FormatType.h"

#include <unicode/locid.h>

#include <atomic>

namespace quantelo {

namespace {

struct LocaleRow {
    std::string_view resourceCode;
    std::string_view code;
    std::string_view localeIdentifier;
    std::string_view countryCodeKey;
    std::string_view nativeName;
    std::string_view fromCode; // the text AppLocale::fromCode recognises
};

constexpr std::array<LocaleRow, 13> kRows{{
    {"en", "en", "en_GB", "GB_code", "English", "en"},
    {"fr", "fr", "fr_FR", "FR_code", "Fran\u00e7ais", "fr"},
    {"pl-PL", "pl", "pl_PL", "PL_code", "Polski", "pl"},
    {"pt-BR", "pt", "pt_PT", "PT_code", "Portugu\u00eas", "pt-BR"},
    {"tr", "tr", "tr_TR", "TR_code", "T\u00fcrk\u00e7e", "tr"},
    {"ru", "ru", "ru_RU", "RU_code", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "ru"},
    {"ja", "ja", "ja_JP", "JP_code", "\u65e5\u672c\u8a9e", "ja"},
    {"zh-Hans", "zh", "zh_CN", "CN_code", "\u4e2d\u6587\u7b80\u4f53", "zh-Hans"},
    {"zh-Hant", "zh", "zh_CN", "CN_code", "\u4e2d\u6587\u6b63\u9ad4", "zh-Hant"},
    {"ko", "ko", "ko_KR", "KO_code", "\ud55c\uae00", "ko"},
    {"ar", "ar", "ar_AE", "ar_code",
     "\u0627\u0644\u0644\u063a\u0629 \u0627\u0644\u0639\u0631\u0628\u064a\u0629", "ar"},
    {"es", "es", "es_ES", "ES_code", "Espa\u00f1ol", "es"},
    {"de", "de", "de_DE", "DE_code", "Deutsche", "de"},
}};

const LocaleRow& row(AppLocale locale) { return kRows[static_cast<size_t>(locale.rawValue())]; }

constexpr int kUnset = -1;
std::atomic<int> gCurrent{kUnset};

} // namespace

// The locale setting is the one the date formatting keeps, so dates and numbers
// always follow the same locale.
std::string SystemLocale::identifier() { return FormatType::currentLocale(); }

void SystemLocale::setIdentifier(std::string identifier) { FormatType::setCurrentLocale(identifier); }

void SystemLocale::reset() { FormatType::setCurrentLocale(icu::Locale::getDefault().getName()); }

std::optional<AppLocale> AppLocale::fromRawValue(int raw) {
    if (raw < 0 || raw >= static_cast<int>(kRows.size())) {
        return std::nullopt;
    }
    return AppLocale(static_cast<Value>(raw));
}

std::optional<AppLocale> AppLocale::fromCode(std::string_view code) {
    for (size_t i = 0; i < kRows.size(); ++i) {
        if (kRows[i].fromCode == code) {
            return AppLocale(static_cast<Value>(i));
        }
    }
    return std::nullopt;
}

const std::array<AppLocale, 13>& AppLocale::allCases() {
    static const std::array<AppLocale, 13> cases{
        English, French,   Polish,        PortugueseBrasil,   Turkish,
        Russian, Japanese, ChineseSimple, ChineseTraditional, Korean,
        Arab,    Spanish,  German};
    return cases;
}

std::string_view AppLocale::resourceCode() const { return row(*this).resourceCode; }
std::string_view AppLocale::code() const { return row(*this).code; }
std::string_view AppLocale::localeIdentifier() const { return row(*this).localeIdentifier; }
std::string_view AppLocale::countryCodeKey() const { return row(*this).countryCodeKey; }
std::string_view AppLocale::nativeName() const { return row(*this).nativeName; }

std::string_view AppLocale::linkLanguage() const {
    switch (value_) {
    case French: return "fr-FR";
    case Spanish: return "es-ES";
    default: return "en-GB";
    }
}

std::string_view AppLocale::tradingCentralLanguage() const { return value_ == Spanish ? "es-ES" : "en-US"; }

std::string_view AppLocale::autochartistLocale() const {
    switch (value_) {
    case English: return "en_GB";
    case French: return "fr_FR";
    case Polish: return "pl_PL";
    case PortugueseBrasil: return "pt_PT";
    case Turkish: return "tr_TR";
    case Russian: return "ru_RU";
    case Japanese: return "ja_JP";
    case ChineseSimple:
    case ChineseTraditional: return "zh_CN";
    case Korean: return "ko_KR";
    case Arab: return "ar_AE";
    case Spanish: return "es_ES";
    case German: return "de_DE";
    }
    return "en_GB";
}

AppLocale AppLocale::current() {
    int raw = gCurrent.load(std::memory_order_acquire);
    if (raw == kUnset) {
        int system = systemLocale().rawValue();
        // Only the first reader sets it; a concurrent setLanguage wins.
        gCurrent.compare_exchange_strong(raw, system, std::memory_order_acq_rel);
        raw = gCurrent.load(std::memory_order_acquire);
    }
    return AppLocale(static_cast<Value>(raw));
}

void AppLocale::setCurrent(AppLocale locale) { gCurrent.store(locale.rawValue(), std::memory_order_release); }

AppLocale AppLocale::systemLocale() { return matching(SystemLocale::identifier()); }

AppLocale AppLocale::matching(std::string_view localeIdentifier) {
    icu::Locale locale(std::string(localeIdentifier).c_str());
    std::string language = locale.getLanguage();
    if (language.empty()) {
        return English;
    }
    if (language == "zh") {
        std::string script = locale.getScript();
        if (!script.empty()) {
            return fromCode("zh-" + script).value_or(English);
        }
    }
    if (language == "pt") {
        return PortugueseBrasil;
    }
    return fromCode(language).value_or(English);
}

} // namespace quantelo
