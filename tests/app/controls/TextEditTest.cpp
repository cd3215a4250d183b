#include "ControlsTestSupport.h"

#include "controls/inputs/CentredTextFieldCell.h"
#include "controls/inputs/FocusNotification.h"
#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "support/NotificationRecorder.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

class TextEditTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

// Records what the edits and plates report.
class EditListener : public QObject,
                     public FocusDetectingTextEditDelegate,
                     public ScrollabelTextEditDelegate,
                     public InstrumentTypeSignTextFieldProtocol {
public:
    std::vector<std::string> calls;
    void textEditDidGainFocus(KXTextEdit&) override { calls.push_back("gain"); }
    void textEditDidLoseFocus(KXTextEdit&) override { calls.push_back("lose"); }
    void scrollabelTextEditUp(ScrollabelTextEdit&) override { calls.push_back("up"); }
    void scrollabelTextEditDown(ScrollabelTextEdit&) override { calls.push_back("down"); }
    void scrollabelTextEditEscape(ScrollabelTextEdit&) override { calls.push_back("escape"); }
    void instrumentTypeSignClicked() override { calls.push_back("clicked"); }
};

TEST_F(TextEditTest, TheCentringRuleInsetsOnlyAFieldTallerThanItsText) {
    QFont font;
    font.setPixelSize(12);
    const double textHeight = QFontMetricsF(font).height();
    const CentredTextFieldCell padded(3);
    const QRectF tall(0, 0, 100, textHeight + 10);
    const QRectF centred = padded.centredRect(tall, font);
    EXPECT_EQ(centred.left(), 3);
    EXPECT_EQ(centred.right(), 97);
    EXPECT_NEAR(centred.center().y(), tall.center().y(), 0.5);
    const QRectF low(0, 0, 100, textHeight);
    EXPECT_EQ(padded.centredRect(low, font), low);
    // Without a font a zero-height text sits in the middle.
    const QRectF none = padded.centredRect(QRectF(0, 0, 100, 20), std::nullopt);
    EXPECT_EQ(none, QRectF(3, 10, 94, 0));
}

TEST_F(TextEditTest, TheFrameShowsErrorOverFocusAndTabIsPosted) {
    const auto center = std::make_shared<NotificationCenter>();
    test::NotificationRecorder recorder(center, {FocusNotification::focusNextView()});
    EditListener listener;
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new KXTextEdit(KXColoringStyle::kxColoring);
    auto* other = new KXTextEdit(KXColoringStyle::connectionTextField);
    edit->setNotifications(center);
    other->setNotifications(center);
    edit->setFocusDelegate(&listener);
    edit->setText(QStringLiteral("1.25"));
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    EXPECT_EQ(other->height(), 22);

    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit->strokeColor(), edit->defaultStrokeColor);
    edit->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->isInFocus());
    EXPECT_EQ(edit->strokeColor(), edit->strokeSelectColor);
    edit->setError(true);
    EXPECT_EQ(edit->strokeColor(), edit->strokeErrorColor);
    const QImage picture = test::savePicture(*edit, "text-edit-error.png");
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    const QColor frame = picture.pixelColor(3, edit->height() / 2);
    EXPECT_LT(distance(frame, edit->strokeErrorColor), distance(frame, edit->strokeSelectColor));

    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(recorder.received.size(), 1u);
    EXPECT_EQ(*recorder.received[0].objectAs<QWidget*>(), edit);
    EXPECT_EQ(*recorder.received[0].userInfoValue<std::string>(""), "self");
    EXPECT_EQ(QApplication::focusWidget(), edit); // Qt moved nothing
    edit->setNextView(other);
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(recorder.received.size(), 2u);
    EXPECT_EQ(*recorder.received[1].objectAs<QWidget*>(), other);

    // A click in a fully selectable edit selects the whole text.
    other->setFocus();
    edit->fullSelectable = true;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("1.25"));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"gain", "lose", "gain", "lose", "gain"}));
}

void sendWheel(QWidget& widget, QPoint angle) {
    QWheelEvent wheel(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

TEST_F(TextEditTest, AScrollableEditReportsArrowsEscapeAndTheVerticalWheel) {
    EditListener listener;
    QWidget window;
    auto* edit = new ScrollabelTextEdit(KXColoringStyle::kxColoring, &window);
    edit->setText(QStringLiteral("5"));
    edit->setScrollabelDelegate(&listener);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window.windowHandle(), Qt::Key_Up);
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    sendWheel(*edit, QPoint(0, 120));
    sendWheel(*edit, QPoint(0, -120));
    sendWheel(*edit, QPoint(120, 0)); // sideways: nothing
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"up", "down", "escape", "up", "down"}));
    EXPECT_EQ(edit->text(), QStringLiteral("5"));

    listener.calls.clear();
    edit->setEnabled(false);
    sendWheel(*edit, QPoint(0, 120));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(TextEditTest, ASignPlateFadesUnderThePointerOnlyWithADelegate) {
    EditListener listener;
    InstrumentTypeSignTextField plate;
    plate.resize(24, 14);
    plate.setText(QStringLiteral("FX"));
    plate.setBkgColor(QColor(30, 120, 200));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plate, &enter);
    EXPECT_EQ(plate.bkgColor().alphaF(), 1.0f);

    plate.setITypeDelegate(&listener);
    for (int round = 0; round < 3; ++round) {
        QApplication::sendEvent(&plate, &enter);
        EXPECT_NEAR(plate.bkgColor().alphaF(), 0.6, 0.01);
        QApplication::sendEvent(&plate, &leave);
        EXPECT_EQ(plate.bkgColor().alphaF(), 1.0f);
    }
    QTest::mouseClick(&plate, Qt::LeftButton);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"clicked"}));
    EXPECT_EQ(plate.textColor(), Colors::shared().itTextColor());
    test::savePicture(plate, "instrument-type-sign.png");

    // A text taller than the plate is drawn from its top.
    plate.resize(24, 6);
    EXPECT_EQ(plate.textRect().top(), 0);
}

} // namespace
} // namespace quantelo
