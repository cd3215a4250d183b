/*
 * Checks how translated texts get from .strings files to a lookup, from the parser through the
 * choice of language to the merged table. The parser and AppLocale tests work on values, while the
 * switch tests use a small folder tree written to a temporary directory. The resource root, the
 * language and the system locale are process-wide, so a test that changes them has to put them
 * back. A switch builds its table from files, which is why tests write or remove files before they
 * call setLanguage. The last test reads the application's real tables.
 */
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/StringsFile.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Creates missing folders and replaces an existing file. The stream is binary so that the bytes
// arrive unchanged, and it is closed on return, so the text is complete on disk before a test
// reads it.
void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// --- .strings parser -------------------------------------------------------

TEST(StringsFileTest, ParsesEntriesCommentsAndEscapes) {
    auto table = StringsFile::parse("/* block\n comment */\n"
                                    "// line comment\n"
                                    "\"plain\" = \"Text\";\n"
                                    "\"quote\"=\"say \\\"hi\\\" \\\\ back\";"
                                    "\"ctl\" = \"a\\nb\\tc\";  \"uni\" = \"\\u00e9\\U20AC\";\n"
                                    "\"pair\" = \"\\ud83d\\ude00\";\n"
                                    "\"Session was closed by server\" = \"Closed\"; /* trailing */\n"
                                    "\"self\";\n"
                                    "bare_key = bare.value;\n"
                                    "\"utf8\" = \"\xC3\xBC\";\n"
                                    "\"plain\" = \"Later wins\";\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at("plain"), "Later wins");
    EXPECT_EQ(table->at("quote"), "say \"hi\" \\ back");
    EXPECT_EQ(table->at("ctl"), "a\nb\tc");
    EXPECT_EQ(table->at("uni"), "\u00e9\u20ac");
    // Two escapes form one character: D83D and DE00 combine to 1F600, which is stored as UTF-8 and
    // not as two separate halves.
    EXPECT_EQ(table->at("pair"), "\U0001F600");
    EXPECT_EQ(table->at("Session was closed by server"), "Closed");
    // An entry without a value uses its key as the text.
    EXPECT_EQ(table->at("self"), "self");
    EXPECT_EQ(table->at("bare_key"), "bare.value");
    EXPECT_EQ(table->at("utf8"), "\u00fc");
    // Ten entries were given but "plain" occurs twice, so nine remain.
    EXPECT_EQ(table->size(), 9u);
}

TEST(StringsFileTest, ReadsByteOrderMarks) {
    const std::u16string text = u"\"k\" = \"\u00fc\U0001F600\";";
    // Writes the mark and then each 16-bit unit in the chosen byte order: 00FC becomes 00 FC or FC
    // 00.
    auto utf16 = [&](bool big) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
            // Built from a list of two characters, because the high byte of ASCII text is zero and
            // a C string would end there.
            bytes += big ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    for (const std::string& bytes :
         {utf16(false), utf16(true), std::string("\xEF\xBB\xBF\"k\" = \"\xC3\xBC\xF0\x9F\x98\x80\";")}) {
        auto table = StringsFile::parse(bytes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->at("k"), "\u00fc\U0001F600");
    }
}

TEST(StringsFileTest, RejectsMalformedText) {
    for (std::string_view bad : {
             "\"k\" = \"v\"",        // no semicolon
             "\"k\" = \"v;",         // unterminated text
             "\"k\" \"v\";",         // no equals sign
             "/* open comment",      // unterminated comment
             "\"k\" = ;",            // no value
             "\"k\" = \"\\u12\";",   // short escape
             "\"k\" = \"\\ud83d\";", // lone surrogate
             "{ \"k\" = \"v\"; }",   // not a flat table
             "\xFF\xFE\x22",         // odd UTF-16 length
         }) {
        EXPECT_FALSE(StringsFile::parse(bad)) << bad;
    }
    // A text with only comments is valid and gives an empty table. This differs from malformed
    // text or a file that can't be read, where there is no table at all.
    auto empty = StringsFile::parse("/* nothing */\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(StringsFile::read("/nonexistent/Localizable.strings"));
}

TEST(StringsFileTest, DamagedFilesNeverCrash) {
    const std::string valid = "/* c */ \"a\" = \"x\\u00e9\\\"y\";\n\"b\" = \"\\ud83d\\ude00\";\n";
    ASSERT_TRUE(StringsFile::parse(valid));
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        // Every third round replaces the text by a UTF-16 mark. Multiples of three are alternately
        // even and odd, so both byte orders occur. resize fills up with zero bytes to a total of 2
        // to 41, which gives odd lengths as well.
        if (round % 3 == 0) {
            bytes = round % 2 ? "\xFF\xFE" : "\xFE\xFF"; // UTF-16 marks with noise behind
            bytes.resize(2 + random() % 40);
        }
        for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
            // The position may equal the size, which means the end. Inserting and cutting accept
            // that, while erasing is skipped because no byte stands there.
            size_t at = random() % (bytes.size() + 1);
            switch (random() % 3) {
            case 0: bytes.insert(at, 1, static_cast<char>(random())); break;
            case 1:
                if (at < bytes.size())
                    bytes.erase(at, 1);
                break;
            default: bytes = bytes.substr(0, at); break;
            }
        }
        auto table = StringsFile::parse(bytes); // any outcome but a crash
        if (table) {
            for (const auto& [key, text] : *table) {
                // Bounds the output, so that damaged input can't make a table grow out of
                // proportion. The factor of two leaves room for an entry without a value, whose
                // key is stored a second time as its text.
                EXPECT_LE(key.size() + text.size(), bytes.size() * 2);
            }
        }
    }
}

// --- AppLocale -------------------------------------------------------------

TEST(AppLocaleTest, CodesAndRawValues) {
    EXPECT_EQ(AppLocale::allCases().size(), 13u);
    // A raw value is also the index into allCases, so inserting or reordering a language changes
    // both and the values after it.
    for (int raw = 0; raw < 13; ++raw) {
        ASSERT_TRUE(AppLocale::fromRawValue(raw));
        EXPECT_EQ(AppLocale::fromRawValue(raw)->rawValue(), raw);
        EXPECT_EQ(AppLocale::allCases()[static_cast<size_t>(raw)].rawValue(), raw);
    }
    EXPECT_FALSE(AppLocale::fromRawValue(13));
    EXPECT_FALSE(AppLocale::fromRawValue(-1));

    EXPECT_EQ(AppLocale::fromCode("pl"), AppLocale(AppLocale::Polish));
    // Codes must match exactly, letter case included. The folder name pl-PL is not a code, and
    // Portuguese is known only with its region.
    EXPECT_FALSE(AppLocale::fromCode("pl-PL"));
    EXPECT_EQ(AppLocale::fromCode("pt-BR"), AppLocale(AppLocale::PortugueseBrasil));
    EXPECT_FALSE(AppLocale::fromCode("pt"));
    EXPECT_FALSE(AppLocale::fromCode("EN"));
    EXPECT_EQ(AppLocale::fromCode("zh-Hant"), AppLocale(AppLocale::ChineseTraditional));

    // The names of one language serve different uses and can't be derived from each other: Polish
    // has the folder pl-PL but the code pl, and the prefix of countryCodeKey is upper case for
    // Korean but lower case for Arab.
    AppLocale polish = AppLocale::Polish;
    EXPECT_EQ(polish.resourceCode(), "pl-PL");
    EXPECT_EQ(polish.code(), "pl");
    EXPECT_EQ(AppLocale(AppLocale::PortugueseBrasil).localeIdentifier(), "pt_PT");
    EXPECT_EQ(AppLocale(AppLocale::ChineseTraditional).code(), "zh");
    EXPECT_EQ(AppLocale(AppLocale::ChineseTraditional).localeIdentifier(), "zh_CN");
    EXPECT_EQ(AppLocale(AppLocale::Korean).countryCodeKey(), "KO_code");
    EXPECT_EQ(AppLocale(AppLocale::Arab).countryCodeKey(), "ar_code");
    EXPECT_EQ(AppLocale(AppLocale::Arab).nativeName().size(), 25u);
    EXPECT_EQ(AppLocale(AppLocale::French).linkLanguage(), "fr-FR");
    // Some languages share an English value, which itself differs by method: German gives en-GB
    // for linkLanguage and en-US for tradingCentralLanguage.
    EXPECT_EQ(AppLocale(AppLocale::German).linkLanguage(), "en-GB");
    EXPECT_EQ(AppLocale(AppLocale::English).tradingCentralLanguage(), "en-US");
    EXPECT_EQ(AppLocale(AppLocale::Spanish).tradingCentralLanguage(), "es-ES");
    EXPECT_EQ(AppLocale(AppLocale::German).tradingCentralLanguage(), "en-US");

    std::set<std::string_view> resourceCodes;
    for (AppLocale l : AppLocale::allCases()) {
        resourceCodes.insert(l.resourceCode());
    }
    // The resource code names the language's folder, so two languages with the same code would
    // read the same texts.
    EXPECT_EQ(resourceCodes.size(), 13u);
}

TEST(AppLocaleTest, SystemLanguageMatching) {
    // Chinese is chosen by its script: Hant and Hans are recognised, while zh_CN without a script
    // falls back to English. For the other languages listed the region is ignored, so de_AT is
    // German. Unsupported and empty identifiers give English.
    const std::pair<const char*, AppLocale::Value> cases[] = {
        {"zh_Hant_TW", AppLocale::ChineseTraditional},
        {"zh_Hans_CN", AppLocale::ChineseSimple},
        {"zh_CN", AppLocale::English}, // no script code
        {"zh_Latn", AppLocale::English},
        {"pt_PT", AppLocale::PortugueseBrasil},
        {"pt_BR", AppLocale::PortugueseBrasil},
        {"pt", AppLocale::PortugueseBrasil},
        {"pl_PL", AppLocale::Polish},
        {"sv_SE", AppLocale::English},
        {"de_AT", AppLocale::German},
        {"ar_EG", AppLocale::Arab},
        {"", AppLocale::English},
    };
    for (auto [id, expected] : cases) {
        EXPECT_EQ(AppLocale::matching(id), AppLocale(expected)) << id;
    }
    SystemLocale::setIdentifier("ru_RU");
    EXPECT_EQ(AppLocale::systemLocale(), AppLocale(AppLocale::Russian));
    // The identifier is process-wide. The check before it is an EXPECT, so a mismatch still
    // reaches this reset.
    SystemLocale::reset();
}

// --- the switch ------------------------------------------------------------

class LanguageSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each folder has its own role: English is the base, German has both tables, French has
        // only a main table, and Russian is malformed because its entry lacks the closing
        // semicolon. Spanish has no folder. No language is switched here, so each test makes its
        // first switch itself.
        root_ = test::makeTempDir("quantelo-lproj");
        writeFile(root_ / "en.lproj/Localizable.strings",
                  "\"greeting\" = \"Hello\";\n\"only.en\" = \"English only\";\n\"both\" = \"EN both\";\n");
        writeFile(root_ / "de.lproj/Localizable.strings",
                  "\"greeting\" = \"Hallo\";\n\"both\" = \"DE main\";\n");
        writeFile(root_ / "de.lproj/LocalizedExt.strings",
                  "\"both\" = \"DE ext\";\n\"ext.only\" = \"Extra\";\n");
        writeFile(root_ / "fr.lproj/Localizable.strings", "\"greeting\" = \"Bonjour\";\n");
        writeFile(root_ / "ru.lproj/Localizable.strings", "\"greeting\" = broken");
        LanguageSwitch::setResourceRoot(root_);
        SystemLocale::setIdentifier("en_US");
    }
    void TearDown() override {
        // Leave the process on the application's real English table.
        LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
        // The order matters: the root has to point to the real resources before the language is
        // set, since that call reads the files.
        AppLocale::setLanguage(AppLocale::English);
        SystemLocale::reset();
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(LanguageSwitchTest, MergesEnglishLanguageAndExtTables) {
    // The tables are laid over each other in the order English, Localizable of the language,
    // LocalizedExt of the language, and a later one replaces equal keys. "both" exists in all
    // three and shows the last.
    AppLocale::setLanguage(AppLocale::German);
    EXPECT_EQ(AppLocale::current(), AppLocale(AppLocale::German));
    EXPECT_EQ(localized("greeting"), "Hallo");
    EXPECT_EQ(localized("only.en"), "English only"); // falls back to English
    EXPECT_EQ(localized("both"), "DE ext");          // LocalizedExt wins
    EXPECT_EQ(localized("ext.only"), "Extra");
    // An unknown key is returned as it is, unless the caller supplies a default.
    EXPECT_EQ(localized("missing.key"), "missing.key");
    EXPECT_EQ(LanguageSwitch::localizedString("missing.key", "Default"), "Default");
    // The table name does not matter for keys of the switched table.
    EXPECT_EQ(LanguageSwitch::localizedString("ext.only", {}, "Other"), "Extra");

    // English, the base itself, with its own extension table over it.
    writeFile(root_ / "en.lproj/LocalizedExt.strings", "\"both\" = \"EN ext\";\n");
    AppLocale::setLanguage(AppLocale::English);
    EXPECT_EQ(localized("greeting"), "Hello");
    EXPECT_EQ(localized("only.en"), "English only");
    EXPECT_EQ(localized("both"), "EN ext");
    // The German extension texts are gone, so a switch replaces the whole table and doesn't add to
    // the previous one.
    EXPECT_EQ(localized("ext.only"), "ext.only");
}

TEST_F(LanguageSwitchTest, SwitchesAtRunTimeAndKeepsTableOnFailure) {
    // Two successful switches come first, so that the texts kept after each failure below are
    // known to be German and can't be mistaken for the English base.
    AppLocale::setLanguage(AppLocale::French);
    EXPECT_EQ(localized("greeting"), "Bonjour");
    AppLocale::setLanguage(AppLocale::German);
    EXPECT_EQ(localized("greeting"), "Hallo");

    // No folder for Spanish: the language changes, the texts stay German.
    AppLocale::setLanguage(AppLocale::Spanish);
    // The current language and the loaded texts are separate: the language changes even when its
    // table can't be loaded.
    EXPECT_EQ(AppLocale::current(), AppLocale(AppLocale::Spanish));
    EXPECT_EQ(localized("greeting"), "Hallo");

    // A malformed table also keeps the previous texts.
    AppLocale::setLanguage(AppLocale::Russian);
    EXPECT_EQ(AppLocale::current(), AppLocale(AppLocale::Russian));
    // This key is answered by the German extension table, so the previous table was kept whole and
    // the English base was not loaded in its place.
    EXPECT_EQ(localized("both"), "DE ext");

    // A language folder without its own Localizable.strings keeps them too.
    fs::create_directories(root_ / "ja.lproj");
    writeFile(root_ / "ja.lproj/LocalizedExt.strings", "\"greeting\" = \"Konnichiwa\";");
    AppLocale::setLanguage(AppLocale::Japanese);
    EXPECT_EQ(localized("greeting"), "Hallo");

    // Without the English base nothing can be switched.
    fs::remove(root_ / "en.lproj/Localizable.strings");
    // The French folder is intact and was loaded above, so the missing base alone causes this
    // failure.
    AppLocale::setLanguage(AppLocale::French);
    EXPECT_EQ(localized("greeting"), "Hallo");
}

// A table belongs to the folder it was switched from: the same folder again
// keeps it, another drops it (its texts are the new folder's, or the keys).
TEST_F(LanguageSwitchTest, AnotherFolderDropsTheTableSwitchedFromTheEarlierOne) {
    AppLocale::setLanguage(AppLocale::German);
    // Setting the root that is already in use must not reload or drop anything.
    LanguageSwitch::setResourceRoot(root_);
    EXPECT_EQ(localized("ext.only"), "Extra");
    const fs::path empty = test::makeTempDir("quantelo-lproj-empty");
    LanguageSwitch::setResourceRoot(empty);
    EXPECT_EQ(localized("ext.only"), "ext.only");
    EXPECT_EQ(localized("greeting"), "greeting");
    // Returning to the first folder doesn't restore the German table, as setting a root never
    // switches the language. Until setLanguage is called again, "greeting" is found in the
    // folder's English file and the German extension key is not found at all.
    LanguageSwitch::setResourceRoot(root_);
    EXPECT_EQ(localized("ext.only"), "ext.only") << "switched again, not brought back";
    EXPECT_EQ(localized("greeting"), "Hello") << "the folder's own English";
    fs::remove_all(empty);
}

TEST_F(LanguageSwitchTest, KeysOutsideTheTableUseTheSystemLanguageFolder) {
    writeFile(root_ / "en.lproj/Other.strings", "\"other.key\" = \"Other EN\";");
    writeFile(root_ / "fr.lproj/Other.strings", "\"other.key\" = \"Autre FR\";");
    AppLocale::setLanguage(AppLocale::German);
    // The key is missing from the switched table, so the named table is read from the folder of
    // the system language, en_US here. The current language, German, has no part in this.
    EXPECT_EQ(LanguageSwitch::localizedString("other.key", {}, "Other"), "Other EN");
    SystemLocale::setIdentifier("fr_FR");
    EXPECT_EQ(LanguageSwitch::localizedString("other.key", {}, "Other"), "Autre FR");
    SystemLocale::setIdentifier("sv_SE"); // no folder: English
    EXPECT_EQ(LanguageSwitch::localizedString("other.key", {}, "Other"), "Other EN");
    // A table name containing a path finds no text, and the key comes back as for any unknown key.
    EXPECT_EQ(LanguageSwitch::localizedString("other.key", {}, "../Other"), "other.key");
}

TEST_F(LanguageSwitchTest, PerLanguageLookupIgnoresCurrentLanguage) {
    AppLocale::setLanguage(AppLocale::German);
    EXPECT_EQ(AppLocale::localizedString(AppLocale::English, "greeting"), "Hello");
    EXPECT_EQ(AppLocale::localizedString(AppLocale::French, "greeting"), "Bonjour");
    // There is no fallback here: English has this key, but the answer for French is empty, so a
    // caller can tell a missing translation. A language without a folder gives the same.
    EXPECT_FALSE(AppLocale::localizedString(AppLocale::French, "both"));
    EXPECT_FALSE(AppLocale::localizedString(AppLocale::Spanish, "greeting"));
    // Only Localizable.strings counts here.
    EXPECT_FALSE(AppLocale::localizedString(AppLocale::German, "ext.only"));
    // A key missing from the cached table is read again from the file.
    writeFile(root_ / "fr.lproj/Localizable.strings", "\"greeting\" = \"Salut\";\n\"both\" = \"FR\";\n");
    // French was already read above, when its file had no such key. Finding it now shows that a
    // miss isn't remembered.
    EXPECT_EQ(AppLocale::localizedString(AppLocale::French, "both"), "FR");
}

TEST_F(LanguageSwitchTest, LookupsRaceWithSwitches) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    std::atomic<int> bad{0};
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                auto text = localized("greeting");
                // "Hello" is allowed because readers may run before the first switch, when the
                // English file answers. Any other text, above all the key itself, would mean that
                // a reader saw a table while it was being replaced.
                if (text != "Hallo" && text != "Bonjour" && text != "Hello") {
                    ++bad;
                }
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        AppLocale::setLanguage(i % 2 ? AppLocale::German : AppLocale::French);
    }
    // The readers loop until they see this, so it must be set before join, which would otherwise
    // wait forever.
    stop = true;
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_EQ(bad.load(), 0);
}

// The application's own tables: every language folder exists and parses, and
// every key of a translation is also in the English base.
TEST(ApplicationStringsTest, EveryLanguageTableIsWellFormed) {
    const fs::path root = test::sourceRoot() / "app/resources";
    auto english = StringsFile::read(root / "en.lproj/Localizable.strings");
    ASSERT_TRUE(english);
    for (const char* key : {"nothing", "general.trading.points", "general.trading.pips"}) {
        EXPECT_TRUE(english->count(key)) << key;
    }
    for (AppLocale l : AppLocale::allCases()) {
        // Built from the resource code like the folder a switch uses, so a language whose code and
        // folder name differ fails here.
        const fs::path folder = root / (std::string(l.resourceCode()) + ".lproj");
        auto main = StringsFile::read(folder / "Localizable.strings");
        auto ext = StringsFile::read(folder / "LocalizedExt.strings");
        ASSERT_TRUE(main) << folder;
        ASSERT_TRUE(ext) << folder;
        for (const auto* table : {&*main, &*ext}) {
            for (const auto& [key, text] : *table) {
                // A translated key without an English text would show up as a bare key in
                // languages that lack it. The one exception is the English extension table, which
                // may add keys of its own; comparing the pointer tells which of the two tables is
                // being read.
                EXPECT_TRUE(english->count(key) || (l == AppLocale::English && table == &*ext))
                    << key << " in " << folder << " has no English text";
            }
        }
    }
}

} // namespace
} // namespace quantelo
