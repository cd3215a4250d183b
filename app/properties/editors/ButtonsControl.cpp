/*
 * Builds a right-aligned row of an optional help icon and a push button, and forwards clicks on
 * them to a delegate. The push button reports through its clicked signal; the icon's clicks are
 * caught by an event filter. They end in rightClick and leftClick, which do nothing when there is
 * no delegate. A separate validator limits the length of typed text.
 */
#include "properties/editors/ButtonsControl.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/InfoImage.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>

namespace quantelo {

namespace {

constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 20;
constexpr int kIconSide = 16;

// The row's push button: white title on the alert colours, kept across a
// theme change.
class ButtonsRowButton final : public QLButton {
public:
    explicit ButtonsRowButton(QWidget* parent) : QLButton(parent) {
        hasBorder = false;
        cornerRadius = 4;
        // The qualified call makes plain that the constructor runs this class's own version, not
        // that of a further override.
        ButtonsRowButton::applyStyle();
    }

    void applyStyle() override {
        // The base runs first so that the row's own colours below have the last word.
        QLButton::applyStyle();
        const Colors& colors = Colors::shared();
        backgroundColor = colors.alortBackgroundColor4();
        backgroundFocusedColor = backgroundColor;
        highlightedBackgroundColor = colors.alortBackgroundColor2();
        buttonTextColor = Qt::white;
        setTitleColor(buttonTextColor);
    }
};

} // namespace

ButtonsControl::ButtonsControl(std::optional<QString> key, std::optional<QString> leftTooltip,
                               std::optional<QString> leftTitle, std::optional<QString> rightTitle,
                               QObject* delegate, QWidget* parent)
    : QWidget(parent), leftTooltip_(std::move(leftTooltip)), leftTitle_(std::move(leftTitle)),
      rightTitle_(std::move(rightTitle)), aKey_(key.value_or(QString())) {
    delegate_.reset(delegate);
    // The row hugs the right edge: a stretch takes the free room on the left.
    mainStackView_ = new QHBoxLayout(this);
    mainStackView_->setContentsMargins(0, 0, 0, 0);
    mainStackView_->addStretch(1);

    leftInfoView_ = new InfoView(this);
    leftInfoView_->setFixedSize(kIconSide, kIconSide);
    leftInfoView_->setPixmap(QPixmap::fromImage(
        sharedInfoImage().scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    leftInfoView_->installEventFilter(this);
    // Without a help text the icon still exists but stays hidden and out of the layout, so the
    // code below can name it without a null check.
    if (leftTooltip_) {
        leftInfoView_->infoViewText = *leftTooltip_;
        mainStackView_->addWidget(leftInfoView_);
    } else {
        leftInfoView_->hide();
    }

    rightButton_ = new ButtonsRowButton(this);
    if (rightTitle_) {
        rightButton_->setText(QString::fromStdString(localized(rightTitle_->toStdString())));
    }
    rightButton_->setFixedSize(kButtonWidth, kButtonHeight);
    connect(rightButton_, &QAbstractButton::clicked, this, [this] { rightClick(); });
    mainStackView_->addWidget(rightButton_);

    // The identifiers are set whether or not the icon shows.
    leftInfoView_->setObjectName(aKey_ + QStringLiteral("_tooltip"));
    leftInfoView_->setAccessibleName(leftInfoView_->objectName());
    // With the key "sound" the two names are sound_tooltip and sound_right.
    rightButton_->setObjectName(aKey_ + QStringLiteral("_right"));
    rightButton_->setAccessibleName(rightButton_->objectName());
}

ButtonsControl::~ButtonsControl() = default;

void ButtonsControl::leftClick() {
    if (ButtonsControlDelegate* delegate = delegate_.get()) {
        delegate->leftClicked();
    }
}

void ButtonsControl::rightClick() {
    if (ButtonsControlDelegate* delegate = delegate_.get()) {
        delegate->rightClicked();
    }
}

bool ButtonsControl::eventFilter(QObject* watched, QEvent* event) {
    // The icon reacts when the left button is released; returning true ends the event there, and
    // everything else goes on to the base.
    if (watched == leftInfoView_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        leftClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TextFieldValueFormatter::TextFieldValueFormatter(std::optional<QString> regexp, int maxCharactersCount,
                                                 QObject* parent)
    : QValidator(parent), regexp(std::move(regexp)), maxCharactersCount(maxCharactersCount) {}

// The answer is never Intermediate: Qt refuses an edit that would come out Invalid, so text at the
// limit cannot be typed. The content itself is not looked at.
QValidator::State TextFieldValueFormatter::validate(QString& input, int& /*pos*/) const {
    return input.size() < maxCharactersCount ? Acceptable : Invalid;
}

std::optional<QString> TextFieldValueFormatter::stringForObjectValue(const QVariant& value) {
    // No conversion is tried: a number such as 5 gives none, not its digits.
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    return std::nullopt;
}

} // namespace quantelo
