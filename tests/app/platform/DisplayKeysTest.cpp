// Every literal display key the application's sources hand to a lookup has an
// English text: a missing one shows the raw key to the user.

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "protocol/EnumForm.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/OptionEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PortfolioEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/RouteEnums.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {
namespace {

// The literal keys of the application's sources, each with the first file
// that uses it: the first argument of a lookup or of one of its wrappers, and
// the key argument of the login form's field helpers.
// With `family`, also the literals it matches; with `lookupsToo` false, only those.
std::map<std::string, std::string> literalDisplayKeys(const std::filesystem::path& folder,
                                                      const std::regex* family = nullptr,
                                                      bool lookupsToo = true) {
    // A literal joined to more text ("general.tif_" + name) is no key.
    static const std::regex firstArgument(
        R"(\b(?:localized|localizedString|localizedFormat|loginText|localizedText|text|tablePanelText|)"
        R"(alertManagerText|alertText|localizedPanelText|setButton|operationRefused|eventRow|)"
        R"(localizedInit)\(\s*"([A-Za-z][A-Za-z0-9_. ]*)\"\s*[,)])");
    static const std::regex secondArgument(R"(\b(?:setFieldError|restoreField)\([^,()]+,\s*"([^"]+)\")");
    std::map<std::string, std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::regex* pattern : {&firstArgument, &secondArgument, family}) {
            if (pattern == nullptr || (!lookupsToo && pattern != family)) {
                continue;
            }
            for (auto it = std::sregex_iterator(source.begin(), source.end(), *pattern);
                 it != std::sregex_iterator(); ++it) {
                keys.emplace((*it)[1].str(), entry.path().lexically_relative(folder).string());
            }
        }
    }
    return keys;
}

TEST(DisplayKeysTest, EveryLiteralKeyInTheApplicationHasAnEnglishText) {
    const std::filesystem::path root = test::sourceRoot();
    LanguageSwitch::setResourceRoot(root / "app" / "resources");
    const std::map<std::string, std::string> keys = literalDisplayKeys(root / "app");
    // The walk finds the login form's keys (a broken pattern would pass anything).
    ASSERT_TRUE(keys.count("login.savePassword"));
    ASSERT_TRUE(keys.count("login.emptyPasswordFieldError"));
    ASSERT_GT(keys.size(), 60u);
    for (const auto& [key, file] : keys) {
        EXPECT_TRUE(AppLocale::localizedString(AppLocale(AppLocale::English), key).has_value())
            << '"' << key << "\" (" << file << ") has no English text in en.lproj";
    }
}

bool hasEnglishText(std::string_view key) {
    return AppLocale::localizedString(AppLocale(AppLocale::English), std::string(key)).has_value();
}

// The library's texts: what its lookups are handed, the refusals of the
// trading checks, and the keys of the event log's entries, which its tables
// hold as bare literals of their families.
TEST(DisplayKeysTest, EveryKeyTheLibraryShowsHasAnEnglishText) {
    const std::filesystem::path root = test::sourceRoot();
    LanguageSwitch::setResourceRoot(root / "app" / "resources");
    static const std::regex families(
        R"re("((?:event_|Event_|br_|alert_|alort\.)[A-Za-z0-9_.]*[A-Za-z0-9_])"\s*[,)}:;])re");
    const std::map<std::string, std::string> keys = literalDisplayKeys(root / "api", &families);
    // The walk finds the refusals of the trading checks and the event log's keys.
    for (const char* key : {"alert_function_is_not_allowed_in_disconnect", "alert_operation_is_not_allowed",
                            "alort.type.noPrice.error", "snapshot.btn.maxLimit", "event_order_accepted",
                            "event_LackOfMargin", "chart.timeframeselector.tick"}) {
        ASSERT_TRUE(keys.count(key)) << key;
    }
    for (const auto& [key, file] : keys) {
        EXPECT_TRUE(hasEnglishText(key))
            << '"' << key << "\" (" << file << ") has no English text in en.lproj";
    }
}

// The keys the library builds from a protocol value at run time (a case's
// name, a table of the cases), which no source holds as a literal: every
// case of each such value, with every wording it reads. A case the library
// names with no key (none, or "-") is left out.
template <ProtocolEnum E, class KeyOf>
void expectEveryCaseHasAnEnglishText(const char* type, KeyOf keyOf, std::size_t& walked) {
    for (const EnumCase<E>& each : EnumTraits<E>::cases()) {
        const std::string key(keyOf(each.value));
        if (key.empty() || key == "-") {
            continue;
        }
        ++walked;
        EXPECT_TRUE(hasEnglishText(key))
            << type << "::" << each.name << ": \"" << key << "\" has no English text in en.lproj";
    }
}

TEST(DisplayKeysTest, EveryKeyBuiltFromAProtocolValueHasAnEnglishText) {
    const std::filesystem::path root = test::sourceRoot();
    LanguageSwitch::setResourceRoot(root / "app" / "resources");
    // Where an order was sent from, as the event log's details read it.
    std::size_t panels = 0;
    expectEveryCaseHasAnEnglishText<KXPanelId>(
        "KXPanelId", [](KXPanelId id) { return localizationKey(id); }, panels);
    EXPECT_EQ(panels, EnumTraits<KXPanelId>::cases().size()) << "every panel id has a key";
    EXPECT_EQ(localizedName(KXPanelId::desktop_OE), "Order entry");

    std::size_t walked = 0;
    expectEveryCaseHasAnEnglishText<EGSMFlag>(
        "EGSMFlag", [](EGSMFlag v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<EESMFlag>(
        "EESMFlag", [](EESMFlag v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<ELongTermASMFlag>(
        "ELongTermASMFlag", [](ELongTermASMFlag v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<EShortTermASMFlag>(
        "EShortTermASMFlag", [](EShortTermASMFlag v) { return localizationKey(v); }, walked);
    for (const bool futures : {false, true}) {
        LocalizationDefaults wording;
        wording.futures = futures;
        expectEveryCaseHasAnEnglishText<KXInstrumentType>(
            "KXInstrumentType", [&](KXInstrumentType v) { return localizationKey(v, wording); }, walked);
        expectEveryCaseHasAnEnglishText<KXInstrumentType>(
            "KXInstrumentType (detailed)",
            [&](KXInstrumentType v) { return detailedLocalizationKey(v, wording); }, walked);
        for (const EnumCase<KXInstrumentType>& type : EnumTraits<KXInstrumentType>::cases()) {
            for (std::int64_t product = 0; product <= 3; ++product) {
                const std::string key = LocalizationUtils::productTypeKey(product, type.value);
                EXPECT_TRUE(hasEnglishText(key))
                    << "product type " << product << " of " << type.name << ": " << key;
            }
        }
    }
    expectEveryCaseHasAnEnglishText<CorporateActionType>(
        "CorporateActionType", [](CorporateActionType v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<ExerciseStyle>(
        "ExerciseStyle", [](ExerciseStyle v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<OrderValidity>(
        "OrderValidity", [](OrderValidity v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<SLTPTriggerType>(
        "SLTPTriggerType", [](SLTPTriggerType v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<ProductRequestStatus>(
        "ProductRequestStatus", [](ProductRequestStatus v) { return localizationKey(v); }, walked);
    expectEveryCaseHasAnEnglishText<ProductRequestType>(
        "ProductRequestType", [](ProductRequestType v) { return localizationKey(v); }, walked);
    // The walk reached the values (a table gone empty would pass anything).
    EXPECT_GT(walked, 40U);
}

// Setting titles are keys held in the settings' own literals; the few
// "property." literals that are no titles are the stored login's field names.
TEST(DisplayKeysTest, EverySettingTitleHasAnEnglishText) {
    const std::filesystem::path root = test::sourceRoot();
    LanguageSwitch::setResourceRoot(root / "app" / "resources");
    static const std::regex settings(R"re("(property\.[A-Za-z0-9_.]*[A-Za-z0-9_])")re");
    std::map<std::string, std::string> keys = literalDisplayKeys(root / "app", &settings);
    for (const char* field : {"property.account", "property.name", "property.savePassword"}) {
        keys.erase(field);
    }
    // A table's second part titles the same settings by the key and ".secondary".
    static const std::regex secondary(
        R"re("(property\.[A-Za-z0-9_.]*[A-Za-z0-9_])"\s*\+\s*(?:suffix|secondaryString)\b)re");
    for (const auto& [key, file] : literalDisplayKeys(root / "app", &secondary, false)) {
        keys.emplace(key + ".secondary", file);
    }
    ASSERT_TRUE(keys.count("property.columnColors.secondary"));
    for (const char* key : {"property.gridShow", "property.ShowTotals", "property.autoResorting",
                            "property.group.column", "property.ContentAlignment"}) {
        ASSERT_TRUE(keys.count(key)) << key;
    }
    for (const auto& [key, file] : keys) {
        EXPECT_TRUE(hasEnglishText(key))
            << '"' << key << "\" (" << file << ") has no English text in en.lproj";
    }
    for (std::string_view key : {"panel.dualRow.name", "panel.dualRow.value", "MainMenu.Item.Preferences"}) {
        EXPECT_TRUE(hasEnglishText(key)) << key;
    }
}

} // namespace
} // namespace quantelo
