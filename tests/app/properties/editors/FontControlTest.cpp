/*
 * Checks FontControl as a two-way link between a QFont and its family list, size field and bold
 * button. Fonts set from code must only be displayed, while changes made through the parts must
 * reach the delegate as a newly built font, which RecordingFontOwner collects. The tests operate
 * the parts directly, by clicks or by calling the handlers, and count the recorded fonts after
 * each step. Two further tests cover the bold variant of a family and the teardown of a control
 * whose number field still sends a focus event; the last one saves a picture per theme.
 */
#include "properties/editors/FontControl.h"
#include "controls/views/FontHelpers.h"
#include "properties/editors/BoolStripeControl.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/CustomStepper.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/Font.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& fontControlApplication() { return test::testApplication(); }

// Keeps every font the control hands on, in order, so the tests can tell a missing report from a
// wrong or repeated one.
class RecordingFontOwner final : public QObject, public FontControlDelegate {
public:
    void setFontValue(const QFont& font) override { fonts.push_back(font); }
    std::vector<QFont> fonts;
};

// The design face at a size, as the settings store it.
QFont designFace(double points, bool bold) {
    // Looks the face up by name and then sets the weight by hand, so the same family serves for
    // regular and bold.
    std::optional<QFont> font = FontControl::namedFont(Font::regularFaceName(), points);
    EXPECT_TRUE(font.has_value());
    font->setBold(bold);
    return *font;
}

std::filesystem::path fontControlPictureFolder() {
    const std::filesystem::path folder = test::artefactFolder("properties");
    return folder;
}

TEST(FontControlTest, ShowsAFontsFamilySizeAndBoldWithoutHandingItOn) {
    fontControlApplication();
    RecordingFontOwner owner;
    FontControl control(designFace(14, true), QRect(0, 0, 200, 22));
    control.setDelegate(&owner);
    // The list's length does not depend on the font shown; the next line shows that the current
    // entry does.
    EXPECT_EQ(control.popUpButton->count(), 23);
    EXPECT_EQ(control.popUpButton->currentText(), "Trebuchet MS");
    EXPECT_EQ(control.stripeControl->numericField->text(), "14");
    EXPECT_EQ(control.fontSize(), 14);
    EXPECT_TRUE(control.fontBold);
    EXPECT_TRUE(control.boldButton->isChecked());
    // The name held by the control is the face name including its bold suffix, unlike the family
    // name in the list.
    EXPECT_EQ(control.fontName, "TrebuchetMS-Bold");

    // A family outside the list: no selection, size and bold still shown.
    QFont other(QStringLiteral("No Such Family"));
    other.setPointSizeF(9);
    // Setting a font replaces all three displays at once: the selection is cleared, the size goes
    // from 14 to 9 and bold goes off, as the new font has normal weight.
    control.setFont(other);
    EXPECT_EQ(control.popUpButton->currentIndex(), -1);
    EXPECT_EQ(control.stripeControl->numericField->text(), "9");
    EXPECT_FALSE(control.fontBold);
    // No font changes nothing.
    control.setFont(std::nullopt);
    EXPECT_EQ(control.stripeControl->numericField->text(), "9");
    // Covers the constructor and both setFont calls: none of them may be reported as a user's
    // change.
    EXPECT_TRUE(owner.fonts.empty());
}

TEST(FontControlTest, EachUserChangeBuildsTheFontAndHandsItOn) {
    fontControlApplication();
    RecordingFontOwner owner;
    FontControl control(designFace(12, false), QRect(0, 0, 200, 22));
    control.setDelegate(&owner);
    const QString family = designFace(12, false).family();

    control.boldButton->click();
    ASSERT_EQ(owner.fonts.size(), 1u);
    EXPECT_EQ(owner.fonts.back().family(), family);
    EXPECT_EQ(owner.fonts.back().weight(), QFont::Bold);
    EXPECT_TRUE(control.boldButton->isActivated());

    // A size inside 6…32 builds a new font; a typed 40 proposes 32.
    control.stripeControl->numericField->setText("20");
    control.stripeControl->textDidChange("20");
    control.stripeControl->numericField->setText("40");
    control.stripeControl->textDidChange("40");
    ASSERT_EQ(owner.fonts.size(), 3u);
    EXPECT_EQ(owner.fonts[1].pointSizeF(), 20);
    EXPECT_EQ(owner.fonts[2].pointSizeF(), 32);

    // Choosing a family turns bold off before the font is made.
    control.popUpButton->setCurrentIndex(control.popUpButton->findText("Trebuchet MS"));
    control.popUpButtonClicked();
    ASSERT_EQ(owner.fonts.size(), 4u);
    EXPECT_EQ(owner.fonts.back().weight(), QFont::Normal);
    EXPECT_FALSE(control.fontBold);
    EXPECT_FALSE(control.boldButton->isChecked());

    // A family the font database lacks hands nothing on, and bold cannot stay on.
    control.popUpButton->setCurrentIndex(control.popUpButton->findText("Al Bayan"));
    control.popUpButtonClicked();
    control.boldButtonClicked(true);
    EXPECT_EQ(owner.fonts.size(), 4u);
    EXPECT_FALSE(control.fontBold);
    EXPECT_FALSE(control.boldButton->isChecked());

    // Disabling the control has to reach its parts, down to the stepper inside the number field.
    control.setIsEnabled(false);
    EXPECT_FALSE(control.popUpButton->isEnabled());
    EXPECT_FALSE(control.boldButton->isEnabled());
    EXPECT_FALSE(control.stripeControl->stepper->isEnabled());
}

TEST(FontControlTest, AFamilyWithoutABoldFaceStaysRegular) {
    fontControlApplication();
    const QString regularOnly = QStringLiteral("DejaVu Math TeX Gyre");
    // Depends on the fonts installed on the machine, so the test is skipped where this family is
    // absent.
    if (!QFontDatabase::families().contains(regularOnly)) {
        GTEST_SKIP() << "no family with a regular face only";
    }
    QFont font(regularOnly);
    font.setPointSizeF(11);
    // Asking for bold must give back normal weight when the family has no bold face; the second
    // check shows that the same call does yield bold for a family that has one.
    EXPECT_EQ(boldVariant(font).weight(), QFont::Normal);
    EXPECT_EQ(boldVariant(designFace(11, false)).weight(), QFont::Bold);
}

TEST(FontControlTest, WithNoFamilyKnownASizeOrBoldChangeDoesNothing) {
    fontControlApplication();
    RecordingFontOwner owner;
    // Without a font the control has no family to build from, so neither the bold handler nor a
    // size step may produce a report.
    FontControl control(std::nullopt, QRect(0, 0, 200, 22));
    control.setDelegate(&owner);
    control.boldButtonClicked(true);
    control.stripeControl->stepUp();
    EXPECT_TRUE(owner.fonts.empty());
    EXPECT_EQ(control.popUpButton->currentIndex(), -1);
}

// A control's number field is deleted with the control's children, after the
// control itself is gone; losing the focus on the way (a shown field with the
// focus does) it commits its text, which its owner must no longer hear.
TEST(FontControlTest, ANumberFieldLosingTheFocusAsItsControlGoesTellsNobody) {
    fontControlApplication();
    using Make = std::function<std::pair<QWidget*, StripeTextField*>()>;
    // Each entry builds a fresh control and returns it with its number field, so one loop can run
    // the same teardown on both kinds. The controls have no parent; the loop deletes them itself.
    const std::pair<const char*, Make> controls[] = {
        {"font control",
         []() -> std::pair<QWidget*, StripeTextField*> {
             auto* control = new FontControl(designFace(13, false), QRect(0, 0, 200, 22));
             return {control, control->stripeControl.data()};
         }},
        {"bool stripe control",
         []() -> std::pair<QWidget*, StripeTextField*> {
             auto* control = new BoolStripeControl("Warn", "", true, 1, 50, QRect(0, 0, 200, 22));
             return {control, control->stripeControl.data()};
         }},
    };
    for (const auto& [name, make] : controls) {
        SCOPED_TRACE(name);
        auto [control, field] = make();
        // Gives the field some text to commit when it loses the focus.
        field->numericField->setText(QStringLiteral("7"));
        bool heard = false;
        // The widget's destruction reports itself before its children go.
        QObject::connect(control, &QObject::destroyed, [field = field, &heard] {
            heard = true;
            EXPECT_EQ(field->delegate, nullptr);
            QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(field->numericField, &lost);
        });
        delete control;
        // Without this check the test would pass even if the lambda, and the expectations in it,
        // had not run.
        EXPECT_TRUE(heard);
    }
}

// Drawn in each shipped theme on the settings page's colour, as it shows in
// the dialog: the picture is more than one colour and its field reads.
TEST(FontControlTest, PictureOfTheControl) {
    fontControlApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const char* name = theme == ColorTheme::dark ? "dark" : "light";
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        QWidget page;
        QPalette background = page.palette();
        background.setColor(QPalette::Window, Colors::shared().settingsBackground());
        page.setPalette(background);
        page.setAutoFillBackground(true);
        page.resize(200, 22);
        // The page is the parent and deletes the control at the end of each pass, so each theme
        // gets a newly built one.
        auto* control = new FontControl(designFace(13, true), QRect(0, 0, 200, 22), &page);
        page.show();
        const QImage picture = page.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(control->size(), QSize(200, 22));
        // A grab has device pixels: at a ratio of 2 the picture is 400 by 44, and dividing by the
        // ratio gives back the widget's 200 by 22.
        EXPECT_EQ(picture.size() / picture.devicePixelRatio(), QSize(200, 22));
        std::set<QRgb> colours;
        for (int x = 0; x < picture.width(); x += 2) {
            for (int y = 0; y < picture.height(); y += 2) {
                colours.insert(picture.pixel(x, y));
            }
        }
        EXPECT_GT(colours.size(), 4U) << name;
        // Looks at the top right corner, where a background left unpainted could come out black.
        EXPECT_NE(picture.pixelColor(picture.width() - 1, 0), QColor(Qt::black)) << name;
        picture.save(QString::fromStdString(
            (fontControlPictureFolder() / (std::string("font-control-") + name + ".png")).string()));
    }
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
