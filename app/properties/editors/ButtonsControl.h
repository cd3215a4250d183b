#pragma once

#include "controls/WeakDelegate.h"

#include <QString>
#include <QValidator>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace quantelo {

class InfoView;
class QLButton;

// The owner of a buttons row, told of each click.
class ButtonsControlDelegate {
public:
    virtual ~ButtonsControlDelegate() = default;
    // The information icon sent its action (a click on it).
    virtual void leftClicked() = 0;
    // The push button was clicked.
    virtual void rightClicked() = 0;
};

// A right-aligned row: an information icon showing a help text while the
// pointer rests on it (only when there is one), then a coloured push button.
// Clicks go to the delegate, held weakly. Main thread only.
class ButtonsControl : public QWidget {
    Q_OBJECT
public:
    // `rightTitle` is the localisation key of the button's title; `leftTitle`
    // is kept, not shown. `delegate` must implement ButtonsControlDelegate.
    ButtonsControl(std::optional<QString> key, std::optional<QString> leftTooltip,
                   std::optional<QString> leftTitle, std::optional<QString> rightTitle,
                   QObject* delegate = nullptr, QWidget* parent = nullptr);
    ~ButtonsControl() override;

    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    void leftClick();
    void rightClick();

    InfoView* leftInfoView() const { return leftInfoView_; }
    QLButton* rightButton() const { return rightButton_; }
    const std::optional<QString>& leftTooltip() const { return leftTooltip_; }
    const std::optional<QString>& leftTitle() const { return leftTitle_; }
    const std::optional<QString>& rightTitle() const { return rightTitle_; }
    const QString& aKey() const { return aKey_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* mainStackView_ = nullptr;
    InfoView* leftInfoView_ = nullptr;
    QLButton* rightButton_ = nullptr;
    std::optional<QString> leftTooltip_;
    std::optional<QString> leftTitle_;
    std::optional<QString> rightTitle_;
    QString aKey_;
    WeakDelegate<ButtonsControlDelegate> delegate_;
};

// Limits the length of a text being typed: an edit is accepted while the new
// text has fewer characters than maxCharactersCount (a limit of 10 admits at
// most 9). `regexp` is kept; nothing consults it.
class TextFieldValueFormatter : public QValidator {
    Q_OBJECT
public:
    TextFieldValueFormatter(std::optional<QString> regexp, int maxCharactersCount, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    // The text itself for a text value; none for any other value.
    static std::optional<QString> stringForObjectValue(const QVariant& value);
    // The text itself.
    static QVariant objectValueForString(const QString& text) { return text; }

    std::optional<QString> regexp;
    int maxCharactersCount = 0;
};

} // namespace quantelo
