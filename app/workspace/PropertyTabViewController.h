#pragma once

// The settings page of one tab of a properties window. Until the workspace's
// full page arrives this header carries a plain one: the settings table of the
// page's properties on the left and, beside it, the editors of the selected
// group or check list; a page without groups lists its editors directly.

#include "properties/editors/DynPropertyTableView.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/IProperty.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

namespace quantelo {

class PropertyTabViewController : public QWidget, public DynPropertyTableViewDelegate {
public:
    PropertyTabViewController(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                              QString pageTitle, EPropertyGroupID category, QWidget* parent = nullptr)
        : QWidget(parent), dynProperties(std::move(properties)), groupPriorities(std::move(priorities)),
          title(std::move(pageTitle)), tabCategory(category) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        const bool grouped = !dynProperties.empty() && hasChildren(dynProperties.front());
        if (grouped) {
            tableView = new DynPropertyTableView(this);
            tableView->propertyTableDelegate = this;
            tableView->setFixedWidth(180);
            tableView->selectAllContainer()->hide();
            tableView->setDynProperties(dynProperties);
            layout->addWidget(tableView);
        }
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        detailHost = scroll;
        layout->addWidget(scroll, 1);
        if (grouped) {
            tableView->reloadData();
        } else {
            showProperties(dynProperties);
        }
    }

    void dynPropertyDidSelect(DynPropertyTableView&, const std::shared_ptr<DynProperty>& property) override {
        const DynPropertyList* children = property ? property->children() : nullptr;
        showProperties(children != nullptr ? *children : DynPropertyList{});
    }

    DynPropertyList dynProperties;
    std::optional<GroupPriorities> groupPriorities;
    QString title;
    EPropertyGroupID tabCategory;
    QPointer<DynPropertyTableView> tableView;

private:
    static bool hasChildren(const std::shared_ptr<DynProperty>& property) {
        return property && property->children() != nullptr;
    }

    // One row per visible property: its title and its editor (a check box
    // carries its own label).
    void showProperties(const DynPropertyList& properties) {
        auto* form = new QWidget;
        auto* rows = new QFormLayout(form);
        rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (const auto& property : properties) {
            if (!property || property->hidden()) {
                continue;
            }
            QWidget* editor = property->presentationView();
            const QString caption = QString::fromStdString(property->title.value_or(std::string{}));
            if (editor == nullptr) {
                rows->addRow(new QLabel(caption));
            } else if (caption.isEmpty()) {
                rows->addRow(editor);
            } else {
                rows->addRow(caption, editor);
            }
        }
        detailHost->setWidget(form);
    }

    QPointer<QScrollArea> detailHost;
};

// The page maker the application installs for the properties window.
inline QWidget* makeWorkspacePropertyTabPage(DynPropertyList properties,
                                             std::optional<GroupPriorities> priorities, QString title,
                                             EPropertyGroupID category) {
    return new PropertyTabViewController(std::move(properties), std::move(priorities), std::move(title),
                                         category);
}

} // namespace quantelo
