#pragma once

#include "controls/WeakDelegate.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "protocol/AlortEnums.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {

struct Account;
class AlortBuilder;
class MarketOperationsBuilder;
class SymbolInfo;

// What the alert form does for its rows: show them again, check the alert
// again, colour its button by the importance.
class AlortDynBuilderDelegate {
public:
    virtual ~AlortDynBuilderDelegate() = default;
    virtual void reloadForm() = 0;
    virtual void validateAlort() = 0;
    virtual void importanceChanged(AlortImportance importance) = 0;
};

// The rows of the alert form over one AlortBuilder: each row starts from the
// builder and writes the user's change back into it, then tells the form. A
// build may change the builder itself (an account the user may not use, the
// value from the market, the default message), so the form checks the alert
// after each. Rows hold the row builder weakly: a row that outlives it does
// nothing. Main thread only.
class AlortDynBuilder : public std::enable_shared_from_this<AlortDynBuilder> {
public:
    using RowDictionary = std::map<PropertyType, std::shared_ptr<DynProperty>>;

    // Opens the order entry for the alert's order (in its alert mode); none:
    // the order button opens nothing.
    using OrderEntryOpener = std::function<void(MarketOperationsBuilder builder)>;

    static std::shared_ptr<AlortDynBuilder> make(std::shared_ptr<AlortBuilder> builder,
                                                 OrderEntryOpener openOrderEntry = {});

    // The form (a QObject implementing AlortDynBuilderDelegate), held
    // weakly; none: nobody is told.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // The rows of a new alert, with the account and symbol rows.
    DynPropertyList buildDynProperties();
    // The rows of an edited alert: no account or symbol row.
    DynPropertyList buildEditDynProperties();

    // The alert's message becomes its default text, shown in the message row;
    // the form checks the alert again.
    void updateMessage();

    const std::shared_ptr<AlortBuilder>& alortBuilder() const { return alortBuilder_; }
    // The rows of the last build.
    const RowDictionary& rows() const { return dynDyctionary_; }
    // Every account of the cache at creation, by name.
    const std::vector<std::shared_ptr<const Account>>& sortedAccounts() const { return sortedAccounts_; }

    // The colour of the importance (its pop-up's title, the form's button).
    static QColor importanceColor(AlortImportance importance);

private:
    AlortDynBuilder(std::shared_ptr<AlortBuilder> builder, OrderEntryOpener openOrderEntry);

    void fill(bool withAccountAndSymbol);
    DynPropertyList ordered(bool withAccountAndSymbol) const;
    AlortDynBuilderDelegate* delegate() const { return delegate_.get(); }

    std::shared_ptr<DynProperty> accountProperty();
    std::shared_ptr<DynProperty> symbolProperty();
    std::shared_ptr<DynProperty> actionProperty();
    std::shared_ptr<DynProperty> notifyProperty();
    std::shared_ptr<DynProperty> orderProperty();
    std::shared_ptr<DynProperty> typeProperty();
    std::shared_ptr<DynProperty> conditionProperty();
    std::shared_ptr<DynProperty> valueProperty(const std::shared_ptr<const SymbolInfo>& symbol,
                                               const Account& account);
    std::shared_ptr<DynProperty> importanceProperty();
    std::shared_ptr<DynProperty> expirationProperty();
    std::shared_ptr<DynProperty> afterExProperty();
    std::shared_ptr<DynProperty> messageProperty();
    void openOrderEntry();
    void colourImportancePopUp();

    std::shared_ptr<AlortBuilder> alortBuilder_;
    OrderEntryOpener openOrderEntry_;
    WeakDelegate<AlortDynBuilderDelegate> delegate_;
    RowDictionary dynDyctionary_;
    std::vector<std::shared_ptr<const Account>> sortedAccounts_;
};

} // namespace quantelo
