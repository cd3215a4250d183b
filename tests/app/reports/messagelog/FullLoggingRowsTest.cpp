// The message log's rows: the seven texts a logged message shows, from the
// record's masked texts only.

#include "MessageLogTestSupport.h"

#include "codec/wire/Group.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "reports/messagelog/FullLoggingTableAdapter.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quantelo {
namespace {

using test::loggedMessage;

// The seven texts of the record's row, by column key.
std::map<std::string, std::string> rowTexts(const std::shared_ptr<KXMessageWrapper>& record) {
    auto adapter = std::make_shared<FullLoggingTableAdapter>();
    adapter->setUp(false);
    const auto row = FullLoggingRowItem::make(record, adapter->columnsDictionary);
    std::map<std::string, std::string> texts;
    for (const char* key : FullLoggingTableAdapter::kColumnKeys) {
        const auto column = adapter->columnsDictionary.column(key);
        EXPECT_NE(column, nullptr) << key;
        if (column) {
            CellItem* cell = row->cellFor(*column);
            texts[key] = cell != nullptr ? cell->stringValue().value_or("") : "<no cell>";
        }
    }
    return texts;
}

TEST(FullLoggingRowsTest, TheSevenColumnsOfALoggedMessage) {
    test::MessageLogWorld world;
    struct Case {
        const char* name;
        std::shared_ptr<KXMessageWrapper> record;
        std::string messageName;
        std::string direction;
        std::string server;
        std::string longTextStart;
    };
    const Case cases[] = {
        {"a received logon", loggedMessage(42, [](Message& m) { setString(m, FieldID::login, "demo"); }),
         "logon (42)", "Input", "demo.example:443", "logon[42]="},
        {"a type no case has", loggedMessage(999, {}, KXMessageWrapperDirection::output, "10.0.0.1", 8443),
         "none (999)", "Output", "10.0.0.1:8443", "none[999]="},
        {"no type at all", loggedMessage(-1), "none (-1)", "Input", "demo.example:443", "none[-1]="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto texts = rowTexts(c.record);
        EXPECT_EQ(texts.at("Message name"), c.messageName);
        EXPECT_EQ(texts.at("Direction"), c.direction);
        EXPECT_EQ(texts.at("Server"), c.server);
        EXPECT_EQ(texts.at("Session"), "session-7");
        EXPECT_EQ(texts.at("Fields"), c.record->description());
        EXPECT_EQ(texts.at("Message with fields names").rfind(c.longTextStart, 0), 0u)
            << texts.at("Message with fields names");
        EXPECT_FALSE(texts.at("Time").empty());
    }
}

TEST(FullLoggingRowsTest, APasswordShowsMaskedInBothTexts) {
    test::MessageLogWorld world;
    const auto record = loggedMessage(42, [](Message& m) {
        setString(m, FieldID::login, "demo");
        setString(m, FieldID::password, "hunter2-secret");
        setString(m, FieldID::accessToken, "token-abcdef");
    });
    const auto texts = rowTexts(record);
    for (const char* key : FullLoggingTableAdapter::kColumnKeys) {
        EXPECT_EQ(texts.at(key).find("hunter2-secret"), std::string::npos) << key;
        EXPECT_EQ(texts.at(key).find("token-abcdef"), std::string::npos) << key;
    }
    EXPECT_NE(texts.at("Fields").find("'**********'"), std::string::npos);
    EXPECT_NE(texts.at("Message with fields names").find("password[4]='**********'"), std::string::npos);
}

TEST(FullLoggingRowsTest, TheTimeFollowsTheLocalesClock) {
    // 2001-01-01 plus a day, 13:05:09.25 UTC; the zone is the system's, so
    // only the form is checked.
    const double moment = 86400.0 + 13 * 3600 + 5 * 60 + 9.25;
    const std::string twelve =
        FullLoggingRowItem::timeText(moment, QLocale(QLocale::English, QLocale::UnitedStates));
    const std::string twentyFour =
        FullLoggingRowItem::timeText(moment, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(FullLoggingRowItem::usesTwelveHourClock(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_FALSE(FullLoggingRowItem::usesTwelveHourClock(QLocale(QLocale::German, QLocale::Germany)));
    // Minutes, seconds and four fraction digits whatever the zone's whole hours.
    EXPECT_NE(twelve.find(":05:09:2500"), std::string::npos) << twelve;
    EXPECT_NE(twentyFour.find(":05:09:2500"), std::string::npos) << twentyFour;
    EXPECT_TRUE(twelve.ends_with("AM") || twelve.ends_with("PM")) << twelve;
    EXPECT_TRUE(twentyFour.ends_with(":2500")) << twentyFour;
    const int hour = std::stoi(twentyFour.substr(0, twentyFour.find(':')));
    EXPECT_GE(hour, 0);
    EXPECT_LE(hour, 23);
    const int twelveHour = std::stoi(twelve.substr(0, twelve.find(':')));
    EXPECT_GE(twelveHour, 1);
    EXPECT_LE(twelveHour, 12);
}

} // namespace
} // namespace quantelo
