/*
 * Builds a find bar and turns its buttons and keys into calls to its owner; it does no searching
 * itself. Stepping changes resultNum within the count the owner has set, asks the owner to select
 * that match and then rewrites the label. Focus changes in the search field pick the border
 * colour, which the bar's event filter uses to paint the frames of the two inner views. The same
 * filter catches the Down key released in the field. A theme switch reloads the colours and keeps
 * the border's selected or default state.
 */
#include "controls/inputs/FilterView.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace quantelo {
namespace {

constexpr double kBorderWidth = 0.7;
constexpr double kFilterCornerRadius = 3;

QToolButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    // Without a focus policy a click on a button leaves the focus in the search field, so the
    // border keeps its selected colour while the user steps.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FilterView::FilterView(QWidget* parent)
    : QWidget(parent), borderDefaultColor(Colors::shared().ecStrokeDefaultColor()),
      borderSelectedColor(Colors::shared().ecStrokeSelectColor()) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    mainView_ = new QWidget(this);
    mainView_->setObjectName(QStringLiteral("mainView"));
    auto* mainLayout = new QHBoxLayout(mainView_);
    mainLayout->setContentsMargins(3, 1, 3, 1);
    mainLayout->setSpacing(2);
    searchField_ = new KXTextEdit(KXColoringStyle::classic, mainView_);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setPlaceholderText(QString::fromStdString(localized("panel.search.placeholder")));
    resultField_ = new QLabel(mainView_);
    resultField_->setObjectName(QStringLiteral("resultLabel"));
    mainLayout->addWidget(searchField_, 1);
    mainLayout->addWidget(resultField_);

    buttonsView_ = new QWidget(this);
    buttonsView_->setObjectName(QStringLiteral("buttonsView"));
    auto* buttonsLayout = new QHBoxLayout(buttonsView_);
    buttonsLayout->setContentsMargins(1, 1, 1, 1);
    buttonsLayout->setSpacing(0);
    upButton_ = makeButton(QStringLiteral("upButton"), QStringLiteral("▲"), buttonsView_);
    downButton_ = makeButton(QStringLiteral("downButton"), QStringLiteral("▼"), buttonsView_);
    closeButton_ = makeButton(QStringLiteral("closeButton"), QStringLiteral("×"), buttonsView_);
    buttonsLayout->addWidget(upButton_);
    buttonsLayout->addWidget(downButton_);
    buttonsLayout->addWidget(closeButton_);

    layout->addWidget(mainView_, 1);
    layout->addWidget(buttonsView_);

    connect(upButton_, &QToolButton::clicked, this, [this] { previousResult(); });
    connect(downButton_, &QToolButton::clicked, this, [this] { nextResult(); });
    connect(closeButton_, &QToolButton::clicked, this, [this] { close(); });
    // Runs last, since it uses the field, both views and the buttons made above.
    configure();
}

void FilterView::configure() {
    searchField_->setFocusDelegate(this);
    // The field takes its own key releases: the bar watches them.
    searchField_->installEventFilter(this);
    // The two views are plain widgets; watching them lets the bar paint their frames without
    // subclassing them.
    mainView_->installEventFilter(this);
    buttonsView_->installEventFilter(this);
    searchField_->setFrame(false);
    applyBackground();
    setBorderColor(borderDefaultColor);
    // The field, its buttons and its border follow a switch of the theme.
    ThemeFollower::follow(*this, [this] {
        // Whether the border shows the selected colour must be read before the two colours are
        // replaced below; afterwards the old borderColor_ could no longer be compared with them.
        const bool selected = borderColor_ == borderSelectedColor;
        borderDefaultColor = Colors::shared().ecStrokeDefaultColor();
        borderSelectedColor = Colors::shared().ecStrokeSelectColor();
        applyBackground();
        setBorderColor(selected ? borderSelectedColor : borderDefaultColor);
    });
}

void FilterView::applyBackground() {
    const QColor background = Colors::shared().ecBackgroundColor();
    for (QWidget* widget : {static_cast<QWidget*>(searchField_), static_cast<QWidget*>(upButton_),
                            static_cast<QWidget*>(downButton_), static_cast<QWidget*>(closeButton_),
                            static_cast<QWidget*>(resultField_)}) {
        // Starts from the widget's own palette, so that roles other than these three keep their
        // colours.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
        palette.setColor(QPalette::Window, background);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

void FilterView::setBorderColor(const QColor& color) {
    borderColor_ = color;
    // The frames are painted over their views (see eventFilter): a style
    // sheet would give the views' children back the palette it found them
    // with at each change, the previous theme's after a switch.
    mainView_->update();
    buttonsView_->update();
}

void FilterView::paintFrame(QWidget& view, double radius) const {
    QPainter painter(&view);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor_, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the outline, so half its width would fall outside the view and be
    // clipped. Moving each edge in by 0.7 / 2 = 0.35 keeps the whole line visible.
    const double inset = kBorderWidth / 2;
    painter.drawRoundedRect(QRectF(view.rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

void FilterView::updateResultLabel() {
    assertOnMainThread();
    resultField_->setText(showResult ? QStringLiteral("%1/%2").arg(resultNum).arg(filteredRowsCount)
                                     : QString());
}

// The owner is called before the label is written, so a count or number it changes during the call
// is what the label shows. Without an owner the label still follows the step.
void FilterView::selectResult() {
    if (FilterViewDelegate* owner = delegate()) {
        owner->filterSelectResult(*this, resultNum);
    }
    updateResultLabel();
}

void FilterView::previousResult() {
    assertOnMainThread();
    if (!showResult) {
        return;
    }
    // A match past the rows (they shrank at a new filtering) counts as one
    // past the last, so the step lands on the last.
    if (resultNum > filteredRowsCount) {
        resultNum = filteredRowsCount + 1;
    }
    // At 9 with 4 rows left, the number becomes 5 above and 4 here. From 1, or from 0 before the
    // first step, it falls below 1 and wraps to the last match; with no rows it ends at 0.
    resultNum -= 1;
    if (resultNum < 1) {
        resultNum = filteredRowsCount;
    }
    selectResult();
}

void FilterView::nextResult() {
    assertOnMainThread();
    if (!showResult) {
        return;
    }
    // Of 12 matches, 3 goes to 4 and 12 wraps to 1. A number left past a shrunken count also goes
    // to 1, and with no rows it becomes 0, which the owner is still asked to select.
    if (resultNum + 1 <= filteredRowsCount) {
        resultNum += 1;
    } else {
        resultNum = filteredRowsCount > 0 ? 1 : 0;
    }
    selectResult();
}

void FilterView::close() {
    assertOnMainThread();
    // Hiding the bar in its tool bar is the owner's answer.
    if (FilterViewDelegate* owner = delegate()) {
        owner->filterClosed(*this);
    }
    // Cleared after the call, so the owner still finds the old value while it handles the closing.
    // From here on the step buttons do nothing until the owner sets it again.
    showResult = false;
}

void FilterView::textEditDidGainFocus(KXTextEdit& /*edit*/) { setBorderColor(borderSelectedColor); }

void FilterView::textEditDidLoseFocus(KXTextEdit& /*edit*/) { setBorderColor(borderDefaultColor); }

// Handles a Down release that reaches the bar itself; one in the search field is dealt with in
// eventFilter. Auto-repeat releases are passed on, so holding the key reports once, when it is let
// go.
void FilterView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && !event->isAutoRepeat()) {
        if (FilterViewDelegate* owner = delegate()) {
            owner->filterDownArrowPressed(*this);
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool FilterView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && (watched == mainView_ || watched == buttonsView_)) {
        paintFrame(*static_cast<QWidget*>(watched), watched == mainView_ ? kFilterCornerRadius : 0);
        // Returning true replaces the view's own paint handling. The widgets inside it get paint
        // events of their own and still draw themselves.
        return true;
    }
    if (watched == searchField_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && !key->isAutoRepeat()) {
            if (FilterViewDelegate* owner = delegate()) {
                owner->filterDownArrowPressed(*this);
            }
            // The field has no use for it; it must not reach the bar twice.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo
