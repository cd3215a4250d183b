// End to end over the demo scenario with GBP/USD quoted by snapshot only: the
// order entry's controls as a trader meets them. Its "Get snapshot" button
// acts while requests are left (and when the platform sets no limit); with
// none left it is drawn as a disabled button in either theme, a click says
// why instead of asking, and Space asks nothing either. Its account chooser
// opens at its field, and whole on the screen near the screen's edges.

#include "ShellTestSupport.h"
#include "support/PaintedColours.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/SnapshotBox.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/snapshot/SnapshotViewController.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "platform/BundleResources.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "shell/PanelContextRoad.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/quote/OEInfoView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kControlsAccount = 1001;
constexpr std::int64_t kControlsGbpUsd = 1002;

// How far apart two colours are, channel by channel.
int colourDistance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The colour of the title a button paints: what stands out most from what it
// is painted on.
QRgb paintedTitle(QWidget& button) {
    const QImage picture = button.grab().toImage();
    return test::paintedColours(picture, picture.rect().adjusted(2, 2, -2, -2)).text;
}

// The button's title as the window shows it: what the button is painted on
// (the colour its box shows most, the strip's where the button leaves it
// clear) and the title's ink (what stands out most from that), read from a
// picture of the whole window, as the trader sees it.
test::PaintedColours shownTitle(QWidget& button) {
    QWidget& window = *button.window();
    const QImage picture = window.grab().toImage();
    const QRect box(button.mapTo(&window, QPoint(0, 0)), button.size());
    return test::paintedColours(picture, box.adjusted(2, 2, -2, -2));
}

// The theme's colours, as the shell applies the settings' choice (the
// palette refilled, then its change announced), followed by what repaints
// with them.
void useTheme(ColorTheme theme) {
    installColorThemeReader([theme] { return theme; });
    ColorManager::applyTheme(theme);
    announceColorThemeChange();
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// A left click as the window system delivers it: a press and a release.
void click(QWidget& widget) {
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

class OrderEntryControlsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        // The form's editors, as the terminal installs them at its start.
        installTradingPropertyEditors();
        installLookupPropertyEditors();
        SimulatorFixture::SetUp();
    }

    void TearDown() override {
        entry_.reset();
        for (const QPointer<SnapshotViewController>& window : windows_) {
            if (window) {
                window->window()->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        useTheme(ColorTheme::light);
        installColorThemeReader(nullptr);
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // The demo platform, GBP/USD quoted by snapshot only, with the limit
    // given (none: the scenario sets none); logged on, the order entry open
    // on GBP/USD.
    void openOrderEntry(std::optional<int> limit) {
        startSimulator(test::scenario("demo.json", [&](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kControlsAccount);
            if (limit) {
                json["quotes"]["snapshotLimit"] = *limit;
            }
            for (auto& instrument : json["quotes"]["instruments"]) {
                if (instrument["tradableId"] == kControlsGbpUsd) {
                    instrument["snapshotOnly"] = true;
                }
            }
        }));
        composeSession(test::session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-entry-controls-test"));
        PanelContextParts parts;
        parts.settings = Settings::makeForTesting();
        auto context = std::make_shared<PanelContext>(makePanelContext(test::session(), parts));
        context->snapshots.show = [this, raw = context.get()](const SnapshotQuote& quote, QWidget* over) {
            windows_.push_back(openSnapshotWindow(*raw, quote, over));
        };
        context_ = context;
        auto order =
            std::make_shared<MarketOperationsBuilder>(OrderEntryViewController::environmentOf(*context_));
        order->accountID = kControlsAccount;
        order->symbolID = SymbolID(1, kControlsGbpUsd);
        entry_ = std::make_unique<OrderEntryViewController>(*context_, order,
                                                            OrderEntryViewController::servicesOf(*context_));
        entry_->loadViewIfNeeded();
        entry_->move(40, 40);
        entry_->show();
    }

    bool settle(const std::function<bool()>& condition) {
        return waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QApplication::processEvents();
                return condition();
            },
            10s);
    }

    std::shared_ptr<const PanelContext> context_;
    std::unique_ptr<OrderEntryViewController> entry_;
    std::vector<QPointer<SnapshotViewController>> windows_;
};

TEST_F(OrderEntryControlsSimulatorTest, TheSnapshotButtonActsUnlessNoneIsLeftAndThenSaysWhy) {
    struct Case {
        const char* name;
        std::optional<int> limit;
        int clicksThatAsk; // before none is left; -1: never spent
        ColorTheme opened;
        ColorTheme switched;
    };
    for (const Case& c : {Case{"no limit set", std::nullopt, -1, ColorTheme::light, ColorTheme::dark},
                          Case{"one request", 1, 1, ColorTheme::dark, ColorTheme::light}}) {
        SCOPED_TRACE(c.name);
        windows_.clear();
        useTheme(c.opened);
        ASSERT_NO_FATAL_FAILURE(openOrderEntry(c.limit));
        OEInfoView* block = entry_->oeInfoView;
        ASSERT_NE(block, nullptr);
        QLButton& button = *block->snapshotBtn;
        const auto box = [] { return test::session().snapshotBox(); };
        ASSERT_TRUE(settle([&] {
            return block->snapshotView->isVisibleTo(block) && box() &&
                   box()->availableQuantity() == c.limit.value_or(-1);
        })) << "told the requests left: "
            << (box() ? box()->availableQuantity() : -2);

        // While requests are left the button acts, and looks it in both
        // themes: opened under one and after a live switch to the other and
        // back, its title reads at 4.5:1 on what it is drawn on.
        bool asOpened = true;
        for (const ColorTheme theme : {c.opened, c.switched, c.opened}) {
            // First as the entry opened, then after each switch.
            if (!asOpened) {
                useTheme(theme);
            }
            asOpened = false;
            const char* shown = theme == ColorTheme::dark ? "dark" : "light";
            const QRgb title = paintedTitle(button);
            EXPECT_LT(colourDistance(title, button.buttonTextColor.rgb()),
                      colourDistance(title, Colors::shared().disabledButtonText().rgb()))
                << shown << ": #" << std::hex << title;
            const test::PaintedColours seen = shownTitle(button);
            EXPECT_GE(seen.ratio(), 4.5) << shown << ": title #" << std::hex << seen.text << " on #"
                                         << seen.background << std::dec << ", " << seen.ratio() << ":1";
        }
        const int asks = c.clicksThatAsk < 0 ? 2 : c.clicksThatAsk;
        for (int i = 0; i < asks; ++i) {
            click(button);
            ASSERT_TRUE(settle([&] { return windows_.size() == static_cast<std::size_t>(i + 1); })) << i;
            windows_.back()->window()->close();
        }
        EXPECT_EQ(receivedCount(MessageID::snapshotRequest), static_cast<std::size_t>(asks));
        if (c.clicksThatAsk < 0) {
            EXPECT_EQ(box()->availableQuantity(), -1) << "no limit is never spent";
        } else {
            // None left: drawn as every disabled button of the theme is, and a
            // click asks nothing but says why.
            ASSERT_TRUE(settle([&] { return box()->availableQuantity() == 0; }));
            for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
                useTheme(theme);
                const QRgb title = paintedTitle(button);
                const QRgb disabled = Colors::shared().disabledButtonText().rgb();
                EXPECT_LT(colourDistance(title, disabled), 40)
                    << (theme == ColorTheme::dark ? "dark" : "light") << ": #" << std::hex << title
                    << " for #" << disabled;
            }
            // The order entry's window is the active one, as under the
            // trader's pointer.
            entry_->window()->activateWindow();
            ASSERT_TRUE(settle([&] { return entry_->window()->isActiveWindow(); }));
            // Through the window system, as the pointer's click comes: it
            // focuses the button.
            QTest::mouseClick(&button, Qt::LeftButton);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text().toStdString(), localized("snapshot.btn.maxLimit"));
            // Time for a stray request and its window to come.
            waitFor(
                [] {
                    QApplication::processEvents();
                    return false;
                },
                1s);
            EXPECT_EQ(windows_.size(), static_cast<std::size_t>(asks));
            EXPECT_EQ(receivedCount(MessageID::snapshotRequest), static_cast<std::size_t>(asks));
            QToolTip::hideText();

            // The click left the keyboard focus with the button (in its focus
            // controller): Space, through the window system, asks nothing and
            // opens no window either, and leaves the button up.
            ASSERT_TRUE(settle([&] {
                QWidget* focused = QApplication::focusWidget();
                return focused != nullptr && (focused == &button || focused->parentWidget() == &button);
            })) << "the focus is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "nothing");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            waitFor(
                [] {
                    QApplication::processEvents();
                    return false;
                },
                1s);
            EXPECT_FALSE(button.isDown());
            EXPECT_EQ(windows_.size(), static_cast<std::size_t>(asks));
            EXPECT_EQ(receivedCount(MessageID::snapshotRequest), static_cast<std::size_t>(asks));
            QToolTip::hideText();
        }
        useTheme(ColorTheme::light);
        entry_.reset();
        QApplication::processEvents();
        test::session().stop(std::nullopt);
        ASSERT_TRUE(settle([] { return test::session().sessionStatus() == SessionStatus::empty; }));
        sim_.reset();
    }
}

// The order entry's account field with its list button, once shown.
SelectAccountView* shownAccountField(QWidget& entry) {
    SelectAccountView* field = nullptr;
    for (SelectAccountView* view : entry.findChildren<SelectAccountView*>()) {
        if (view->isVisible() && view->rightBtn != nullptr && view->rightBtn->isVisible()) {
            field = view;
        }
    }
    return field;
}

// The frame of the chooser the field's list button opens, read once it
// shows and closed then; none when no chooser came.
std::optional<QRect> openedChooser(SelectAccountView& field) {
    std::optional<QRect> opened;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->isVisible()) {
            opened = modal->frameGeometry();
            modal->close();
            poll.stop();
        }
    });
    poll.start();
    // The press opens the chooser and runs it until the poll closes it.
    click(*field.rightBtn);
    poll.stop();
    return opened;
}

// The account chooser (the account field's list button) opens its window
// under the field, not in the middle of the screen.
TEST_F(OrderEntryControlsSimulatorTest, TheAccountChooserOpensAtItsControl) {
    ASSERT_NO_FATAL_FAILURE(openOrderEntry(std::nullopt));
    SelectAccountView* field = nullptr;
    ASSERT_TRUE(settle([&] { return (field = shownAccountField(*entry_)) != nullptr; }))
        << "the order entry's account field with its list button: "
        << entry_->findChildren<SelectAccountView*>().size() << " fields, "
        << entry_->findChildren<LeftRighthButtonTextEdit*>().size() << " edits";
    entry_->window()->activateWindow();
    ASSERT_TRUE(settle([&] { return entry_->window()->isActiveWindow(); }));
    const std::optional<QRect> opened = openedChooser(*field);
    ASSERT_TRUE(opened.has_value()) << "the chooser opened";
    // Closed, it gives the keys back to the order entry's window.
    EXPECT_TRUE(settle([&] { return QApplication::activeWindow() == entry_->window(); }))
        << "the active window: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    const QRect control(field->mapToGlobal(QPoint(0, 0)), field->size());
    EXPECT_GE(opened->top(), control.bottom() - 2) << "under its field";
    EXPECT_LE(opened->top(), control.bottom() + 40);
    EXPECT_LE(std::abs(opened->left() - control.left()), 8)
        << "at its field's left: " << opened->left() << " for " << control.left();
}

// Opened from a field near an edge of the screen, the chooser moves in so
// that the whole of it stays on the screen: below the field where it fits,
// above or beside it where it does not.
TEST_F(OrderEntryControlsSimulatorTest, TheAccountChooserNearAScreenEdgeStaysWholeOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(openOrderEntry(std::nullopt));
    SelectAccountView* field = nullptr;
    ASSERT_TRUE(settle([&] { return (field = shownAccountField(*entry_)) != nullptr; }));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Edge {
        const char* name;
        // Where the field's top-left corner goes, from the screen's area.
        std::function<QPoint(const QRect& area, const QSize& field)> at;
    };
    const Edge edges[] = {
        {"the bottom edge",
         [](const QRect& area, const QSize& size) {
             return QPoint(area.left() + 40, area.bottom() - size.height() - 4);
         }},
        {"the right edge",
         [](const QRect& area, const QSize& size) {
             return QPoint(area.right() - size.width() - 4, area.top() + 60);
         }},
        {"the bottom-right corner",
         [](const QRect& area, const QSize& size) {
             return QPoint(area.right() - size.width() - 4, area.bottom() - size.height() - 4);
         }},
        {"the left edge, half off it",
         [](const QRect& area, const QSize& size) {
             return QPoint(area.left() - size.width() / 2, area.top() + 60);
         }},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        // The window moved so that the field stands there.
        const QPoint wanted = edge.at(screen, field->size());
        entry_->move(entry_->pos() + (wanted - field->mapToGlobal(QPoint(0, 0))));
        ASSERT_TRUE(settle([&] {
            return (field->mapToGlobal(QPoint(0, 0)) - wanted).manhattanLength() <= 4;
        })) << "the field at "
            << field->mapToGlobal(QPoint(0, 0)).x() << "," << field->mapToGlobal(QPoint(0, 0)).y() << " for "
            << wanted.x() << "," << wanted.y() << " on " << screen.width() << "x" << screen.height();
        const std::optional<QRect> opened = openedChooser(*field);
        ASSERT_TRUE(opened.has_value()) << "the chooser opened";
        EXPECT_TRUE(screen.contains(*opened))
            << "the chooser at " << opened->x() << "," << opened->y() << " " << opened->width() << "x"
            << opened->height() << " on the screen " << screen.width() << "x" << screen.height();
    }
}

} // namespace
} // namespace quantelo
