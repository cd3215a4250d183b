// The time-zone list above the clock: its rows in order (the computer's zone,
// the server's, the user's checked zones west to east, the editor's row),
// their texts, and a choice that sets the formatters' zone, posts one
// notice and closes the list.

#include "workspace/main/TimeZoneController.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

TimeZoneCustom zone(const char* id, const char* abbreviation, std::int64_t offset, bool checked) {
    return TimeZoneCustom{abbreviation, id, offset, checked};
}

class TimeZoneControllerTest : public ::testing::Test {
protected:
    TimeZoneControllerTest() {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        services.localTimeZone = [] { return std::string("Europe/Berlin"); };
        services.userZones = [this] { return userZones; };
        services.serverTimeZone = [this] { return serverZone; };
        services.notifications = center;
        observer = observe(center, TimeZoneController::timeZoneChangedNotification,
                           [this](const Notification&) { ++notices; });
    }

    std::vector<QString> texts(const TimeZoneController& list) const {
        std::vector<QString> out;
        for (int row = 0; row < list.tableView->count(); ++row) {
            out.push_back(list.tableView->item(row)->text());
        }
        return out;
    }

    test::ScopedManualMainQueue mainQueue;
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    TimeZoneController::Services services;
    std::optional<std::vector<TimeZoneCustom>> userZones;
    std::optional<std::string> serverZone;
    int notices = 0;
    ObserverRegistration observer;
};

TEST_F(TimeZoneControllerTest, RowsComeInTheirOrderWithTheirTexts) {
    // No file: the server's row (no zone yet: its text alone) and the editor's.
    {
        TimeZoneController list(services);
        EXPECT_EQ(texts(list), (std::vector<QString>{"Server time zone", "Customize…"}));
    }
    serverZone = "America/New_York";
    userZones = std::vector<TimeZoneCustom>{
        zone("Asia/Tokyo", "GMT+9", 32400, true),
        zone("Europe/Berlin", "GMT+1", 3600, false), // the computer's: first, though unchecked
        zone("Europe/London", "GMT", 0, false),      // unchecked: never listed
        zone("Africa/Lagos", "GMT+1", 3600, true),
        zone("Europe/Paris", "GMT+1", 3600, true), // same offset: file order kept
    };
    TimeZoneController list(services);
    const std::vector<QString> rows = texts(list);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "Local time zone (GMT+1)");
    EXPECT_EQ(rows[1], "Server time zone");
    EXPECT_EQ(rows[2], "(GMT+1) Africa/Lagos");
    EXPECT_EQ(rows[3], "(GMT+1) Europe/Paris");
    EXPECT_EQ(rows[4], "(GMT+9) Asia/Tokyo");
    EXPECT_EQ(rows[5], "Customize…");
    EXPECT_FALSE(list.checkedTimeZones[1].abbreviation.empty()) << "the server's zone is known";
}

TEST_F(TimeZoneControllerTest, AChoiceSetsTheZonePostsOnceAndClosesTheList) {
    userZones = std::vector<TimeZoneCustom>{zone("Asia/Tokyo", "GMT+9", 32400, true),
                                            zone("No/Such_Zone", "X", 40000, true)};
    QWidget popup(nullptr, Qt::Popup);
    auto* list = new TimeZoneController(services, &popup);
    popup.show();
    ASSERT_EQ(list->checkedTimeZones.size(), 4u);

    EXPECT_TRUE(list->selectRow(1));
    mainQueue.queue().drain();
    EXPECT_EQ(FormatType::globalTimeZone(), "Asia/Tokyo");
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(popup.isVisible());

    // A zone no database knows, or the server's row before the server named
    // one, selects the computer's zone.
    EXPECT_TRUE(list->selectRow(2));
    EXPECT_EQ(list->selectedTimeZone, "Europe/Berlin");
    EXPECT_TRUE(list->selectRow(0));
    EXPECT_EQ(list->selectedTimeZone, "Europe/Berlin");
    serverZone = "America/New_York";
    EXPECT_TRUE(list->selectRow(0));
    EXPECT_EQ(FormatType::globalTimeZone(), "America/New_York");
    mainQueue.queue().drain();
    EXPECT_EQ(notices, 4);

    // The editor's row never stays selected: it opens the editor.
    EXPECT_FALSE(list->selectRow(3));
    ASSERT_TRUE(list->editor);
    list->editor->close();
}

} // namespace
} // namespace quantelo
