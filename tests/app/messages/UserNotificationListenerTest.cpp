/*
 * Posts store events through a notification centre and checks what the listener makes of them: an
 * alert box, a system notice, a sound, a dialog or nothing. The fixture's listener writes every
 * outcome into plain lists, and the tests read those straight after posting, with no event loop
 * between. The two gathering tests replace it with a listener that has no box callback, so real
 * boxes pass through the application-wide alert queue and Qt events must be processed before the
 * current box is read. That queue and the colour theme are shared by the whole process, so those
 * tests answer every box they open, and the one that switches themes ends on the light one.
 */
#include "AlortTestSupport.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"

#include "accounts/CloseAccountResponse.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "messages/alerts/AlortDynBuilder.h"
#include "messages/alerts/UserNotificationListener.h"
#include "platform/SystemNotifications.h"
#include "services/EventItem.h"
#include "settings/SoundManager.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

#include <tuple>

#include <cmath>
#include <map>

namespace quantelo {
namespace {

// Notes each sound in the order asked for and plays none, since the override never calls the base.
// The switches the tests flip, such as shouldDisableAllSounds, are the base class's own.
class RecordingSounds final : public SoundManager {
public:
    RecordingSounds() : SoundManager(nullptr) {}
    void playSound(ESoundType type) override { played.push_back(type); }
    std::vector<ESoundType> played;
};

// What a box held, copied out as plain values because the box itself is deleted before a test can
// look at it.
struct Shown {
    AlertStyle style;
    std::string title;
    std::string message;
    std::optional<QColor> colour;
};

// The fired alert's bell as the box shows it: its disc in the importance's
// colour, its bell still white on it.
double luminance(const QColor& color) {
    // Undoes the sRGB curve for one channel in the range 0 to 1: straight division near black, a
    // power above it. 0 stays 0, and 1 gives (1.055 / 1.055)^2.4 = 1.
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter and the result is
// at least 1. White on black gives 1.05 / 0.05 = 21; a colour on itself gives 1. The 0.05 also
// keeps the divisor above zero.
double contrast(const QColor& one, const QColor& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The bell as drawn: its disc in the colour, the bell on it and the disc on
// the box's ground each at least 3:1.
void expectBellOf(const Alert& box, const QColor& colour) {
    // A fatal check here leaves only this helper, not the test that called it, so the caller
    // carries on with its own next step.
    ASSERT_NE(box.icon, nullptr);
    const QImage picture = box.icon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(picture.isNull());
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Only opaque pixels count. The smoothed rim of the disc is partly transparent and
            // would add blended shades that belong to neither disc nor bell.
            if (qAlpha(pixel) == 255) {
                ++counts[pixel];
            }
        }
    }
    ASSERT_FALSE(counts.empty());
    const auto byCount = [](const auto& a, const auto& b) { return a.second < b.second; };
    // The disc covers more of the picture than the bell does, so its colour is the commonest.
    const auto most = std::max_element(counts.begin(), counts.end(), byCount);
    const QColor disc(most->first);
    // The names compare as #rrggbb, so a transparency in the expected colour plays no part.
    EXPECT_EQ(disc.name().toStdString(), colour.name().toStdString()) << "the disc";
    // The bell: the commonest colour far from the disc's.
    std::map<QRgb, int> marks;
    int marked = 0;
    for (const auto& [pixel, count] : counts) {
        // The limit is lower than the 3.0 asked for below on purpose: a bell at 2.5 is still found
        // here and then fails with its colour named, while blended shades close to the disc's drop
        // out.
        if (contrast(QColor(pixel), disc) >= 2.0) {
            marks[pixel] = count;
            marked += count;
        }
    }
    // More than a few stray pixels must stand out. This also makes sure that marks has an entry
    // before its largest is dereferenced.
    ASSERT_GT(marked, 20) << "the bell on its disc";
    const QColor mark(std::max_element(marks.begin(), marks.end(), byCount)->first);
    EXPECT_GE(contrast(mark, disc), 3.0)
        << "the bell " << mark.name().toStdString() << " on its disc " << disc.name().toStdString();
    // The ground comes from the box's own palette, so the check follows whichever theme the box
    // has taken.
    const QColor ground = box.palette().color(QPalette::Window);
    EXPECT_GE(contrast(disc, ground), 3.0)
        << "the disc " << disc.name().toStdString() << " on the box " << ground.name().toStdString();
}

// Members are destroyed in reverse order. The listener is declared last and so goes first, while
// the sounds, recorders and world that its services point to are still alive; the manual queue is
// declared first and outlives them all.
class UserNotificationListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the boxes are widgets, and Qt builds no widget without an
        // application object.
        test::testApplication();
        context = alorts.context();
        workspaces = std::make_shared<WorkspaceManager>();
        UserNotificationListener::Services services;
        services.notifications = alorts.center;
        services.alorts = alorts.alortEnvironment();
        services.settings = alorts.world.settings;
        services.workspaces = workspaces;
        services.system = system;
        // A bare pointer: the fixture keeps ownership, so the recorder has to outlive the
        // listener.
        services.sounds = &sounds;
        // The flag is kept with the response because it tells the two callers apart: true when the
        // answer has just arrived, false when the user clicked its notice.
        services.showCloseAccountDialog = [this](std::shared_ptr<const CloseAccountResponse> response,
                                                 bool onlyIfOpen) {
            closeDialogs.emplace_back(response, onlyIfOpen);
        };
        services.openEvent = [this](const std::shared_ptr<const EventItem>& item) {
            opened.push_back(item->id);
        };
        // Takes the box over in place of the queue. Its values must be copied before the delete,
        // and a box without a title label or message is recorded with an empty string. Since no
        // box stays open here, nothing can be gathered into an earlier one.
        services.presentBox = [this](Alert& box) {
            shown.push_back({box.style(), box.titleLabel ? box.titleLabel->text().toStdString() : "",
                             box.message ? box.message->toStdString() : "", box.imageColor});
            delete &box;
        };
        listener = std::make_unique<UserNotificationListener>(std::move(services));
    }

    // Sends one event the way the store does and returns the very item that was sent, so a test
    // can compare its id or put it in the cache. The title is fixed; the object is empty unless
    // the test gives one.
    std::shared_ptr<const EventItem> post(EventType type, std::any object = {},
                                          std::optional<std::string> text = "Text") {
        EventItem::Fields fields;
        fields.eventType = type;
        fields.title = "Title";
        fields.informationText = std::move(text);
        fields.eventObject = std::move(object);
        auto item = std::make_shared<const EventItem>(std::move(fields));
        alorts.center->post(Notification(StoreNotification::userNotification(), item));
        return item;
    }

    test::ScopedManualMainQueue queue;
    test::AlortWorld alorts;
    PanelContext context;
    std::shared_ptr<WorkspaceManager> workspaces;
    std::shared_ptr<RecordingSystemNotifications> system = std::make_shared<RecordingSystemNotifications>();
    RecordingSounds sounds;
    std::vector<std::pair<std::shared_ptr<const CloseAccountResponse>, bool>> closeDialogs;
    // One entry for each call, so an event opened twice shows up twice.
    std::vector<std::int64_t> opened;
    std::vector<Shown> shown;
    std::unique_ptr<UserNotificationListener> listener;
};

// One listener serves the whole table. Each row sets every switch it depends on and the recorders
// are emptied before the post, so no row leans on the one before it.
TEST_F(UserNotificationListenerTest, EachEventBecomesABoxANoticeOrNothing) {
    using Sound = SoundManager::ESoundType;
    struct Case {
        const char* name;
        EventType type;
        // With deal tickets off, a filled order gives neither notice nor sound.
        bool tickets;
        bool allSoundsOff;
        // Empty means that no box may appear.
        std::optional<AlertStyle> box;
        bool notice;
        // The sound flag carried by the notice itself, apart from the sounds the application
        // plays. A plain event sets the flag and plays nothing; a filled order plays its sound and
        // leaves the flag off.
        bool noticeSound;
        std::vector<Sound> played;
        // The sound manager's switch of the banners' sound.
        bool systemSound = true;
    };
    const Case cases[] = {
        {"warning: an error box only",
         EventType::warning,
         true,
         false,
         AlertStyle::errorStyle,
         false,
         false,
         {}},
        {"urgent system event",
         EventType::systemUrgent,
         true,
         false,
         AlertStyle::errorStyle,
         false,
         false,
         {}},
        {"filled, tickets on: a notice and the order sound",
         EventType::filled,
         true,
         false,
         std::nullopt,
         true,
         false,
         {Sound::order}},
        {"filled, tickets off: nothing", EventType::filled, false, false, std::nullopt, false, false, {}},
        {"modified", EventType::modify, true, false, std::nullopt, true, false, {Sound::modify}},
        // Every other order event and a margin call: the order sound.
        {"created", EventType::create, true, false, std::nullopt, true, false, {Sound::order}},
        {"accepted", EventType::accepted, true, false, std::nullopt, true, false, {Sound::order}},
        {"rejected", EventType::reject, true, false, std::nullopt, true, false, {Sound::order}},
        {"removed", EventType::remove, true, false, std::nullopt, true, false, {Sound::order}},
        {"margin call", EventType::marginCall, true, false, std::nullopt, true, false, {Sound::order}},
        {"business reject",
         EventType::businessReject,
         true,
         false,
         std::nullopt,
         true,
         false,
         {Sound::reject}},
        {"event: the centre's sound", EventType::event, true, false, std::nullopt, true, true, {}},
        {"event, all sounds off: silent", EventType::event, true, true, std::nullopt, true, false, {}},
        {"event, the banners' sound off: silent",
         EventType::event,
         true,
         false,
         std::nullopt,
         true,
         false,
         {},
         false},
        {"filled, the banners' sound off: still the order sound",
         EventType::filled,
         true,
         false,
         std::nullopt,
         true,
         false,
         {Sound::order},
         false},
    };
    for (const Case& c : cases) {
        alorts.world.settings->activateDealTickets = c.tickets;
        sounds.shouldDisableAllSounds = c.allSoundsOff;
        sounds.systemEnabled = c.systemSound;
        sounds.played.clear();
        shown.clear();
        system->scheduled.clear();
        const auto item = post(c.type);
        // Fatal, because the checks below index the first entry.
        ASSERT_EQ(shown.size(), c.box ? 1U : 0U) << c.name;
        if (c.box) {
            EXPECT_EQ(shown[0].style, *c.box) << c.name;
            EXPECT_EQ(shown[0].title, "Title") << c.name;
            EXPECT_EQ(shown[0].message, "Text") << c.name;
        }
        ASSERT_EQ(system->scheduled.size(), c.notice ? 1U : 0U) << c.name;
        if (c.notice) {
            const SystemNotice& notice = system->scheduled[0];
            EXPECT_EQ(notice.title, "Title") << c.name;
            EXPECT_EQ(notice.informativeText, "Text") << c.name;
            EXPECT_EQ(notice.actionTitle, "View") << c.name;
            // The id travels as decimal text and is the only link from a clicked notice back to
            // its event.
            EXPECT_EQ(notice.userInfo.at("id"), std::to_string(item->id)) << c.name;
            EXPECT_EQ(notice.sound, c.noticeSound) << c.name;
        }
        // The whole list is compared, so a sound played twice or an extra one fails as well.
        EXPECT_EQ(sounds.played, c.played) << c.name;
    }
    // Not an event item: nothing.
    shown.clear();
    system->scheduled.clear();
    // The right notification name with a string in place of an event item: the listener has to
    // check the type it was given and leave the rest alone.
    alorts.center->post(Notification(StoreNotification::userNotification(), std::string("x")));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(system->scheduled.empty());
}

// Fired alerts open one box that names the instrument and blocks no window;
// those that fire while it is open are gathered into it, and its second
// button opens the event log.
TEST_F(UserNotificationListenerTest, FiredAlertsGatherIntoOneBoxThatBlocksNothing) {
    int eventLogs = 0;
    // No box callback this time, so the boxes go to the application's queue. The sounds, settings,
    // workspaces and system notices are left out too.
    UserNotificationListener::Services services;
    services.notifications = alorts.center;
    services.alorts = alorts.alortEnvironment();
    // The counter is a local captured by reference, while the listener lives until the fixture
    // goes. The callback must not run after the test body, which is one more reason to leave no
    // box open.
    services.openEventLog = [&eventLogs] { ++eventLogs; };
    listener = std::make_unique<UserNotificationListener>(std::move(services));
    // The real palette: the bell is measured against it.
    ColorManager::applyTheme(ColorTheme::light);
    AlertQueue& boxes = AlertQueue::application();
    // Every call makes an alert of its own. It is wrapped as a shared pointer to const because
    // std::any gives a value back only under the exact type that was stored.
    const auto fire = [this](AlortImportance importance) {
        AlortModel fired = alorts.storedAlort(3, AlortStatus::deactivate);
        fired.event = AlortEvent::executed;
        fired.importance = importance;
        fired.message = "Watch it";
        post(EventType::alort, std::make_shared<const AlortModel>(fired));
    };
    fire(AlortImportance::high);
    // The box opens from the event loop, so reading the current box before this would be too
    // early.
    QCoreApplication::processEvents();
    Alert* box = boxes.current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->style(), AlertStyle::alortOk);
    EXPECT_EQ(box->titleLabel->text(), QStringLiteral("Alert: ACME"));
    EXPECT_EQ(box->message, QStringLiteral("Watch it"));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    expectBellOf(*box, Colors::shared().chart_AlortImportanceHighDivider());
    EXPECT_TRUE(box->noButton->isVisible());
    EXPECT_EQ(box->noButton->text(), QStringLiteral("Event Log"));
    EXPECT_FALSE(box->secondMessageLbl->isVisible());

    // These are low and the open box is high: the box stays the same object. Thirteen have fired
    // by the end, and the line counts the twelve after the first.
    for (int at = 0; at < 12; ++at) {
        fire(AlortImportance::low);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.current(), box);
    EXPECT_EQ(boxes.waiting(), 0U) << "gathered, not queued";
    EXPECT_EQ(box->secondMessageLbl->text(), QStringLiteral("12 more alerts fired"));
    EXPECT_TRUE(box->secondMessageLbl->isVisible());

    // One click does two things: it closes the box and calls the event log once.
    box->noButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(eventLogs, 1);
    EXPECT_FALSE(boxes.current());

    // The next firing opens a box of its own again.
    fire(AlortImportance::medium);
    QCoreApplication::processEvents();
    ASSERT_TRUE(boxes.current());
    // The count belongs to a box, not to the listener's lifetime, so the earlier twelve must not
    // show up again.
    EXPECT_NE(boxes.current()->secondMessageLbl->text(), QStringLiteral("12 more alerts fired"));
    boxes.current()->okAction();
    QCoreApplication::processEvents();
    EXPECT_FALSE(boxes.current());
    EXPECT_EQ(eventLogs, 1) << "OK opens nothing";

    // Each importance its own bell, in both themes.
    const auto folder = test::artefactFolder("messages");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        // Read after the theme is applied, so the expected colours in the list below belong to the
        // same palette as the box.
        const Colors& colors = Colors::shared();
        for (const auto& [importance, colour, name] :
             {std::tuple{AlortImportance::low, colors.chart_AlortImportanceLowDivider(), "low"},
              std::tuple{AlortImportance::medium, colors.chart_AlortImportanceMediumDivider(), "medium"},
              std::tuple{AlortImportance::high, colors.chart_AlortImportanceHighDivider(), "high"}}) {
            SCOPED_TRACE(name);
            fire(importance);
            QCoreApplication::processEvents();
            Alert* fired = boxes.current();
            ASSERT_TRUE(fired);
            expectBellOf(*fired, colour);
            // One picture for each importance and theme, six in all, for example
            // fired-alert-low-dark.png.
            fired->grab().save(
                QString::fromStdString((folder / (std::string("fired-alert-") + name +
                                                  (theme == ColorTheme::dark ? "-dark" : "-light") + ".png"))
                                           .string()));
            // Answered before the next round. Otherwise the next alert would be gathered into this
            // box and the old importance's bell would be measured.
            fired->okAction();
            QCoreApplication::processEvents();
        }
    }
    // A box open through a live switch takes the new theme's disc and bell.
    ColorManager::applyTheme(ColorTheme::light);
    fire(AlortImportance::medium);
    QCoreApplication::processEvents();
    Alert* open = boxes.current();
    ASSERT_TRUE(open);
    expectBellOf(*open, Colors::shared().chart_AlortImportanceMediumDivider());
    // The same box is measured before and after. The expected colour is asked for again, because
    // the accessor answers for the theme in force.
    ColorManager::applyTheme(ColorTheme::dark);
    QCoreApplication::processEvents();
    expectBellOf(*open, Colors::shared().chart_AlortImportanceMediumDivider());
    open->okAction();
    QCoreApplication::processEvents();
    // Back to light, as the theme outlasts this test.
    ColorManager::applyTheme(ColorTheme::light);

    // Never a notice; without its alert no box either.
    post(EventType::alort);
    QCoreApplication::processEvents();
    EXPECT_FALSE(boxes.current());
}

TEST_F(UserNotificationListenerTest, LoginConflictWaitsForAWorkspace) {
    // With tickets on, the deal ticket switch cannot be the reason for the silence below.
    alorts.world.settings->activateDealTickets = true;
    // The same localized text the listener compares with, so the test does not depend on its
    // wording.
    const std::string conflict = localized("LOGIN_MULTICONNECTION_POLICY_ERROR");
    post(EventType::error, {}, conflict);
    EXPECT_TRUE(system->scheduled.empty());
    workspaces->workspaces.push_back(std::make_shared<Workspace>());
    post(EventType::error, {}, conflict);
    // The same event twice, with only the workspace list changed between. A total of one shows
    // that the first was dropped and not sent along with the second.
    EXPECT_EQ(system->scheduled.size(), 1U);
}

TEST_F(UserNotificationListenerTest, ClickOpensEveryEventOfItsId) {
    alorts.world.settings->activateDealTickets = true;
    auto response = std::make_shared<const CloseAccountResponse>();
    const auto filled = post(EventType::filled);
    // Does two things at once: it hands the response to the dialog callback and also schedules a
    // notice.
    const auto closing = post(EventType::closeAccount, response);
    // The answer arriving: only over an open dialog.
    ASSERT_EQ(closeDialogs.size(), 1U);
    EXPECT_TRUE(closeDialogs[0].second);
    ASSERT_EQ(system->scheduled.size(), 2U);
    EXPECT_EQ(system->scheduled[1].imageName, "ic_push_info");
    // The filled event is listed twice, so one click has to open it twice. The cache is set only
    // now, after the notices went out, because the lookup happens at the click.
    alorts.world.cache->eventItems.set({filled, closing, filled});

    system->activate(0);
    EXPECT_EQ(opened, (std::vector<std::int64_t>{filled->id, filled->id}));
    system->activate(1);
    ASSERT_EQ(closeDialogs.size(), 2U);
    // A click may open the dialog afresh, so the flag is now false, with the same response object
    // as before.
    EXPECT_FALSE(closeDialogs[1].second);
    EXPECT_EQ(closeDialogs[1].first, response);

    opened.clear();
    // No id, an empty one, digits followed by a letter, and a number that no cached event has. A
    // parser that stops at the first letter would take "12x" for 12.
    for (const std::map<std::string, std::string>& bad :
         {std::map<std::string, std::string>{}, {{"id", ""}}, {{"id", "12x"}}, {{"id", "999999"}}}) {
        system->activateWith(bad);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(closeDialogs.size(), 2U);
}

// Warnings, urgent system events and exercises each open one box that blocks
// nothing; the events of its kind that come while it is open or waiting are
// counted into it, and its second button opens the event log. Once answered,
// the next event of the kind opens a box of its own again.
TEST_F(UserNotificationListenerTest, UrgentEventsGatherIntoOneBoxOfTheirKindThatBlocksNothing) {
    int eventLogs = 0;
    UserNotificationListener::Services services;
    services.notifications = alorts.center;
    services.alorts = alorts.alortEnvironment();
    services.openEventLog = [&eventLogs] { ++eventLogs; };
    listener = std::make_unique<UserNotificationListener>(std::move(services));
    AlertQueue& boxes = AlertQueue::application();
    // Gives an empty string for no box or a hidden line, so text left in a hidden label is not
    // mistaken for a shown count.
    const auto note = [](const Alert* box) {
        return box && box->secondMessageLbl->isVisible() ? box->secondMessageLbl->text().toStdString()
                                                         : std::string();
    };
    // All six are posted before any event is processed, so gathering has to work on boxes that are
    // not open yet. They make three boxes: warning with 2 more, urgent with none, exercise with 1
    // more.
    post(EventType::warning, {}, "First");
    post(EventType::warning, {}, "Second");
    post(EventType::warning, {}, "Third");
    post(EventType::systemUrgent, {}, "Urgent");
    post(EventType::exercise, {}, "Exercise");
    post(EventType::exercise, {}, "Exercise 2");
    QCoreApplication::processEvents();
    Alert* warning = boxes.current();
    ASSERT_TRUE(warning);
    // The first event keeps the message; later ones only raise the count.
    EXPECT_EQ(warning->message, QStringLiteral("First"));
    EXPECT_EQ(warning->style(), AlertStyle::errorStyle);
    EXPECT_EQ(warning->windowModality(), Qt::NonModal);
    EXPECT_EQ(note(warning), "2 more notices of this kind");
    EXPECT_EQ(listener->gathered(EventType::warning), 2);
    EXPECT_EQ(warning->noButton->text(), QStringLiteral("Event Log"));
    EXPECT_TRUE(warning->noButton->isVisible());
    EXPECT_EQ(boxes.waiting(), 2U) << "one box for each other kind";

    warning->okAction();
    QCoreApplication::processEvents();
    Alert* urgent = boxes.current();
    ASSERT_TRUE(urgent);
    EXPECT_EQ(urgent->message, QStringLiteral("Urgent"));
    EXPECT_EQ(urgent->windowModality(), Qt::NonModal);
    EXPECT_EQ(note(urgent), "");
    // The answered warning box gathers nothing more: a warning now has a box of its own.
    EXPECT_EQ(listener->gatheringBox(EventType::warning), nullptr);
    post(EventType::warning, {}, "Fourth");
    // The urgent box is current, with the exercise and the new warning behind it. The count for
    // warnings starts again at 0.
    EXPECT_EQ(boxes.waiting(), 2U);
    EXPECT_EQ(listener->gathered(EventType::warning), 0);

    urgent->okAction();
    QCoreApplication::processEvents();
    Alert* exercise = boxes.current();
    ASSERT_TRUE(exercise);
    EXPECT_EQ(exercise->message, QStringLiteral("Exercise"));
    EXPECT_EQ(note(exercise), "1 more notice of this kind");
    exercise->noButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(eventLogs, 1);

    // The new warning was queued last and so comes up last.
    ASSERT_TRUE(boxes.current());
    EXPECT_EQ(boxes.current()->message, QStringLiteral("Fourth"));
    boxes.current()->okAction();
    QCoreApplication::processEvents();
    EXPECT_FALSE(boxes.current());
    EXPECT_EQ(eventLogs, 1) << "OK opens nothing";
}

} // namespace
} // namespace quantelo
