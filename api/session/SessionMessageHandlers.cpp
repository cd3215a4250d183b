// The session's message road: which store, transfer buffer or session step
// takes each typed message the connections receive. The table is made with
// every store set and installed on the session's sink (MessageSink.h).
#include "session/Session.h"

#include "session/TransferBuffer.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ChatMessages.h"
#include "messages/ConnectionMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/NewsMessages.h"
#include "messages/PlanMessages.h"
#include "messages/PortfolioMessages.h"
#include "messages/PriceMessages.h"
#include "messages/ProductMessages.h"
#include "messages/QuoteMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/ReportMessages.h"
#include "messages/RouteMessages.h"
#include "messages/RuleMessages.h"
#include "messages/ScannerMessages.h"
#include "messages/SessionMessages.h"
#include "messages/SignalMessages.h"
#include "platform/SessionQueues.h"
#include "services/NewsBox.h"
#include "session/Scheduler.h"
#include "session/connection/MessageSink.h"

#include <algorithm>

namespace quantelo {

namespace {

// Whether the message tells an asset account's available or withdrawable funds.
bool tellsFunds(const AccountMessage& message) {
    // No list of asset accounts means that no funds were told.
    if (!message.assetAccounts) {
        return false;
    }
    // Presence is tested, not the amount: a group with a withdrawalAvailable of 0 counts, so one
    // such group among others without figures answers true, while an empty list answers false.
    return std::any_of(message.assetAccounts->begin(), message.assetAccounts->end(), [](const auto& group) {
        return group.availableMargin.has_value() || group.withdrawalAvailable.has_value();
    });
}

} // namespace

// Builds the table for one store set and installs nothing itself. The handlers keep the pointers
// of the set and of the transfer buffer passed in, so they feed that set until another table takes
// their place; a new set therefore needs a new table. The event log and the setup cache are asked
// of the session at each message instead. The symbol and account stores are used without a test,
// so a set must bring both, and quoteBox_ and newsBox_ must be in place before the call.
MessageSink::Table Session::messageHandlers(const SessionStores& stores,
                                            const std::shared_ptr<TransferBuffer>& transfer) {
    // Each type is registered once, so the order of the registrations carries no meaning; what
    // matters is the order of the steps within a handler.
    MessageSink::Table table;

    // The logon and what the session keeps of it.
    table.on<LogonMessage>([this](const auto& message) { serverDidLogonUser(message); })
        .on<VerificationRequestMessage>([this](const auto& message) {
            // Type and description are taken over only when sent, so a request without them leaves
            // the earlier values standing. Both are set before serverNeedVerification(), which can
            // then rely on them.
            if (message->verificationType)
                setVerificationType(message->verificationType);
            if (message->verificationDescription)
                setVerificationDescription(message->verificationDescription);
            serverNeedVerification(message->verificationId, message->type);
        })
        .on<PasswordExpiredMessage>(
            [this](const auto& message) { serverChangePasswordForUser(message->userId); })
        .on<ChangePasswordStatusMessage>([this](const auto& message) {
            // A completed change is told before the status. The status and its length limits
            // follow in either case, so an answer that reports no change still delivers them.
            if (message->changed)
                serverDidChangePassword();
            serverDidLoadChangePasswordStatus(message->status, message->minLength, message->maxLength);
        })
        .on<ChangeTradingPasswordStatusMessage>(
            [this](const auto& message) { serverDidLoadChangeTradingPasswordStatus(message->status); })
        .on<OneTimePasswordMessage>([this](const auto& message) { serverDidReceiveOneTimePassword(message); })
        .on<TradingUnlockMessageResponse>(
            [this](const auto& message) { serverDidReceiveTradingUnlock(message); })
        .on<BrandingRulesResponse>([this](const auto& message) { serverDidReceiveBrandingRules(message); })
        .on<RuleMessage>([this](const auto& message) { serverDidLoadRule(message); });

    // The trading data that waits for the end of the initial transfer: to the
    // store set's transfer buffer, which applies it to the stores.
    table
        .on<AccountMessage>([this, transfer](const auto& message) {
            // Must come before the recalculation, which would otherwise value the accounts without
            // the funds just told.
            transfer->applyAccount(message);
            // Funds the server valued with the quotes that came before them:
            // valued now, with those same quotes, the terminal's open profit is
            // the one they were told against (see AssetAccount::ToldFigure).
            if (tellsFunds(*message) && scheduler_ && scheduler_->isRunning()) {
                // Without a running scheduler the message has still gone to the buffer; only this
                // extra valuation is left out.
                scheduler_->recalculateAccounts();
            }
        })
        .on<PammAccountStatusMessage>([transfer](const auto& message) { transfer->applyPammStatus(message); })
        .on<MamGroupMessage>([transfer](const auto& message) { transfer->applyMamGroup(message); })
        .on<PositionMessage>([transfer](const auto& message) { transfer->applyPosition(message); })
        .on<ClosePositionMessage>(
            [transfer](const auto& message) { transfer->closePosition(message->positionId); })
        .on<OrderMessage>([transfer](const auto& message) { transfer->applyOrder(message); })
        .on<TradeMessage>([transfer](const auto& message) { transfer->applyTrade(message); })
        .on<AlortMessage>([transfer](const auto& message) { transfer->applyAlort(message); })
        .on<MarginCallMessage>([transfer](const auto& message) { transfer->applyMarginCall(message); })
        .on<RiskWarnMessage>([transfer](const auto& message) { transfer->applyRiskWarning(message); });
    table.on<RejectMessage>([this, snapshots = stores.snapshotBox](const auto& message) {
        // The handlers here that write to the event log themselves start with this check; for the
        // messages that pass through the transfer buffer, the buffer makes a check of its own.
        tradeQueueChecker_.check();
        if (snapshots) {
            // A reject of a snapshot request ends that request; the event log still gets it.
            snapshots->applyReject(*message);
        }
        // The event log is looked up at each message, not captured with the stores, so one
        // installed after the table was made is used.
        eventLogBox()->handleBusinessReject(message);
    });
    table.on<RouteMessage>([this, symbols = stores.symbolBox](const auto& message) {
        // The session notes the route's number first, so it is already known when the symbol store
        // applies the route.
        rememberQuoteServer(message->routeID);
        symbols->applyRoute(message);
    });

    // Straight to the stores.
    table.on<InstrumentMessage>([this, symbols = stores.symbolBox](const auto& message) {
        // finishLoading() is asked at each message, so the store gets the state of that moment and
        // not that of the table's making. The session status and chat handlers below do the same.
        symbols->applyInstrument(message, finishLoading());
    });
    table.on<AssetTypeMessage>([accounts = stores.accountBox](const auto& message) {
        // Accounts and balances name their asset types, so these are filed at
        // once, during the transfer as after it.
        accounts->applyAssetTypeMessage(message);
    });
    // Account rules read the user groups; both are filed at once, like the
    // interest plans.
    table.on<UserGroupMessage>(
        [accounts = stores.accountBox](const auto& message) { accounts->applyUserGroupMessage(message); });
    // Going past the transfer buffer puts the plans that come during the transfer in the store
    // before TransferBuffer::applyAccounts() replays the held accounts.
    table.on<InterestsOnBalancePlanMessage>(
        [accounts = stores.accountBox](const auto& message) { accounts->applyInterestPlanMessage(message); });
    // Money movements and close-account answers: the event log first, then the store.
    table.on<AccountOperationMessage>([this, accounts = stores.accountBox](const auto& message) {
        tradeQueueChecker_.check();
        eventLogBox()->addAccountOperationEvent(*message);
        accounts->applyAccountOperationMessage(message);
    });
    table.on<CloseAccountResponseMessage>([this, accounts = stores.accountBox](const auto& message) {
        tradeQueueChecker_.check();
        eventLogBox()->addCloseAccountEvent(*message);
        accounts->applyCloseAccountResponse(message);
    });
    // The quote store is the session's, not the set's, and is bound here once by reference. It
    // must exist when the table is made and outlive the handlers; a quote store put in its place
    // later would not be reached through this table.
    QuoteBox& quotes = *quoteBox_;
    // Stores given *message get a reference that is good for the call, so they must copy what they
    // keep; those given the message pointer can share ownership of the message itself. Both forms
    // occur below, and changing one for the other changes what a store may hold on to.
    table.on<QuoteMessage>([&quotes](const auto& message) { quotes.applyQuoteMessage(*message); })
        .on<Level3QuoteMessage>([&quotes](const auto& message) { quotes.applyTradeMessage(*message); })
        .on<Level2QuoteMessage>(
            [&quotes](const auto& message) { quotes.applyLevel2Message(*message, false); })
        .on<Level2QuotePackageMessage>(
            [&quotes](const auto& message) { quotes.applyLevel2Package(*message); })
        .on<InstrumentPricesMessage>(
            [&quotes](const auto& message) { quotes.applyInstrumentPrices(*message); })
        .on<InstrumentDayPricesMessage>([&quotes](const auto& message) { quotes.applyDayPrices(*message); })
        .on<CrossRatesMessage>([&quotes](const auto& message) { quotes.applyCrossRates(*message); })
        .on<SubscribeResponseMessage>(
            [&quotes](const auto& message) { quotes.applySubscribeResponse(message); });
    // What the setup cache keeps as it comes, during the transfer and after it.
    table.on<InstrumentGroupMessage>([this](const auto& message) {
        // A group sent again replaces the one filed under the same groupID. The cache is looked up
        // at each message, so the handler holds on to no cache of an earlier logon.
        setupDataCache()->instrumentGroupDicitonary.modify(
            [&](auto& groups) { groups.insert_or_assign(message->groupID, message); });
    });
    table.on<AllowedReportMessage>([this](const auto& message) {
        setupDataCache()->allowedReports.modify([&](auto& reports) { reports.insert(message->name); });
    });
    table.on<SourceListMessage>([this](const auto& message) {
        // One pointer serves both modifications, so the two indexes are written to the same cache
        // even if the session changes its setup cache in between.
        const auto cache = setupDataCache();
        cache->sourceDictionary.modify([&](auto& byRoute) {
            // The route's table is made on first use and then added to: sources of an earlier list
            // that the new one does not name stay. On route 3, a source with sourceID 7 and
            // extSourceID 70 is filed as sourceDictionary[3][7] and as sourceByExtID[3][70].
            auto& sources = byRoute[message->routeID];
            for (const auto& group : message->sourceList)
                sources.insert_or_assign(group.sourceID,
                                         SourceInfo{group.sourceID, group.extSourceID, group.source});
        });
        cache->sourceByExtID.modify([&](auto& byRoute) {
            // Here the external number is the key, so of two groups that share it but differ in
            // sourceID the later stands, though the index above keeps both.
            auto& sources = byRoute[message->routeID];
            for (const auto& group : message->sourceList)
                sources.insert_or_assign(group.extSourceID,
                                         SourceInfo{group.sourceID, group.extSourceID, group.source});
        });
    });
    table.on<ReportMessage>([this](const auto& message) {
        const auto cache = setupDataCache();
        cache->reportMessageByReportName.modify(
            [&](auto& reports) { reports.insert_or_assign(message->name, message); });
        // The list keeps the messages in order of arrival: a report sent twice under one name
        // stands twice here, but once, as last sent, in the map above.
        cache->reportMessages.modify([&](auto& reports) { reports.push_back(message); });
    });
    table.on<PriceLimitsMessage>([this](const auto& message) {
        // Limits without the instrument they limit are of no use.
        if (message->tradableID)
            setupDataCache()->priceLimitsByTradableID.setValue(message, *message->tradableID);
    });
    // A store that the set leaves empty gets no entries at all. The test is made once, while the
    // table is built, and the handlers then use their copy of the pointer without testing it
    // again; the blocks of this form below work the same way.
    if (const auto box = stores.tradeSessionBox) {
        table.on<TradeSessionMessage>([box](const auto& message) { box->applyTradeSession(*message); })
            .on<TradeSessionStatusMessage>(
                [this, box](const auto& message) { box->applyTradeSessionStatus(*message, finishLoading()); })
            .on<TradeInstrumentMessage>([box](const auto& message) { box->applyTradeInstrument(*message); })
            .on<TradeSessionSwitchMessage>(
                [box](const auto& message) { box->applyTradeSessionSwitch(*message); });
    }
    if (const auto box = stores.snapshotBox) {
        table
            .on<PropertyMessage>([box](const auto& message) {
                // A property may come without a value; the store is still told its name, with the
                // fallback text for the value.
                box->applyProperty(message->name, message->value.value_or(""));
            })
            .on<SnapshotMessage>([box](const auto& message) { box->applySnapshot(*message); });
    }
    // Fee plans are filed at once, during the transfer as after it.
    if (const auto box = stores.commissionBox) {
        table
            .on<CommissionPlanMessage>(
                [box](const auto& message) { box->applyCommissionPlanMessage(message); })
            .on<CustodialPlanMessage>([box](const auto& message) { box->applyCustodialPlanMessage(message); })
            .on<CrossRatePlanMessage>([box](const auto& message) { box->applyCrossRatePlanMessage(message); })
            .on<FundingRateMarkupPlanMessage>(
                [box](const auto& message) { box->applyFundingRateMarkupPlanMessage(message); });
    }
    if (const auto box = stores.symbolListBox) {
        table.on<YTMMessage>([box](const auto& message) { box->applyYield(*message); })
            .on<CustomListMessage>([box](const auto& message) { box->applyCustomList(*message); });
    }
    if (const auto box = stores.riskPlanBox) {
        table.on<RiskPlanMessage>([box](const auto& message) { box->applyRiskPlanMessage(*message); });
    }
    if (const auto box = stores.spreadPlanBox) {
        table.on<SpreadPlanMessage>([box](const auto& message) { box->handleSpreadPlan(*message); });
    }
    if (const auto box = stores.productBox) {
        table.on<ProductMessage>([box](const auto& message) { box->handleProduct(message); });
    }
    // Broker messages; ordinary chat is dropped by the store.
    if (const auto box = stores.notificationBox) {
        table
            .on<ChatMessage>(
                [this, box](const auto& message) { box->processChatMessage(*message, finishLoading()); })
            .on<BrokerMessageCounterMessage>(
                [box](const auto& message) { box->processCounterMessage(*message); })
            .on<BrokerMessageHistoryResponseMessage>(
                [box](const auto& message) { box->processHistoryResponse(*message); });
    }
    if (const auto box = stores.externalLinkBox) {
        table
            .on<ExternalLinkMessage>([box](const auto& message) { box->processExternalLinkMessage(message); })
            .on<ExternalLinkRemoveMessage>(
                [box](const auto& message) { box->processExternalLinkRemoveMessage(message); });
    }
    // A subscription answer: the product store first, then the event log,
    // unless it belongs to a request-history query.
    table.on<ProductSubscriptionManagementResponseMessage>(
        [this, box = stores.productBox](const auto& message) {
            tradeQueueChecker_.check();
            // The test stands inside the handler, not around the registration, because the event
            // log is owed the answer even when the set has no product store.
            if (box) {
                box->handleSubscriptionResponse(message);
            }
            // An answer without a number is looked up as -1, so it passes for an ordinary answer
            // unless -1 itself was filed as a history request.
            const std::int32_t requestID = message->requestID.value_or(-1);
            const auto isHistory = [requestID](const auto& ids) { return ids.count(requestID) != 0; };
            // The query's number may stand in the session's current cache or in the setup cache,
            // so both are searched. Either may be null.
            const auto current = dataCache();
            const auto setup = setupDataCache();
            // With 42 filed in either cache, an answer numbered 42 ends here, after the product
            // store has had it, and one numbered 43 goes on to the event log.
            if ((current && current->productHistoryRequestIDs.read(isHistory)) ||
                (setup && setup->productHistoryRequestIDs.read(isHistory))) {
                return;
            }
            eventLogBox()->addProductSubscriptionEvent(*message);
        });
    // The market scanners: what the server offers, during the transfer and
    // after it, and the results of each kind.
    if (const auto box = stores.algorithmBox) {
        table
            .on<AlgorithmAvailableMessage>(
                [box](const auto& message) { box->applyAlgorithmAvailable(*message); })
            .on<AlgorithmGainersLosersMessage>(
                [box](const auto& message) { box->applyGainersLosers(*message); })
            .on<AlgorithmHighLowMessage>([box](const auto& message) { box->applyHighLow(*message); })
            .on<AlgorithmTopVolumeMessage>([box](const auto& message) { box->applyTopVolume(*message); })
            .on<AlgorithmMostTradedMessage>([box](const auto& message) { box->applyMostTraded(*message); })
            .on<AlgorithmHistoricalGainersLosersMessage>(
                [box](const auto& message) { box->applyHistoricalGainersLosers(*message); })
            .on<AlgorithmMarketConsensusMessage>(
                [box](const auto& message) { box->applyMarketConsensus(*message); })
            .on<AlgorithmHeatmapMessage>([box](const auto& message) { box->applyHeatmap(*message); });
    }
    // Each part of a report's table, collected by its request.
    if (const auto box = stores.reportBox) {
        table.on<ReportTableMessage>([box](const auto& message) { box->processReportTableMessage(message); });
    }
    // The named files the server delivers, to the request of their number.
    if (const auto box = stores.fileBox) {
        table.on<FileMessage>([box](const auto& message) { box->processFileMessage(message); });
    }
    // The trading ideas: strategies, their signals, what the user saw and
    // what the server withdrew.
    if (const auto box = stores.tradingIdeasBox) {
        table
            .on<TradingSignalMessage>(
                [box](const auto& message) { box->processTradingSignalMessage(*message); })
            .on<TradingStrategyMessage>(
                [box](const auto& message) { box->processTradingStrategyMessage(*message); })
            .on<SubscriptionStrategyMessage>(
                [box](const auto& message) { box->processSubscriptionStrategyMessage(*message); })
            .on<TradingSystemRemoveMessage>(
                [box](const auto& message) { box->processTradingSystemRemoveMessage(*message); })
            .on<SeenTradingSignalMessage>(
                [box](const auto& message) { box->processSeenTradingSignalMessage(*message); })
            .on<CancelTradingSignalMessage>(
                [box](const auto& message) { box->processCancelTradingSignalMessage(*message); });
    }
    // News of the news routes: to the session's one news store.
    table.on<NewsMessage>([box = newsBox_](const auto& message) { box->processNewsMessage(*message); });
    // composeSession() adds the session's one portfolio store to each set it makes, so the tables
    // of successive logons feed the same store. A set made without one leaves these types out of
    // the table.
    if (const auto box = stores.portfolioBox) {
        table
            .on<PortfolioStatisticsResponseMessage>(
                [box](const auto& message) { box->handleStatisticsResponse(message); })
            .on<PortfolioSystemMessage>([box](const auto& message) { box->handlePortfolioSystem(message); })
            .on<PortfolioModelMessage>([box](const auto& message) { box->handlePortfolioModel(message); })
            .on<PortfolioInsvestorMessage>(
                [box](const auto& message) { box->handlePortfolioInvestor(message); })
            .on<CancelPortfolioModelMessage>(
                [box](const auto& message) { box->handleCancelPortfolioModel(message); })
            .on<PortfolioRealtimeStatisticsMessage>(
                [box](const auto& message) { box->handleRealtimeStatistics(message); })
            .on<PortfolioModelSubscribeMessage>(
                [box](const auto& message) { box->handlePortfolioModelSubscribe(message); });
    }
    // Returned by value and complete: the session puts it on its sink, and from then on its
    // handlers take the messages.
    return table;
}

} // namespace quantelo
