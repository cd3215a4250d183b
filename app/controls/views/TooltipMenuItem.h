#pragma once

#include <QPointer>
#include <QWidgetAction>

class QLabel;

namespace quantelo {

// A menu entry that keeps its tooltip while it is disabled: then it shows its
// title in the disabled text colour on a view of its own that carries the
// tooltip; enabled, the menu draws it as usual. Main thread only.
class TooltipMenuItem : public QWidgetAction {
    Q_OBJECT
public:
    explicit TooltipMenuItem(QObject* parent = nullptr);
    TooltipMenuItem(const QString& title, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    void setToolTip(const QString& toolTip);

    // The view the disabled entry shows, and its label; none while enabled.
    QWidget* itemView() const { return defaultWidget(); }
    QLabel* itemLabel() const { return label_; }

private:
    void updateView();

    QPointer<QLabel> label_;
    bool showsView_ = false;
    bool updating_ = false;
};

} // namespace quantelo
