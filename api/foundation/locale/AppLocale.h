#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The system's current regional locale (an ICU locale identifier such as "de_DE").
// It starts as ICU's default locale, which follows the environment (LANG), and can
// be replaced process-wide (the application on start, tests explicitly). Numbers
// print in it unless the common settings switch regional formatting off; it is the
// same setting as FormatType::currentLocale, so dates follow it too.
class SystemLocale {
public:
    static std::string identifier();
    static void setIdentifier(std::string identifier);
    // Back to ICU's default locale.
    static void reset();
};

// The 13 display languages of the terminal and the process-wide current language.
// Use like an enumeration: AppLocale::German, AppLocale::current().code().
class AppLocale {
public:
    enum Value : int {
        English = 0,
        French = 1,
        Polish = 2,
        PortugueseBrasil = 3,
        Turkish = 4,
        Russian = 5,
        Japanese = 6,
        ChineseSimple = 7,
        ChineseTraditional = 8,
        Korean = 9,
        Arab = 10,
        Spanish = 11,
        German = 12,
    };

    constexpr AppLocale(Value value) : value_(value) {}

    constexpr Value value() const { return value_; }
    constexpr int rawValue() const { return value_; }
    // 0 to 12; no value for any other integer.
    static std::optional<AppLocale> fromRawValue(int raw);
    // Exact match of "en", "fr", "pl", "pt-BR", "tr", "ru", "ja", "zh-Hans",
    // "zh-Hant", "ko", "ar", "es", "de"; no value otherwise.
    static std::optional<AppLocale> fromCode(std::string_view code);
    // All cases in declaration order.
    static const std::array<AppLocale, 13>& allCases();

    // Name of the language's ".lproj" folder ("pl-PL" for Polish).
    std::string_view resourceCode() const;
    // Two-letter code sent to servers and outside services (both Chinese: "zh").
    std::string_view code() const;
    std::string_view localeIdentifier() const;
    std::string_view countryCodeKey() const;
    std::string_view nativeName() const;
    std::string_view linkLanguage() const;
    std::string_view tradingCentralLanguage() const;
    // The locale the Autochartist pages are asked in ("en_GB"; "pt_PT" for
    // Brazilian Portuguese, "zh_CN" for both Chinese).
    std::string_view autochartistLocale() const;

    // The current display language; set lazily to systemLocale() on first read.
    static AppLocale current();
    static void setCurrent(AppLocale locale);
    // The supported language that matches the system's current locale.
    static AppLocale systemLocale();
    // The same rule applied to a given ICU locale identifier.
    static AppLocale matching(std::string_view localeIdentifier);

    // Switches the display language: stores it as current, then rebuilds the
    // process-wide lookup table from the resource folder (see LanguageSwitch.h).
    // Failures are silent and keep the previous table.
    static void setLanguage(AppLocale locale);

    // The text of one key in one language, from that language's
    // "Localizable.strings" only, independently of the current language.
    static std::optional<std::string> localizedString(AppLocale locale, std::string_view key);

    friend constexpr bool operator==(AppLocale a, AppLocale b) { return a.value_ == b.value_; }

private:
    Value value_;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::AppLocale> {
    size_t operator()(quantelo::AppLocale locale) const noexcept {
        return std::hash<int>()(locale.rawValue());
    }
};
