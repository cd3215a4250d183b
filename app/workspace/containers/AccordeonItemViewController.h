#pragma once

// One section of an accordion: a header strip (arrow and title) above a
// content area hosting another widget. A click on the header collapses the
// section to its header or expands it again; the owning accordion applies
// the new state. Main thread only.

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace quantelo {

class AccordionDelegate;
class ColoredView;

class AccordeonItemViewController : public QWidget {
public:
    static constexpr int headerHeight = 22;

    // The content becomes the section's child; the section's size starts at
    // the content's.
    AccordeonItemViewController(AccordionDelegate* owner, const QString& title, QWidget* content,
                                double weight, bool collapsed, QWidget* parent = nullptr);

    std::optional<double> weight;
    bool isCollapsed = false;
    QString name;
    QPointer<QWidget> controller;
    AccordionDelegate* accordionDelegate = nullptr;

    ColoredView* headerView = nullptr;
    ColoredView* contentView = nullptr;
    QLabel* headerLabel = nullptr;
    QLabel* arrowImage = nullptr;

    // The content pinned at height 0 (the section shows its header only).
    bool heightConstraintActive() const { return heightConstraintActive_; }
    void setHeightConstraintActive(bool active);

    void toggleCollapsed();
    void updateArrowImage();
    void applyColors();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool heightConstraintActive_ = false;
    bool observingTheme_ = false;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
