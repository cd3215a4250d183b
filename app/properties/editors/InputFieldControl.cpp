/*
 * Replaces a one-line edit with a multi-line box that can limit and trim its text. Each edit runs
 * through fieldTextDidChange, which either puts back the last accepted text or stores the new one
 * and reports it to the delegate. prevText_ holds that last accepted text and must follow every
 * change made by code as well.
 */
#include "properties/editors/InputFieldControl.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "controls/views/Font.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBoundaryFinder>
#include <QTextCursor>

namespace quantelo {

InputFieldControl::InputFieldControl(const QString& text, QObject* delegate, QWidget* parent)
    : LeftRighthButtonTextEdit(parent), prevText_(text) {
    delegate_.reset(delegate);
    useLeftButton = false;
    if (leftBtn != nullptr) {
        leftBtn->hide();
    }
    layoutButtons();
    useRightButton = false;
    if (rightBtn != nullptr) {
        rightBtn->hide();
    }
    layoutButtons();

    // The base's one-line edit gives way to a multi-line box inset by 3.
    if (textEdit != nullptr) {
        textEdit->hide();
    }
    field_ = new QPlainTextEdit(this);
    field_->setFrameShape(QFrame::NoFrame);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Breaks inside words too, so a long run without blanks stays within the width.
    field_->setWordWrapMode(QTextOption::WrapAnywhere);
    field_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field_->setFont(Font::propertyEditor());
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, Colors::shared().alortBackgroundColor2());
    palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    field_->setPalette(palette);
    field_->setPlainText(text);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(field_);
    // Connected after the starting text is in, so that text is not reported as an edit.
    connect(field_, &QPlainTextEdit::textChanged, this, [this] { fieldTextDidChange(); });
}

InputFieldControl::~InputFieldControl() = default;

void InputFieldControl::setText(const QString& text) {
    // With the signal blocked, fieldTextDidChange does not run: the text is neither checked
    // against the limit nor reported, and prevText_ has to be set by hand.
    const QSignalBlocker blocker(field_);
    field_->setPlainText(text);
    prevText_ = text;
}

QString InputFieldControl::text() const { return field_->toPlainText(); }

// Counts graphemes rather than QChars, so a letter with a combining accent, or an emoji stored as
// two QChars, counts once. Empty text gives 0.
int InputFieldControl::visibleCharacterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        ++count;
    }
    return count;
}

// Strips spaces and tabs at both ends but keeps line breaks: "  a b\t" gives start 2 and end 5, so
// "a b". For all-blank text start reaches end and the result is empty.
QString InputFieldControl::trimmedBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start])) {
        ++start;
    }
    while (end > start && blank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

void InputFieldControl::fieldTextDidChange() {
    // setPlainText below emits textChanged at once and re-enters this method; the flag stops that
    // inner call.
    if (restoring_) {
        return;
    }
    const QString current = field_->toPlainText();
    // With a limit of 5, a sixth character brings back the previous five. A paste that is too long
    // is refused whole, not cut. Outer blanks count, even when shouldTrim is set.
    if (maxSymbols && prevText_ && visibleCharacterCount(current) > *maxSymbols) {
        // Undone silently; the caret goes to the end of the restored text.
        restoring_ = true;
        field_->setPlainText(*prevText_);
        field_->moveCursor(QTextCursor::End);
        restoring_ = false;
        return;
    }
    // Stored untrimmed and before the report: the field keeps a blank just typed while the
    // delegate gets the trimmed text, and a setText made from the delegate is not overwritten
    // here.
    prevText_ = current;
    if (InputFieldControlDelegate* delegate = delegate_.get()) {
        delegate->inputFieldDidChange(shouldTrim ? trimmedBlanks(current) : current);
    }
}

} // namespace quantelo
