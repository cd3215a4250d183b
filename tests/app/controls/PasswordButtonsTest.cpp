/*
 * Draws the password-related buttons straight into images and compares a sampled pixel, or a whole
 * image, with the colours the button holds or the theme supplies. drawn() puts a button into one
 * of three states and paints it without a window, and the kinds table makes a new button by name.
 * Both tests repeat their work under the light and the dark theme, which is set before the buttons
 * are made. The second one compares nothing: it arranges the drawings in a grid and saves it as a
 * picture.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/CancelRecoveryButton.h"
#include "controls/buttons/PasswordButton.h"
#include "controls/buttons/PasswordRecoveryButton.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quantelo {
namespace {

// The numeric order matters: Pictures casts its column index to this type, so 0, 1 and 2 must stay
// in step with its column headings.
enum class State { enabled, disabled, pressed };

// The button drawn alone, on a transparent image.
QImage drawn(QLButton& button, State state) {
    button.resize(120, 28);
    // Both flags are written for every state, so a button drawn disabled can be drawn enabled next
    // with nothing left over.
    button.setEnabled(state != State::disabled);
    button.setDown(state == State::pressed);
    QImage image(button.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; after this, whatever the button does not paint has alpha
    // 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    button.drawButton(painter);
    return image;
}

// Compares alpha as well, since a half-transparent fill is one of the expected results. The
// tolerance leaves room for the rounding of premultiplied pixels, where a channel at alpha 128 has
// only about half its steps.
bool near(QColor a, QColor b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Works on a copy, and replaces the alpha rather than scaling the one the colour had.
QColor faded(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

using Maker = std::function<std::unique_ptr<QLButton>()>;

struct Kind {
    const char* name;
    Maker make;
};

// Initialised at program start, before the tests create the QApplication. The table therefore
// holds functions and not buttons, as a QWidget cannot be made that early.
const Kind kinds[] = {
    {"QLButton", [] { return std::make_unique<QLButton>(QStringLiteral("Log in")); }},
    {"PasswordButton", [] { return std::make_unique<PasswordButton>(QStringLiteral("Log in")); }},
    {"PasswordRecoveryButton",
     [] { return std::make_unique<PasswordRecoveryButton>(QStringLiteral("Recover")); }},
    {"CancelRecoveryButton", [] { return std::make_unique<CancelRecoveryButton>(QStringLiteral("Cancel")); }},
};

TEST(PasswordButtonsTest, EachFamilyButtonFillsByItsStateAndTheme) {
    test::controlsApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scoped(theme);
        const QColor link = Colors::shared().color(ColorEntry::hyperlinkTextColor);
        // The fill sampled beside the title, inside the rounded frame.
        const auto fill = [](const QImage& image) { return image.pixelColor(8, image.height() / 2); };
        struct Case {
            const char* kind;
            State state;
            // Takes the button because the expected colour is often a field of that very object;
            // the theme's link colour is captured instead.
            std::function<QColor(QLButton&)> expected;
        };
        const Case cases[] = {
            {"PasswordButton", State::enabled, [](QLButton& b) { return b.highlightedBackgroundColor; }},
            {"PasswordButton", State::disabled, [](QLButton& b) { return b.highlightedBackgroundColor; }},
            {"PasswordRecoveryButton", State::enabled, [&](QLButton&) { return link; }},
            {"PasswordRecoveryButton", State::pressed,
             [](QLButton& b) { return b.highlightedBackgroundColor; }},
            {"PasswordRecoveryButton", State::disabled, [&](QLButton&) { return faded(link, 0.5); }},
            {"CancelRecoveryButton", State::enabled, [](QLButton& b) { return b.backgroundColor; }},
            {"CancelRecoveryButton", State::disabled, [](QLButton& b) { return b.backgroundColor; }},
            {"CancelRecoveryButton", State::pressed,
             [](QLButton& b) { return b.highlightedBackgroundColor; }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + " state " + std::to_string(static_cast<int>(c.state)) +
                         (theme == ColorTheme::dark ? " dark" : " light"));
            const Kind* kind = nullptr;
            for (const Kind& k : kinds) {
                if (std::string(k.name) == c.kind) {
                    kind = &k;
                }
            }
            ASSERT_NE(kind, nullptr);
            auto button = kind->make();
            // Read before drawing, as drawing can change the button's own colour fields; the
            // borderColor check below relies on that.
            const QColor want = c.expected(*button);
            const QImage image = drawn(*button, c.state);
            const QColor got = fill(image);
            // Premultiplied storage: compare the colour as drawn over nothing.
            EXPECT_TRUE(near(got, want)) << got.name(QColor::HexArgb).toStdString() << " want "
                                         << want.name(QColor::HexArgb).toStdString();
        }
        // A disabled password button looks exactly like an enabled one.
        PasswordButton password(QStringLiteral("Log in"));
        // One button is drawn twice and the whole images are compared, with no tolerance. It does
        // not matter which drawing happens first, as drawn() sets the state in full.
        EXPECT_EQ(drawn(password, State::disabled), drawn(password, State::enabled));
        // The recovery button takes the link colour as its border while enabled.
        PasswordRecoveryButton recovery(QStringLiteral("Recover"));
        // The image is not used; the checks after it read the border and title colours the button
        // has once it was drawn enabled.
        drawn(recovery, State::enabled);
        EXPECT_EQ(recovery.borderColor, link);
        EXPECT_EQ(recovery.attributedTitle().color, faded(Qt::white, 0.9));
    }
}

TEST(PasswordButtonsTest, Pictures) {
    test::controlsApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        test::ScopedTheme scoped(theme);
        QWidget sheet;
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::windowsBackground));
        sheet.setPalette(palette);
        sheet.setAutoFillBackground(true);
        auto* grid = new QGridLayout(&sheet);
        const char* states[] = {"enabled", "disabled", "pressed"};
        // Column 0 belongs to the kind names and row 0 to the headings, so the state with number n
        // goes into column n + 1.
        for (int column = 0; column < 3; ++column) {
            auto* header = new QLabel(QString::fromLatin1(states[column]));
            QPalette text = header->palette();
            text.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::textFieldTextColor));
            header->setPalette(text);
            grid->addWidget(header, 0, column + 1);
        }
        int row = 1;
        std::vector<std::unique_ptr<QLButton>> keep;
        for (const Kind& kind : kinds) {
            auto* name = new QLabel(QString::fromLatin1(kind.name));
            QPalette text = name->palette();
            text.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::textFieldTextColor));
            name->setPalette(text);
            grid->addWidget(name, row, 0);
            for (int column = 0; column < 3; ++column) {
                auto button = kind.make();
                auto* shown = new QLabel;
                shown->setPixmap(QPixmap::fromImage(drawn(*button, static_cast<State>(column))));
                grid->addWidget(shown, row, column + 1);
                keep.push_back(std::move(button));
            }
            ++row;
        }
        sheet.show();
        test::savePicture(sheet, theme == ColorTheme::dark ? "password-buttons-dark.png"
                                                           : "password-buttons-light.png");
    }
}

} // namespace
} // namespace quantelo
