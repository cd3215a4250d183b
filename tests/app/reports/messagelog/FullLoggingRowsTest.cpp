// The message log's rows: the seven texts a logged message shows, from the
// record's masked texts only.

#include "MessageLogTestSupport.h"
#include "support/ScopedMachineTimeZone.h"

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
    // Has to come before the row is made, since the row's cells are built from the columns this
    // sets up.
    adapter->setUp(false);
    const auto row = FullLoggingRowItem::make(record, adapter->columnsDictionary);
    std::map<std::string, std::string> texts;
    for (const char* key : FullLoggingTableAdapter::kColumnKeys) {
        const auto column = adapter->columnsDictionary.column(key);
        EXPECT_NE(column, nullptr) << key;
        if (column) {
            CellItem* cell = row->cellFor(*column);
            // A cell without text gives "", while a column the row has no cell for gives "<no
            // cell>", so a failing comparison tells the two apart.
            texts[key] = cell != nullptr ? cell->stringValue().value_or("") : "<no cell>";
        }
    }
    return texts;
}

TEST(FullLoggingRowsTest, TheSevenColumnsOfALoggedMessage) {
    test::MessageLogWorld world;
    // `longTextStart` is just the beginning of the long text; what follows it depends on the
    // message's fields.
    struct Case {
        const char* name;
        std::shared_ptr<KXMessageWrapper> record;
        std::string messageName;
        std::string direction;
        std::string server;
        std::string longTextStart;
    };
    // The type's number shows beside the name, so types without a case can still be told apart:
    // 999 gives "none (999)" and a missing type "none (-1)". The first and the last case leave
    // direction and server at the helper's defaults.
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
        // Searching backwards from position 0 can match at the start alone, so this is a
        // starts-with test.
        EXPECT_EQ(texts.at("Message with fields names").rfind(c.longTextStart, 0), 0u)
            << texts.at("Message with fields names");
        // The text depends on the record's moment and the machine's zone, so its presence is
        // enough here; the format has its own test below.
        EXPECT_FALSE(texts.at("Time").empty());
    }
}

TEST(FullLoggingRowsTest, APasswordShowsMaskedInBothTexts) {
    test::MessageLogWorld world;
    // The login is there as an ordinary field beside the two secrets.
    const auto record = loggedMessage(42, [](Message& m) {
        setString(m, FieldID::login, "demo");
        setString(m, FieldID::password, "hunter2-secret");
        setString(m, FieldID::accessToken, "token-abcdef");
    });
    const auto texts = rowTexts(record);
    // Looks through all the columns, not just the two that print fields, so a secret cannot turn
    // up in another one unnoticed.
    for (const char* key : FullLoggingTableAdapter::kColumnKeys) {
        EXPECT_EQ(texts.at(key).find("hunter2-secret"), std::string::npos) << key;
        EXPECT_EQ(texts.at(key).find("token-abcdef"), std::string::npos) << key;
    }
    EXPECT_NE(texts.at("Fields").find("'**********'"), std::string::npos);
    // The mask does not follow the secret's length: 14 characters of password give ten asterisks.
    EXPECT_NE(texts.at("Message with fields names").find("password[4]='**********'"), std::string::npos);
}

TEST(FullLoggingRowsTest, TheTimeFollowsTheLocalesClockInTheMachinesZone) {
    // 2001-01-01 plus a day, 13:05:09.25 UTC, shown in the machine's zone:
    // whole-hour, half-hour and quarter-hour offsets, and a zone whose local
    // day is already the next one.
    const double moment = 86400.0 + 13 * 3600 + 5 * 60 + 9.25;
    struct Case {
        const char* zone;
        const char* twelve;
        const char* twentyFour;
    };
    // Kathmandu is 5:45 ahead: 13:05 becomes 18:50, or 6:50 PM. Chatham in January is 13:45 ahead:
    // 26:50, so 2:50 on the next day. Hours have no leading zero, minutes and seconds do, and the
    // quarter second is written as four digits, 2500.
    const Case cases[] = {
        {"UTC", "1:05:09:2500 PM", "13:05:09:2500"},
        {"America/New_York", "8:05:09:2500 AM", "8:05:09:2500"},
        {"Asia/Kolkata", "6:35:09:2500 PM", "18:35:09:2500"},
        {"Asia/Kathmandu", "6:50:09:2500 PM", "18:50:09:2500"},
        {"Pacific/Chatham", "2:50:09:2500 AM", "2:50:09:2500"},
        {"Pacific/Marquesas", "3:35:09:2500 AM", "3:35:09:2500"},
    };
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The locale alone decides between the two clocks; the zone only shifts the hour.
    EXPECT_TRUE(FullLoggingRowItem::usesTwelveHourClock(english));
    EXPECT_FALSE(FullLoggingRowItem::usesTwelveHourClock(german));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Made before the texts are asked for, and anew in each pass, so a case does not see the
        // zone of the one before.
        const test::ScopedMachineTimeZone zone(c.zone);
        EXPECT_EQ(FullLoggingRowItem::timeText(moment, english), c.twelve);
        EXPECT_EQ(FullLoggingRowItem::timeText(moment, german), c.twentyFour);
    }
}

} // namespace
} // namespace quantelo
