/*
 * Maps the alert enumerations to localization keys, texts and comparison signs, and ties an alert
 * to its symbol and account. Each localizedName looks up the text under the key that the overload
 * for its type returns.
 */
#include "trading/AlortModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "trading/TradingContext.h"

#include <utility>

namespace quantelo {

// The views point at string literals, so they stay valid for the whole run. With no default case,
// a compiler can warn about an enumerator that has no key.
std::string_view key(AlortType type) {
    switch (type) {
    case AlortType::ask: return "alort.type.ask";
    case AlortType::bid: return "alort.type.bid";
    case AlortType::last: return "alort.type.last";
    case AlortType::change: return "alort.type.change";
    case AlortType::volume: return "alort.type.volume";
    }
    // Reached only by a value outside the cases above, such as a number cast to the type.
    return {};
}

std::string_view key(AlortCondition condition) {
    switch (condition) {
    // Keys are looked up at run time, so the compiler won't catch a changed spelling; note that
    // more goes with "great" and equalOrMore with "greatEq".
    case AlortCondition::more: return "alort.condition.great";
    case AlortCondition::less: return "alort.condition.less";
    case AlortCondition::equalOrMore: return "alort.condition.greatEq";
    case AlortCondition::equalOrLess: return "alort.condition.lessEq";
    }
    return {};
}

std::string_view key(AlortImportance importance) {
    switch (importance) {
    case AlortImportance::low: return "alort.importance.low";
    case AlortImportance::medium: return "alort.importance.medium";
    case AlortImportance::high: return "alort.importance.high";
    }
    return {};
}

std::string_view key(AlortAfterEx afterEx) {
    switch (afterEx) {
    case AlortAfterEx::stop: return "alort.afterEx.stop";
    case AlortAfterEx::remove: return "alort.afterEx.remove";
    }
    return {};
}

std::string_view key(AlortAction action) {
    switch (action) {
    case AlortAction::notifyWithPO: return "alort.action.notifyWithPO";
    case AlortAction::notify: return "alort.action.notify";
    }
    return {};
}

std::string localizedName(AlortType type) { return localized(key(type)); }

std::string localizedName(AlortCondition condition) { return localized(key(condition)); }

std::string localizedName(AlortImportance importance) { return localized(key(importance)); }

std::string localizedName(AlortAfterEx afterEx) { return localized(key(afterEx)); }

std::string localizedName(AlortAction action) { return localized(key(action)); }

// The signs are the same in each language and don't pass through localized().
std::string_view sign(AlortCondition condition) {
    switch (condition) {
    case AlortCondition::more: return ">";
    case AlortCondition::less: return "<";
    case AlortCondition::equalOrMore: return ">=";
    case AlortCondition::equalOrLess: return "<=";
    }
    return {};
}

void AlortModel::setSymbol(std::shared_ptr<const SymbolInfo> symbol) {
    // The id must be read before the move below, which leaves the parameter null; in the other
    // order symbolID would come out empty for each symbol.
    symbolID = symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt;
    symbol_ = std::move(symbol);
}

std::shared_ptr<const Account> AlortModel::account() const {
    // The session follows from symbol_, not from symbolID, so an alert with only its id set is
    // looked up as one without a symbol.
    return TradingContext::of(symbol_.get())->account(accountID);
}

} // namespace quantelo
