#pragma once

// A suggestion field in a shown window for the suggestion tests: its search
// answers the suggestions a test sets, and every hook it reaches is counted.

#include "lookup/suggest/IntellisenseView.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;

namespace quantelo::test {

// What a recording field saw; outlives the field.
struct FieldLog {
    std::vector<QString> searches;
    std::vector<qint64> searchMoments; // ms on `clock`
    QElapsedTimer clock;
    int nextItems = 0;
    int previousItems = 0;
    int commits = 0;
    int cancels = 0;
    IntellisenseObjectPtr committed;
};

class RecordingField final : public IntellisenseView {
    Q_OBJECT
public:
    RecordingField(FieldLog& log, QWidget* parent) : IntellisenseView(parent), log_(log) {}

    std::vector<IntellisenseObjectPtr> answers;
    double rowHeight = 40;

    double intellisenseRowHeight() const override { return rowHeight; }
    void search(const QString& text) override;
    void selectNextItem() override { ++log_.nextItems; }
    void selectPreviousItem() override { ++log_.previousItems; }
    void commitInput() override;
    void cancelIntellisense() override;

private:
    FieldLog& log_;
};

// A 420 × 240 window at (300, 300) with the field (260 × 24 at 20, 20) and a
// second edit below it, shown and active, the field's edit focused; the
// mouse rests far from both.
class SuggestWindow {
public:
    SuggestWindow();
    ~SuggestWindow();

    FieldLog log;
    std::unique_ptr<QWidget> window;
    RecordingField* field = nullptr;
    QLineEdit* other = nullptr;

    IntellisensePanel* panel() const { return field->intellisencePanel.get(); }
    bool listShown() const { return panel() != nullptr && panel()->isVisible(); }
    void focusField();
    void focusOther();
};

// Suggestions of plain text rows ("Account 1"…), ids from 1.
std::vector<IntellisenseObjectPtr> plainRows(int count, const QString& prefix = QStringLiteral("Account "));

// The window's picture with the shown top-level windows over it where they stand.
QImage windowWithPopups(QWidget& window, const std::vector<QWidget*>& popups);

} // namespace quantelo::test
