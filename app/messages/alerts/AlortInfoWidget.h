#pragma once

#include "controls/formatters/ValueData.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;

namespace quantelo {

// One title over its value in the alert form's quote header.
class AlortInfoLabel : public QWidget {
    Q_OBJECT
public:
    explicit AlortInfoLabel(QWidget* parent = nullptr);

    QPointer<QWidget> contentView;
    QPointer<QLabel> titleLbl;
    QPointer<QLabel> valueLbl;
};

// The strip at the top of the alert form: the instrument's current values
// side by side, each a title and a value. It knows nothing of quotes: the
// form gives it the title keys and, when it has them, one value per title.
// Main thread only.
class AlortInfoWidget : public QWidget {
    Q_OBJECT
public:
    using Cell = std::optional<ValueData>;

    explicit AlortInfoWidget(QWidget* parent = nullptr);

    // Shows the localized titles and the values (one per title, in order);
    // without values, or for a value without text, "nothing". The labels are
    // made again only when the number of titles changes.
    void update(const std::vector<std::string>& titles, const std::optional<std::vector<Cell>>& cells);
    // One new label per title in place of all the labels.
    void rebuildLabels(const std::vector<std::string>& titles);

    std::vector<AlortInfoLabel*> labels() const;
    QWidget* mainStackView() const { return stack_; }

private:
    QWidget* stack_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
};

} // namespace quantelo
