/*
 * Builds the range editor shown inside a filter menu: a "more" and a "less" field, each with a
 * label and a clear button. Return, a clear button and the closing of the watched menu all lead to
 * handBack, which passes both texts to the delegate. Setting a field from code or stepping its
 * number changes only what is shown, until one of those events hands it over.
 */
#include "tables/filters/FilteringMenuItemView.h"

#include "tables/filters/FilterNumbers.h"
#include "theme/Colors.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QToolButton>

namespace quantelo {

namespace {

QToolButton* makeFilterClearButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("\u2715"));
    button->setAutoRaise(true);
    // Without focus of its own, the button leaves the keyboard in the field when it is clicked.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FilteringMenuItemView::FilteringMenuItemView(QWidget* parent)
    : QWidget(parent), lblMore_(new QLabel(this)), lblLess_(new QLabel(this)),
      tfMoreValue_(new ScrollabelTextEdit(KXColoringStyle::classic, this)),
      tfLessValue_(new ScrollabelTextEdit(KXColoringStyle::classic, this)),
      btnClearMore_(makeFilterClearButton(this)), btnClearLess_(makeFilterClearButton(this)) {
    // Must be set before a field text is shown, as showFieldText paints with it.
    fieldsTextColor = Colors::shared().textFieldTextColor();
    resize(defaultSize);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblMore_, 0, 0, 1, 2);
    layout->addWidget(tfMoreValue_, 1, 0);
    layout->addWidget(btnClearMore_, 1, 1);
    layout->addWidget(lblLess_, 2, 0, 1, 2);
    layout->addWidget(tfLessValue_, 3, 0);
    layout->addWidget(btnClearLess_, 3, 1);
    // Return and the keypad's Enter both end an edit of a line edit.
    connect(tfMoreValue_, &QLineEdit::returnPressed, this, &FilteringMenuItemView::textFieldAction);
    connect(tfLessValue_, &QLineEdit::returnPressed, this, &FilteringMenuItemView::textFieldAction);
    connect(btnClearMore_, &QToolButton::clicked, this, &FilteringMenuItemView::btnClearMoreAction);
    connect(btnClearLess_, &QToolButton::clicked, this, &FilteringMenuItemView::btnClearLessAction);
    // Run once for the initial style too, so that the fields' stepping delegates match it even if
    // the caller sets no style.
    setStyle(style_);
}

void FilteringMenuItemView::setMoreLabel(const QString& text) {
    moreLabel_ = text;
    lblMore_->setText(text);
}

void FilteringMenuItemView::setLessLabel(const QString& text) {
    lessLabel_ = text;
    lblLess_->setText(text);
}

void FilteringMenuItemView::setMorePlaceholderLabel(const QString& text) {
    morePlaceholderLabel_ = text;
    tfMoreValue_->setPlaceholderText(text);
}

void FilteringMenuItemView::setLessPlaceholderLabel(const QString& text) {
    lessPlaceholderLabel_ = text;
    tfLessValue_->setPlaceholderText(text);
}

void FilteringMenuItemView::showFieldText(QLineEdit* field, const QString& text) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, fieldsTextColor);
    field->setPalette(palette);
    field->setText(text);
}

void FilteringMenuItemView::setMoreFieldText(const QString& text) { showFieldText(tfMoreValue_, text); }

void FilteringMenuItemView::setLessFieldText(const QString& text) { showFieldText(tfLessValue_, text); }

void FilteringMenuItemView::setStyle(FilteringMenuItemViewStyle style) {
    style_ = style;
    // Only number fields step. Dates and times get no delegate, since adding 1 to their text has
    // no meaning.
    QObject* stepping = style == FilteringMenuItemViewStyle::value ? this : nullptr;
    tfMoreValue_->setScrollabelDelegate(stepping);
    tfLessValue_->setScrollabelDelegate(stepping);
}

void FilteringMenuItemView::watchMenu(QMenu* menu) {
    // Thanks to this, a text typed without Return is still handed over when the menu closes. The
    // receiver must therefore expect the same texts more than once.
    connect(menu, &QMenu::aboutToHide, this, &FilteringMenuItemView::menuDidClose);
}

void FilteringMenuItemView::handBack(const QString& more, const QString& less) {
    // The view holds its delegate weakly, so a menu that outlives its model closes without effect.
    if (const auto delegate = fieldsDelegate.lock()) {
        delegate->filteringViewValuesChanged(*this, more, less);
    }
}

void FilteringMenuItemView::textFieldAction() { handBack(tfMoreValue_->text(), tfLessValue_->text()); }

void FilteringMenuItemView::btnClearMoreAction() {
    tfMoreValue_->clear();
    // Clearing one side hands over the other side's current text as well, including an edit not
    // yet confirmed with Return.
    handBack(QString(), tfLessValue_->text());
}

void FilteringMenuItemView::btnClearLessAction() {
    tfLessValue_->clear();
    handBack(tfMoreValue_->text(), QString());
}

void FilteringMenuItemView::menuDidClose() { handBack(tfMoreValue_->text(), tfLessValue_->text()); }

void FilteringMenuItemView::stepUp(ScrollabelTextEdit& edit) { step(edit, 1); }

void FilteringMenuItemView::stepDown(ScrollabelTextEdit& edit) { step(edit, -1); }

void FilteringMenuItemView::step(ScrollabelTextEdit& edit, int by) {
    // A second guard beside setStyle, for a step that arrives while the style is not numeric.
    if (style_ != FilteringMenuItemViewStyle::value) {
        return;
    }
    // A text that is not a number counts as 0; a decimal keeps its fraction.
    const Decimal value = filterNumberFromText(edit.text()).value_or(Decimal::zero());
    // In a comma locale "1,5" steps up to "2,5"; an empty field or "abc" steps down to "-1".
    const Decimal stepped = value + Decimal(static_cast<int64_t>(by));
    if (stepped.isNaN()) {
        return;
    }
    const QString text = filterNumberText(stepped.description());
    // The field is told by its address, so the new text goes back to the one that was stepped, in
    // the fields' text colour.
    if (&edit == tfMoreValue_) {
        setMoreFieldText(text);
    } else {
        setLessFieldText(text);
    }
}

} // namespace quantelo
