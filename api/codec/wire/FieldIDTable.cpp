// Field dictionary data: the name of every FieldID case and the coder of
// every wire id. Generated from the protocol field list; edit rows with care.

#include "codec/wire/FieldIDTableData.h"

namespace quantelo::fieldtable {

// Case names by declaration position (0 = undefined, 908 = notSupportedIndex).
const char* const kCaseNames[kCaseCount] = {
    "undefined",
    "messageType",
    "xmlRequest",
    "messageKxs",
    "login",
    "password",
    "sessionId",
    "id",
    "amount",
    "amountLong",
    "balance",
    "closeOrderId",
    "openOrderId",
    "date",
    "price",
    "number",
    "boundToOrderId",
    "none",
    "comment",
    "orderId",
    "requestId",
    "lotSize",
    "pointSize",
    "name",
    "nameExp1",
    "nameExp2",
    "instrumentId",
    "instrumentTypeId",
    "tradeMode",
    "description",
    "barsType",
    "numberOfShares",
    "beginDayDate",
    "endDayDate",
    "routeList",
    "tradeRouteList",
    "marginType",
    "baseLeverageNeg",
    "baseLeveragePos",
    "counterLeverageNeg",
    "counterLeveragePos",
    "holdMarginSize",
    "holdMarginSize10",
    "holdMarginSize25",
    "holdMarginSize50",
    "initMarginSize",
    "initMarginSize10",
    "initMarginSize25",
    "initMarginSize50",
    "useLeverage",
    "marginCoef",
    "swapBuy",
    "swapSell",
    "swapMeasure",
    "type",
    "baseInstrumentID",
    "formulaType",
    "strikeIncrement",
    "strikeNumber",
    "firstBaseStrikePrice",
    "startTime",
    "expirationPeriodNum",
    "expirationPeriodDuration",
    "expDates",
    "strikePrices",
    "marginMode",
    "spreadMode",
    "spreadMeasure",
    "spread",
    "bidShift",
    "askShift",
    "hedgedMargin",
    "beginPreSesDate",
    "endPostSesDate",
    "isOptions",
    "group",
    "orderType",
    "operationType",
    "unfixedList",
    "isByBroker",
    "validity",
    "expDay",
    "expMonth",
    "expYear",
    "strikePrice",
    "optionType",
    "routeId",
    "slPrice",
    "tpPrice",
    "trOffset",
    "accountId",
    "userId",
    "clientOrderId",
    "sequenceId",
    "orderActionType",
    "protocolId",
    "verificationPassword",
    "dateOfBuild",
    "connectionMode",
    "clientType",
    "firstName",
    "lastName",
    "middleName",
    "streetAddress",
    "city",
    "country",
    "zip",
    "state",
    "accounts",
    "needVerificationPassword",
    "passwordExpired",
    "timeZoneOffset",
    "subscriptionType",
    "subscriptionAction",
    "senderId",
    "targetId",
    "text",
    "theme",
    "source",
    "lineNumber",
    "newsId",
    "symbol",
    "priority",
    "isUpperCaseSearch",
    "isContentSearch",
    "isEventSearch",
    "lightSubs",
    "positionId",
    "createdAt",
    "activeFlag",
    "filledAmount",
    "averageFilledPrice",
    "orderGroupId",
    "masterId",
    "stopPrice",
    "referenceId",
    "orderStatus",
    "openPrice",
    "previousClosePrice",
    "swap",
    "slOrderId",
    "tpOrderId",
    "closeTime",
    "commission",
    "isTrailing",
    "lastOrderId",
    "tradeId",
    "pnl",
    "extId",
    "creatorName",
    "externalPrice",
    "isBuy",
    "exchange",
    "isOpen",
    "range",
    "xmlBody",
    "serverIds",
    "holidays",
    "allowDay",
    "allowGtc",
    "allowGtd",
    "allowIoc",
    "allowMarket",
    "allowMoc",
    "allowStop",
    "allowLimit",
    "allowStopToLimit",
    "allowTrailingStop",
    "allowTradeStatus",
    "commissionPlanId",
    "allowMoo",
    "isMarginCall",
    "unsecureDeviceAccepted",
    "groupId",
    "leverage",
    "currency",
    "crossType",
    "crossInstrumentId",
    "blockedSum",
    "minChange",
    "tradingLevel",
    "warningLevel",
    "stopOutLevel",
    "brokerId",
    "beginBalance",
    "lockedForOrders",
    "community",
    "subscribePlanId",
    "bid",
    "ask",
    "bidSize",
    "askSize",
    "open",
    "high",
    "low",
    "preClose",
    "lastPrice",
    "volumeTotal",
    "bidId",
    "askId",
    "quoteId",
    "side",
    "size",
    "dayTradeVolume",
    "onBehalfUserId",
    "superId",
    "sortId",
    "isOpenPriceInMargin",
    "isMaster",
    "lastSize",
    "crossPrice",
    "isClosed",
    "underlier",
    "orderRefId",
    "timestamp",
    "textMessageType",
    "brokerIds",
    "isLock",
    "newsCategory",
    "newPassword",
    "mode",
    "isMd5",
    "accs",
    "instrumentList",
    "rulesList",
    "reports",
    "isPwdExpired",
    "phone",
    "phonePwd",
    "email",
    "isBlocked",
    "value",
    "key",
    "template",
    "derivativePositionId",
    "isDeposit",
    "pageNum",
    "maxRow",
    "tableName",
    "brandingKey",
    "signature",
    "accountState",
    "todayFees",
    "minimalLot",
    "lotStep",
    "publicKey",
    "expireAt",
    "modifiedAmount",
    "allowFok",
    "maxFieldIndex",
    "typeModification",
    "amountModification",
    "tifModification",
    "priceModification",
    "operationTypeModification",
    "expirationDateModification",
    "tifsForOrderTypes",
    "clearingSpan",
    "investmentSpan",
    "manualCofirm",
    "liquidationLevel",
    "rewardAlgorithm",
    "rewardFromTotal",
    "governorAccountId",
    "tradingVisible",
    "grossPnl",
    "reinvestCycles",
    "reinvestProfit",
    "slExpireAt",
    "tpExpireAt",
    "orderLinkType",
    "clientOrderIdToLink",
    "sessionDescr",
    "sessionBegin",
    "sessionEnd",
    "sessionType",
    "tradeCount",
    "cashBalance",
    "precision",
    "rolloverSpan",
    "positionCloserSetup",
    "fundType",
    "accountIdOfUser",
    "isSigned",
    "minimalShareCount",
    "monthAvgGrossPerShare",
    "openPrice1Month",
    "openPrice3Month",
    "openPrice6Month",
    "openPrice1Year",
    "avgDayPriceChange",
    "avgMonthPriceChange",
    "annualGain",
    "avgExposure",
    "maxDrawDown",
    "maxDrawDownDate",
    "recoveryFactor",
    "payoffRatio",
    "sharpeRatio",
    "valueAtRisk",
    "sortingRatioR",
    "sortingRatioG",
    "clientOrderGroupId",
    "profitFactor",
    "days",
    "rawBytes",
    "endTime",
    "version",
    "isCompressed",
    "historyPeriodType",
    "pointer",
    "tickCost",
    "counterId",
    "allowMamOrders",
    "reservedBalance",
    "isAutotradeOrder",
    "slTrOffset",
    "hedgedMarginCallCoefficient",
    "isOk",
    "usedMargin",
    "openInterest",
    "contractMonthDate",
    "lastTradeDate",
    "settlementDate",
    "noticeDate",
    "firstTradeDate",
    "autoCloseDate",
    "indicativeAuctionPrice",
    "deliveryStatus",
    "perOrderPrice",
    "freeCommisionAmount",
    "dealerCommisoin",
    "maxPerOrder",
    "minPerOrder",
    "deliveryMethod",
    "quoteRouteId",
    "lastAmount",
    "isContiniousContract",
    "manualConfirmExit",
    "creditValue",
    "managerShareCount",
    "managerCapital",
    "investorCount",
    "valuedDateBasis",
    "operationMode",
    "buyInit",
    "buySupp",
    "sellInit",
    "sellSupp",
    "logonForTrade",
    "quoteDelay",
    "nodeId",
    "nodeReportTable",
    "adressProtocol",
    "isHostNode",
    "nodeLoad",
    "lastRolloverTime",
    "nextRolloverTime",
    "changePasswordStatus",
    "availableMargin",
    "maintanceMargin",
    "deficiencyMargin",
    "surplusMargin",
    "intradayRiskManagement",
    "accountTradeStatus",
    "quoteHistoryDepthLimitReached",
    "dailyLossLimit",
    "maxDayVolume",
    "maxOrdersPerDay",
    "maxPositions",
    "maxPendingOrders",
    "maxOrderCapital",
    "maxLot",
    "maxPositionQtyPerSymbol",
    "stopTradingReason",
    "openCrossPrice",
    "useSameCrosspriceForOpenClose",
    "isDelay",
    "delayPeriod",
    "sessionDayTemplate",
    "sessionDayPeriod",
    "sessionPeriodType",
    "sessionSubPeriodType",
    "sessionIsIntaday",
    "sessionAllowedOrderTypes",
    "sessionAllowedOperations",
    "dayIndex",
    "tradeSessionId",
    "initMarginSizeOvernight",
    "holdMarginSizeOvernight",
    "initMarginSizeShort",
    "holdMarginSizeShort",
    "initMarginSizeOvernightShort",
    "holdMarginSizeOvernightShort",
    "useOvernightMargin",
    "useLongShortMargin",
    "allowOvernightTrading",
    "tradeSessionCurrentPeriodId",
    "stopoutType",
    "derivativeExpirationTemplate",
    "priceLowLimit",
    "priceHighLimit",
    "useDST",
    "priceLimitMesure",
    "isDecreaceOnlyPositionCount",
    "dayType",
    "errorCode",
    "firstClearingTime",
    "contractSize",
    "isRemoved",
    "timeZoneId",
    "openPreMarket",
    "closePostMarket",
    "highGeneral",
    "lowGeneral",
    "ticks",
    "ticksPreMarket",
    "ticksPostMarket",
    "volumePreMarket",
    "volumePostMarket",
    "isInvestor",
    "accauntOperationId",
    "ownerType",
    "volume",
    "bidVolume",
    "askVolume",
    "commissionType",
    "commissionPaymentType",
    "counterAccountId",
    "commissionActivateIb",
    "applyOpertionType",
    "fromAmount",
    "toAmount",
    "commissionValue",
    "commissionForTransferValue",
    "spreadPlanId",
    "settlementPrice",
    "prevSettlementPrice",
    "todayClosePrice",
    "interest",
    "assetId",
    "accountType",
    "turnover",
    "deliveryMethodId",
    "isNewsRoute",
    "settlementCrossPrice",
    "nodeFreeConnections",
    "longGroup",
    "rebates",
    "todayRebates",
    "enableCall",
    "enablePut",
    "underlierDate",
    "exerciseStyle",
    "checkIntrinsicValue",
    "underlierType",
    "exchangeID",
    "allowInterMonthSpread",
    "allowInterCommoditySpreadChange",
    "allowDeliveryMonthSpreadChange",
    "mDSource",
    "counterOrderID",
    "connectionType",
    "investorID",
    "isShortable",
    "commissionMinValue",
    "commissionMaxValue",
    "crossMarkupMeasure",
    "crossMarkup",
    "crossPlanID",
    "activateMamFee",
    "mamFeeCounterAccount",
    "mamFeeCurrencyID",
    "mamAccountPerformanceFee",
    "mamAccountManagementFee",
    "mamAccountManagementFeeType",
    "priceTypeForRisk",
    "accountVisibilityFlag",
    "clientPanelID",
    "indicativeAccountVolume",
    "quoteHistoryLimitReached",
    "executionType",
    "markupFormulaType",
    "riskPlanID",
    "updateTypeFlag",
    "tradingPositionType",
    "maturityDate",
    "useExpiredDateOnTicker",
    "totalGain",
    "absTotalGain",
    "absAnnualGain",
    "blockTrading",
    "hiOpenInterest",
    "lowOpenInterest",
    "lastTradedTime",
    "avgTradedPrice",
    "totalBuyQty",
    "totalSellQty",
    "auctionNumber",
    "auctionStatus",
    "initiatorType",
    "initiatorPrice",
    "initiatorQty",
    "orderIsWasManual",
    "contractID",
    "numberOfOrders",
    "interestsOnBalancePlanID",
    "dateFormat",
    "optionsUseLongCP",
    "optionsSeparator",
    "optionsUseDesc",
    "disclosedQuantity",
    "swapPlanID",
    "chargingPlanID",
    "externalOrderID",
    "externalOrderStatus",
    "fiftyTwoWeekHighPrice",
    "fiftyTwoWeekLowPrice",
    "barsTypeChart",
    "instrumentBarType",
    "spreadType",
    "spreadOrderValue",
    "spreadOrderMeasure",
    "useUnsettledProfit",
    "unsettledProfit",
    "unsettledLoss",
    "compressedData",
    "responceEnd",
    "assetID2",
    "maxPendingOrdersValue",
    "varCoeff",
    "useVarOnlyInTradeDay",
    "coeffApplying",
    "useUnsettledProfitForStocks",
    "assetName",
    "transactTime",
    "dayBarUpdateMode",
    "comissionMinTradedValue",
    "comissionFinalValue",
    "maturityDateValue",
    "faceValue",
    "couponRateValue",
    "couponCycleValue",
    "yieldRateValue",
    "sourceId",
    "derivativeDateType",
    "sourceBuyerSellerId",
    "maxWeeklyLossLimit",
    "trailingDrawdownLevel",
    "totalMaxPositionQty",
    "subscriptionPeriodicity",
    "clientShowMode",
    "quotingType",
    "twoFactorAuthType",
    "currentDailyLoss",
    "currentWeeklyLoss",
    "params",
    "sLPriceType",
    "tPPriceType",
    "quoteType",
    "stockReq",
    "paperStockReq",
    "comissionTypeForTransfer",
    "comissionTypeForWithdrawal",
    "transferCommissionPercentage",
    "withdrawalCommissionPercentage",
    "transferCommissionFixedFee",
    "withdrawalCommissionFixedFee",
    "transferCommissionCurrencyId",
    "withdrawalCommissionCurrencyId",
    "transferCommissionMinFee",
    "withdrawalCommissionMinFee",
    "transferCommissionMaxFee",
    "withdrawalCommissionMaxFee",
    "transferCommissionCounterAccountId",
    "withdrawalCommissionCounterAccountId",
    "accruedInterest",
    "issueDate",
    "usedUnsettledNegativePremium",
    "unsettledPositivePremium",
    "unsettledPremiumFromOpenSell",
    "usedPremiumFromOpenSell",
    "isActive",
    "isActivated",
    "usedUnsettledNegativeCashForStocks",
    "unsettledPositiveCashForStocks",
    "optionTradingStyle",
    "productType",
    "unusedUnsettledNegativePremium",
    "unusedPremiumFromOpenSell",
    "unusedUnsettledNegativeCashForStocks",
    "creditForSell",
    "liquidityRate",
    "totalQuantity",
    "totalQuantityForMarginAvailable",
    "calculationMethod",
    "todayTradedQty",
    "assetSharesNames",
    "stocksLiquidity",
    "tradingSignalId",
    "tradingSystemId",
    "tradingSignalTitle",
    "tradingStrategySubscriptionStatus",
    "tradingStrategyLifeTime",
    "tradingSignalScreenAddress",
    "tradingSignalTime",
    "tradingSignalExpTime",
    "tradingSystemCompanyName",
    "tradingSystemRiskDisclosure",
    "tradingSystemAmount1",
    "tradingSystemAmount2",
    "tradingSystemAmount3",
    "tradingSignalIsAggressive",
    "tradingStrategyActiveSubscriptions",
    "tradingStrategySygnalsPosted",
    "maxUnrealizedLossLimit",
    "sourceExtId",
    "notUsed",
    "useInVat",
    "volumePercentage",
    "historySourceType",
    "lastHistoryChangeDate",
    "tradingUnlockLogic",
    "tradingUnlocked",
    "quotesLimit",
    "sortOrder",
    "tradeSessionStatusId",
    "exchangeSessionName",
    "assetTradingMode",
    "maxTrailingDrawdown",
    "optionContractId",
    "messageCodes",
    "notUsed2",
    "maxOrderAmount",
    "maxDailyProfitTarget",
    "riskWarnLevel",
    "lastHistoryChangeSequenceNum",
    "poaUserID",
    "orderAlgorithm",
    "lastTradeDateValue",
    "referencePrice",
    "unsettledLossAvailableForWithdrawal",
    "optionPremiumReq",
    "lang",
    "orderReceivedBy",
    "tradeValue",
    "offExchangeVolume",
    "offExchangeValue",
    "success",
    "maskedName",
    "keyboardLetters",
    "keyboardValues",
    "userNodeIp",
    "tokenId",
    "verificationError",
    "extResource",
    "tradableInstrumentId",
    "useUnsettledStockOperationInWA",
    "useProfitAndUnsettledPnLInWA",
    "valuationType",
    "valuationTypeForShorts",
    "marginMarketValue",
    "marginTradedBalance",
    "shortTradedBalance",
    "marginEquity",
    "smaEqueity",
    "withdrawableCashForStocks",
    "withdrawableUnsettledPnL",
    "useUnsettledNegativeStockOperationInWA",
    "useUnsettledPositiveStockOperationInWA",
    "useUnsettledProfitInWA",
    "useNonSslConnectionsForQuotesAndHistory",
    "nodeState",
    "verificationDescription",
    "verificationType",
    "maxDrawdownLevel",
    "auctionEndTime",
    "superPositionID",
    "iSIN",
    "routeIDs",
    "tradeRouteIDs",
    "underlierContractTradableInstrumentID",
    "accessToken",
    "infoMsgType",
    "content",
    "unsettledCollateralInMa",
    "unsettledCollateralInWa",
    "unsettledCollateral",
    "withdrawableUnsettledCollateral",
    "collateral",
    "accessTokenLifeTime",
    "refreshToken",
    "refreshTokenLifeTime",
    "remainingQty",
    "remainingQtySide",
    "algorithmID",
    "algorithmType",
    "algorithmName",
    "algorithmStatus",
    "mdExchangeName",
    "tradeExchangeName",
    "algorithmTop",
    "interestChange",
    "behavior",
    "absoluteChange",
    "highLowEvent",
    "brokerName",
    "currencyID",
    "extName",
    "status",
    "restriction",
    "isOverriden",
    "rawBytesAttachment",
    "attachmentMetadata",
    "tradingSignalAttachmentAddress",
    "isTradingSignalNotSeen",
    "positionCloseOnly",
    "brandingID",
    "waivedMargin",
    "technicalReport",
    "isAllowListedMessage",
    "instrumentIndustry",
    "instrumentSector",
    "executionVenue",
    "tradingExchange",
    "marketDataExchange",
    "countryId",
    "brokerMessageResponseCases",
    "portfolioSystemId",
    "portfolioModelId",
    "percent",
    "reportId",
    "warnMarginReq",
    "beforeWarnMarginReq",
    "warnMarginSize",
    "warnMarginSizeShort",
    "warnMarginSizeOvernight",
    "warnMarginSizeOvernightShort",
    "initMarginExclWaived",
    "slLimitPrice",
    "mobileDeviceId",
    "sortedMd",
    "mdOrderId",
    "subID",
    "subIDDate",
    "prevMdOrderId",
    "instrumentLogoAddress",
    "timeOffset",
    "custodialPlanID",
    "custodialFee",
    "custodialMeasure",
    "optionExerciseStatus",
    "shortPositionInterest",
    "dailyAvailableForShort",
    "totalReturn",
    "pushNotificationToken",
    "fingerprint",
    "attributes",
    "allowWithdrawalUnrealizedProfit",
    "alortType",
    "alortCondition",
    "alortValue",
    "alortImportance",
    "alortAfterEx",
    "alortAction",
    "alortNotification",
    "alortId",
    "alortEvent",
    "alortStatus",
    "alortCommand",
    "dayTraderPattern",
    "dayTraderPatternProtection",
    "availableDayTrades",
    "useSettledCashForStocksForOpenedPositionsInMA",
    "useSettledCollateralForOpenedPositionsInMA",
    "unusedSettledCashForStocks",
    "unusedSettledCollateral",
    "saveQuotesHistory",
    "isTokenExpired",
    "useOvernightCoeffsForWACalculations",
    "unusedIntradayInitMargin",
    "usedOvernightInitMarginForIntraday",
    "useSessionPeriod",
    "isSnapshot",
    "tradableInstrumentIDs",
    "productID",
    "productProPrice",
    "productNonProPrice",
    "productHasDocuments",
    "productRequestStatus",
    "documentID",
    "documentContent",
    "productRequestType",
    "productRequestTime",
    "externalAccount",
    "productCategory",
    "productBasisType",
    "instrumentIDs",
    "instrumentGroupIDs",
    "tradingExchanges",
    "accountStatusReason",
    "minimalProjectedBalance",
    "pdtConfirmationMode",
    "pdtConfirmation",
    "operationType2",
    "bidVenue",
    "askVenue",
    "venue",
    "isDataSource",
    "dataSourceTrInstrId",
    "dataSourceRouteId",
    "targetTrInstrId",
    "externalLinkURL",
    "externalLinkClientUseInternalBrowser",
    "externalResource",
    "externalLinkParameters",
    "caType",
    "beginProjectedBalance",
    "uploadedAmount",
    "cashOrderQuantity",
    "minPasswordLength",
    "firstDayChange",
    "ranking30Day",
    "ranking60Day",
    "ranking120Day",
    "isL1",
    "isMD",
    "isL3",
    "accruedDividends",
    "listType",
    "valueInstrumentSectorCustomListId",
    "valueInstrumentIndustryCustomListId",
    "calculatedDrawdown",
    "marketCap",
    "announcementDate",
    "declarationDate",
    "recordDate",
    "exDate",
    "paymentDate",
    "unit",
    "taxationDetailRate",
    "isIgnoreUnfixedList",
    "allowFractionalTrading",
    "tradeRouteID",
    "instrumentName",
    "marketConsensusPercentType",
    "algorithmTopLongShortExpertChoice",
    "withdrawableOptionPremium",
    "fixGateway",
    "lossLimitPerTrade",
    "productIsDefault",
    "timeRangeType",
    "timeRangeNumber",
    "algorithmContainerType",
    "algorithmFilterName",
    "unsettledDeposit",
    "lastChange",
    "title",
    "tooltip",
    "url",
    "brokerMessageResponseType",
    "showInSettigns",
    "allowCustomSlTpTriggerPrice",
    "slTriggerPrice",
    "tpTriggerPrice",
    "slTpTriggerPrice",
    "frontColor",
    "isUnread",
    "unreadIDs",
    "showPopUp",
    "instrumentListId",
    "externalName",
    "infoMsgTypeId",
    "lackOfMargin",
    "priceHighLimitEnabled",
    "priceLowLimitEnabled",
    "symbolLookupType",
    "underlierDescription",
    "underlierCountryID",
    "displayMethod",
    "extRequestID",
    "maxPasswordLength",
    "underlierTradingExchange",
    "leverageShort",
    "alias",
    "fundingRate",
    "markPrice",
    "nextFundingTime",
    "fundingRateMarkupPlanID",
    "markupType",
    "markupValue",
    "brokerMessageID",
    "clientPanel",
    "withdrawalAvailable",
    "appInstallID",
    "closeAccountRequestID",
    "projectedBalance",
    "userGroupIDs",
    "showExtendedSession",
    "aggType",
    "aggPeriod",
    "aggValue",
    "sendLastQuotes",
    "externalLinkWebconDark",
    "externalLinkWebconLight",
    "preferredInstrumentType",
    "maintenanceMarginReqPercent",
    "allowExerciseForItmOption",
    "notSupportedIndex",
};

// Coder of each wire id 0 ... 908.
const CoderKind kCoderByWireID[kCoderCount] = {
    CoderKind::int16,         // 0 messageType
    CoderKind::string,        // 1 xmlRequest
    CoderKind::string,        // 2 messageKxs
    CoderKind::string,        // 3 login
    CoderKind::password,      // 4 password
    CoderKind::string,        // 5 sessionId
    CoderKind::int64,         // 6 id
    CoderKind::float64,       // 7 amount
    CoderKind::int64,         // 8 amountLong
    CoderKind::float64,       // 9 balance
    CoderKind::int64,         // 10 closeOrderId
    CoderKind::int64,         // 11 openOrderId
    CoderKind::date,          // 12 date
    CoderKind::float64,       // 13 price
    CoderKind::int32,         // 14 number
    CoderKind::int64,         // 15 boundToOrderId
    CoderKind::int8,          // 16 none
    CoderKind::string,        // 17 comment
    CoderKind::int64,         // 18 orderId
    CoderKind::int32,         // 19 requestId
    CoderKind::int64,         // 20 lotSize
    CoderKind::float64,       // 21 pointSize
    CoderKind::string,        // 22 name
    CoderKind::string,        // 23 nameExp1
    CoderKind::string,        // 24 nameExp2
    CoderKind::int32,         // 25 instrumentId
    CoderKind::int32,         // 26 instrumentTypeId
    CoderKind::int8,          // 27 tradeMode
    CoderKind::string,        // 28 description
    CoderKind::int8,          // 29 barsType
    CoderKind::int64,         // 30 numberOfShares
    CoderKind::date,          // 31 beginDayDate
    CoderKind::date,          // 32 endDayDate
    CoderKind::joinedStrings, // 33 routeList
    CoderKind::joinedStrings, // 34 tradeRouteList
    CoderKind::int32,         // 35 marginType
    CoderKind::float64,       // 36 baseLeverageNeg
    CoderKind::float64,       // 37 baseLeveragePos
    CoderKind::float64,       // 38 counterLeverageNeg
    CoderKind::float64,       // 39 counterLeveragePos
    CoderKind::float64,       // 40 holdMarginSize
    CoderKind::float64,       // 41 holdMarginSize10
    CoderKind::float64,       // 42 holdMarginSize25
    CoderKind::float64,       // 43 holdMarginSize50
    CoderKind::float64,       // 44 initMarginSize
    CoderKind::float64,       // 45 initMarginSize10
    CoderKind::float64,       // 46 initMarginSize25
    CoderKind::float64,       // 47 initMarginSize50
    CoderKind::int8,          // 48 useLeverage
    CoderKind::float64,       // 49 marginCoef
    CoderKind::float64,       // 50 swapBuy
    CoderKind::float64,       // 51 swapSell
    CoderKind::int32,         // 52 swapMeasure
    CoderKind::int8,          // 53 type
    CoderKind::int32,         // 54 baseInstrumentID
    CoderKind::int32,         // 55 formulaType
    CoderKind::float64,       // 56 strikeIncrement
    CoderKind::int32,         // 57 strikeNumber
    CoderKind::float64,       // 58 firstBaseStrikePrice
    CoderKind::date,          // 59 startTime
    CoderKind::int32,         // 60 expirationPeriodNum
    CoderKind::int32,         // 61 expirationPeriodDuration
    CoderKind::string,        // 62 expDates
    CoderKind::string,        // 63 strikePrices
    CoderKind::int8,          // 64 marginMode
    CoderKind::int32,         // 65 spreadMode
    CoderKind::int32,         // 66 spreadMeasure
    CoderKind::float64,       // 67 spread
    CoderKind::float64,       // 68 bidShift
    CoderKind::float64,       // 69 askShift
    CoderKind::int8,          // 70 hedgedMargin
    CoderKind::int64,         // 71 beginPreSesDate
    CoderKind::int64,         // 72 endPostSesDate
    CoderKind::boolean,       // 73 isOptions
    CoderKind::group,         // 74 group
    CoderKind::int8,          // 75 orderType
    CoderKind::int8,          // 76 operationType
    CoderKind::boolean,       // 77 unfixedList
    CoderKind::boolean,       // 78 isByBroker
    CoderKind::int8,          // 79 validity
    CoderKind::int8,          // 80 expDay
    CoderKind::int8,          // 81 expMonth
    CoderKind::int16,         // 82 expYear
    CoderKind::float64,       // 83 strikePrice
    CoderKind::int8,          // 84 optionType
    CoderKind::int32,         // 85 routeId
    CoderKind::float64,       // 86 slPrice
    CoderKind::float64,       // 87 tpPrice
    CoderKind::float64,       // 88 trOffset
    CoderKind::int32,         // 89 accountId
    CoderKind::int32,         // 90 userId
    CoderKind::string,        // 91 clientOrderId
    CoderKind::int64,         // 92 sequenceId
    CoderKind::int8,          // 93 orderActionType
    CoderKind::string,        // 94 protocolId
    CoderKind::password,      // 95 verificationPassword
    CoderKind::string,        // 96 dateOfBuild
    CoderKind::int32,         // 97 connectionMode
    CoderKind::int32,         // 98 clientType
    CoderKind::string,        // 99 firstName
    CoderKind::string,        // 100 lastName
    CoderKind::string,        // 101 middleName
    CoderKind::string,        // 102 streetAddress
    CoderKind::string,        // 103 city
    CoderKind::string,        // 104 country
    CoderKind::string,        // 105 zip
    CoderKind::string,        // 106 state
    CoderKind::joinedStrings, // 107 accounts
    CoderKind::boolean,       // 108 needVerificationPassword
    CoderKind::boolean,       // 109 passwordExpired
    CoderKind::int32,         // 110 timeZoneOffset
    CoderKind::int32,         // 111 subscriptionType
    CoderKind::int8,          // 112 subscriptionAction
    CoderKind::int32,         // 113 senderId
    CoderKind::int32,         // 114 targetId
    CoderKind::string,        // 115 text
    CoderKind::string,        // 116 theme
    CoderKind::string,        // 117 source
    CoderKind::int32,         // 118 lineNumber
    CoderKind::int64,         // 119 newsId
    CoderKind::string,        // 120 symbol
    CoderKind::int32,         // 121 priority
    CoderKind::boolean,       // 122 isUpperCaseSearch
    CoderKind::boolean,       // 123 isContentSearch
    CoderKind::boolean,       // 124 isEventSearch
    CoderKind::boolean,       // 125 lightSubs
    CoderKind::int64,         // 126 positionId
    CoderKind::int64,         // 127 createdAt
    CoderKind::int8,          // 128 activeFlag
    CoderKind::float64,       // 129 filledAmount
    CoderKind::float64,       // 130 averageFilledPrice
    CoderKind::int64,         // 131 orderGroupId
    CoderKind::int64,         // 132 masterId
    CoderKind::float64,       // 133 stopPrice
    CoderKind::string,        // 134 referenceId
    CoderKind::int32,         // 135 orderStatus
    CoderKind::float64,       // 136 openPrice
    CoderKind::float64,       // 137 previousClosePrice
    CoderKind::float64,       // 138 swap
    CoderKind::int64,         // 139 slOrderId
    CoderKind::int64,         // 140 tpOrderId
    CoderKind::int64,         // 141 closeTime
    CoderKind::float64,       // 142 commission
    CoderKind::boolean,       // 143 isTrailing
    CoderKind::int64,         // 144 lastOrderId
    CoderKind::int64,         // 145 tradeId
    CoderKind::float64,       // 146 pnl
    CoderKind::string,        // 147 extId
    CoderKind::string,        // 148 creatorName
    CoderKind::float64,       // 149 externalPrice
    CoderKind::boolean,       // 150 isBuy
    CoderKind::string,        // 151 exchange
    CoderKind::boolean,       // 152 isOpen
    CoderKind::float64,       // 153 range
    CoderKind::string,        // 154 xmlBody
    CoderKind::joinedStrings, // 155 serverIds
    CoderKind::string,        // 156 holidays
    CoderKind::boolean,       // 157 allowDay
    CoderKind::boolean,       // 158 allowGtc
    CoderKind::boolean,       // 159 allowGtd
    CoderKind::boolean,       // 160 allowIoc
    CoderKind::boolean,       // 161 allowMarket
    CoderKind::boolean,       // 162 allowMoc
    CoderKind::boolean,       // 163 allowStop
    CoderKind::boolean,       // 164 allowLimit
    CoderKind::boolean,       // 165 allowStopToLimit
    CoderKind::boolean,       // 166 allowTrailingStop
    CoderKind::boolean,       // 167 allowTradeStatus
    CoderKind::int32,         // 168 commissionPlanId
    CoderKind::boolean,       // 169 allowMoo
    CoderKind::boolean,       // 170 isMarginCall
    CoderKind::boolean,       // 171 unsecureDeviceAccepted
    CoderKind::int32,         // 172 groupId
    CoderKind::float64,       // 173 leverage
    CoderKind::string,        // 174 currency
    CoderKind::int8,          // 175 crossType
    CoderKind::int32,         // 176 crossInstrumentId
    CoderKind::float64,       // 177 blockedSum
    CoderKind::float64,       // 178 minChange
    CoderKind::float64,       // 179 tradingLevel
    CoderKind::float64,       // 180 warningLevel
    CoderKind::float64,       // 181 stopOutLevel
    CoderKind::int32,         // 182 brokerId
    CoderKind::float64,       // 183 beginBalance
    CoderKind::float64,       // 184 lockedForOrders
    CoderKind::string,        // 185 community
    CoderKind::int32,         // 186 subscribePlanId
    CoderKind::float64,       // 187 bid
    CoderKind::float64,       // 188 ask
    CoderKind::int32,         // 189 bidSize
    CoderKind::int32,         // 190 askSize
    CoderKind::float64,       // 191 open
    CoderKind::float64,       // 192 high
    CoderKind::float64,       // 193 low
    CoderKind::float64,       // 194 preClose
    CoderKind::float64,       // 195 lastPrice
    CoderKind::float64,       // 196 volumeTotal
    CoderKind::string,        // 197 bidId
    CoderKind::string,        // 198 askId
    CoderKind::string,        // 199 quoteId
    CoderKind::int8,          // 200 side
    CoderKind::int64,         // 201 size
    CoderKind::float64,       // 202 dayTradeVolume
    CoderKind::int32,         // 203 onBehalfUserId
    CoderKind::int32,         // 204 superId
    CoderKind::int32,         // 205 sortId
    CoderKind::boolean,       // 206 isOpenPriceInMargin
    CoderKind::boolean,       // 207 isMaster
    CoderKind::float64,       // 208 lastSize
    CoderKind::float64,       // 209 crossPrice
    CoderKind::boolean,       // 210 isClosed
    CoderKind::string,        // 211 underlier
    CoderKind::string,        // 212 orderRefId
    CoderKind::date,          // 213 timestamp
    CoderKind::int32,         // 214 textMessageType
    CoderKind::string,        // 215 brokerIds
    CoderKind::boolean,       // 216 isLock
    CoderKind::string,        // 217 newsCategory
    CoderKind::password,      // 218 newPassword
    CoderKind::int32,         // 219 mode
    CoderKind::boolean,       // 220 isMd5
    CoderKind::string,        // 221 accs
    CoderKind::string,        // 222 instrumentList
    CoderKind::string,        // 223 rulesList
    CoderKind::string,        // 224 reports
    CoderKind::boolean,       // 225 isPwdExpired
    CoderKind::string,        // 226 phone
    CoderKind::string,        // 227 phonePwd
    CoderKind::string,        // 228 email
    CoderKind::boolean,       // 229 isBlocked
    CoderKind::string,        // 230 value
    CoderKind::string,        // 231 key
    CoderKind::string,        // 232 template
    CoderKind::int64,         // 233 derivativePositionId
    CoderKind::boolean,       // 234 isDeposit
    CoderKind::int32,         // 235 pageNum
    CoderKind::int32,         // 236 maxRow
    CoderKind::string,        // 237 tableName
    CoderKind::string,        // 238 brandingKey
    CoderKind::signature,     // 239 signature
    CoderKind::int8,          // 240 accountState
    CoderKind::float64,       // 241 todayFees
    CoderKind::float64,       // 242 minimalLot
    CoderKind::float64,       // 243 lotStep
    CoderKind::data,          // 244 publicKey
    CoderKind::date,          // 245 expireAt
    CoderKind::float64,       // 246 modifiedAmount
    CoderKind::boolean,       // 247 allowFok
    CoderKind::int32,         // 248 maxFieldIndex
    CoderKind::boolean,       // 249 typeModification
    CoderKind::boolean,       // 250 amountModification
    CoderKind::boolean,       // 251 tifModification
    CoderKind::boolean,       // 252 priceModification
    CoderKind::boolean,       // 253 operationTypeModification
    CoderKind::boolean,       // 254 expirationDateModification
    CoderKind::string,        // 255 tifsForOrderTypes
    CoderKind::string,        // 256 clearingSpan
    CoderKind::string,        // 257 investmentSpan
    CoderKind::boolean,       // 258 manualCofirm
    CoderKind::float64,       // 259 liquidationLevel
    CoderKind::string,        // 260 rewardAlgorithm
    CoderKind::boolean,       // 261 rewardFromTotal
    CoderKind::int32,         // 262 governorAccountId
    CoderKind::boolean,       // 263 tradingVisible
    CoderKind::float64,       // 264 grossPnl
    CoderKind::int32,         // 265 reinvestCycles
    CoderKind::boolean,       // 266 reinvestProfit
    CoderKind::int64,         // 267 slExpireAt
    CoderKind::int64,         // 268 tpExpireAt
    CoderKind::int32,         // 269 orderLinkType
    CoderKind::string,        // 270 clientOrderIdToLink
    CoderKind::string,        // 271 sessionDescr
    CoderKind::int64,         // 272 sessionBegin
    CoderKind::int64,         // 273 sessionEnd
    CoderKind::int32,         // 274 sessionType
    CoderKind::int32,         // 275 tradeCount
    CoderKind::float64,       // 276 cashBalance
    CoderKind::int8,          // 277 precision
    CoderKind::string,        // 278 rolloverSpan
    CoderKind::string,        // 279 positionCloserSetup
    CoderKind::int8,          // 280 fundType
    CoderKind::int32,         // 281 accountIdOfUser
    CoderKind::boolean,       // 282 isSigned
    CoderKind::int64,         // 283 minimalShareCount
    CoderKind::float64,       // 284 monthAvgGrossPerShare
    CoderKind::float64,       // 285 openPrice1Month
    CoderKind::float64,       // 286 openPrice3Month
    CoderKind::float64,       // 287 openPrice6Month
    CoderKind::float64,       // 288 openPrice1Year
    CoderKind::float64,       // 289 avgDayPriceChange
    CoderKind::float64,       // 290 avgMonthPriceChange
    CoderKind::float64,       // 291 annualGain
    CoderKind::float64,       // 292 avgExposure
    CoderKind::float64,       // 293 maxDrawDown
    CoderKind::date,          // 294 maxDrawDownDate
    CoderKind::float64,       // 295 recoveryFactor
    CoderKind::float64,       // 296 payoffRatio
    CoderKind::float64,       // 297 sharpeRatio
    CoderKind::float64,       // 298 valueAtRisk
    CoderKind::float64,       // 299 sortingRatioR
    CoderKind::float64,       // 300 sortingRatioG
    CoderKind::int64,         // 301 clientOrderGroupId
    CoderKind::float64,       // 302 profitFactor
    CoderKind::int32,         // 303 days
    CoderKind::data,          // 304 rawBytes
    CoderKind::date,          // 305 endTime
    CoderKind::int32,         // 306 version
    CoderKind::boolean,       // 307 isCompressed
    CoderKind::int16,         // 308 historyPeriodType
    CoderKind::int64,         // 309 pointer
    CoderKind::float64,       // 310 tickCost
    CoderKind::int64,         // 311 counterId
    CoderKind::boolean,       // 312 allowMamOrders
    CoderKind::float64,       // 313 reservedBalance
    CoderKind::boolean,       // 314 isAutotradeOrder
    CoderKind::float64,       // 315 slTrOffset
    CoderKind::float64,       // 316 hedgedMarginCallCoefficient
    CoderKind::boolean,       // 317 isOk
    CoderKind::float64,       // 318 usedMargin
    CoderKind::int64,         // 319 openInterest
    CoderKind::date,          // 320 contractMonthDate
    CoderKind::date,          // 321 lastTradeDate
    CoderKind::date,          // 322 settlementDate
    CoderKind::date,          // 323 noticeDate
    CoderKind::date,          // 324 firstTradeDate
    CoderKind::date,          // 325 autoCloseDate
    CoderKind::float64,       // 326 indicativeAuctionPrice
    CoderKind::int32,         // 327 deliveryStatus
    CoderKind::float64,       // 328 perOrderPrice
    CoderKind::float64,       // 329 freeCommisionAmount
    CoderKind::float64,       // 330 dealerCommisoin
    CoderKind::float64,       // 331 maxPerOrder
    CoderKind::float64,       // 332 minPerOrder
    CoderKind::string,        // 333 deliveryMethod
    CoderKind::int32,         // 334 quoteRouteId
    CoderKind::float64,       // 335 lastAmount
    CoderKind::boolean,       // 336 isContiniousContract
    CoderKind::boolean,       // 337 manualConfirmExit
    CoderKind::float64,       // 338 creditValue
    CoderKind::int64,         // 339 managerShareCount
    CoderKind::float64,       // 340 managerCapital
    CoderKind::int32,         // 341 investorCount
    CoderKind::int8,          // 342 valuedDateBasis
    CoderKind::int8,          // 343 operationMode
    CoderKind::float64,       // 344 buyInit
    CoderKind::float64,       // 345 buySupp
    CoderKind::float64,       // 346 sellInit
    CoderKind::float64,       // 347 sellSupp
    CoderKind::boolean,       // 348 logonForTrade
    CoderKind::int32,         // 349 quoteDelay
    CoderKind::int32,         // 350 nodeId
    CoderKind::boolean,       // 351 nodeReportTable
    CoderKind::int8,          // 352 adressProtocol
    CoderKind::boolean,       // 353 isHostNode
    CoderKind::int32,         // 354 nodeLoad
    CoderKind::int64,         // 355 lastRolloverTime
    CoderKind::int64,         // 356 nextRolloverTime
    CoderKind::int8,          // 357 changePasswordStatus
    CoderKind::float64,       // 358 availableMargin
    CoderKind::float64,       // 359 maintanceMargin
    CoderKind::float64,       // 360 deficiencyMargin
    CoderKind::float64,       // 361 surplusMargin
    CoderKind::boolean,       // 362 intradayRiskManagement
    CoderKind::int8,          // 363 accountTradeStatus
    CoderKind::boolean,       // 364 quoteHistoryDepthLimitReached
    CoderKind::float64,       // 365 dailyLossLimit
    CoderKind::float64,       // 366 maxDayVolume
    CoderKind::int32,         // 367 maxOrdersPerDay
    CoderKind::int32,         // 368 maxPositions
    CoderKind::int32,         // 369 maxPendingOrders
    CoderKind::float64,       // 370 maxOrderCapital
    CoderKind::int32,         // 371 maxLot
    CoderKind::int32,         // 372 maxPositionQtyPerSymbol
    CoderKind::int8,          // 373 stopTradingReason
    CoderKind::float64,       // 374 openCrossPrice
    CoderKind::boolean,       // 375 useSameCrosspriceForOpenClose
    CoderKind::boolean,       // 376 isDelay
    CoderKind::int32,         // 377 delayPeriod
    CoderKind::int8,          // 378 sessionDayTemplate
    CoderKind::int8,          // 379 sessionDayPeriod
    CoderKind::int8,          // 380 sessionPeriodType
    CoderKind::int8,          // 381 sessionSubPeriodType
    CoderKind::boolean,       // 382 sessionIsIntaday
    CoderKind::joinedStrings, // 383 sessionAllowedOrderTypes
    CoderKind::joinedStrings, // 384 sessionAllowedOperations
    CoderKind::int32,         // 385 dayIndex
    CoderKind::int32,         // 386 tradeSessionId
    CoderKind::float64,       // 387 initMarginSizeOvernight
    CoderKind::float64,       // 388 holdMarginSizeOvernight
    CoderKind::float64,       // 389 initMarginSizeShort
    CoderKind::float64,       // 390 holdMarginSizeShort
    CoderKind::float64,       // 391 initMarginSizeOvernightShort
    CoderKind::float64,       // 392 holdMarginSizeOvernightShort
    CoderKind::boolean,       // 393 useOvernightMargin
    CoderKind::boolean,       // 394 useLongShortMargin
    CoderKind::boolean,       // 395 allowOvernightTrading
    CoderKind::int32,         // 396 tradeSessionCurrentPeriodId
    CoderKind::int32,         // 397 stopoutType
    CoderKind::int32,         // 398 derivativeExpirationTemplate
    CoderKind::float64,       // 399 priceLowLimit
    CoderKind::float64,       // 400 priceHighLimit
    CoderKind::boolean,       // 401 useDST
    CoderKind::int8,          // 402 priceLimitMesure
    CoderKind::boolean,       // 403 isDecreaceOnlyPositionCount
    CoderKind::int8,          // 404 dayType
    CoderKind::int16,         // 405 errorCode
    CoderKind::int64,         // 406 firstClearingTime
    CoderKind::int64,         // 407 contractSize
    CoderKind::boolean,       // 408 isRemoved
    CoderKind::string,        // 409 timeZoneId
    CoderKind::float64,       // 410 openPreMarket
    CoderKind::float64,       // 411 closePostMarket
    CoderKind::float64,       // 412 highGeneral
    CoderKind::float64,       // 413 lowGeneral
    CoderKind::int64,         // 414 ticks
    CoderKind::int64,         // 415 ticksPreMarket
    CoderKind::int64,         // 416 ticksPostMarket
    CoderKind::int64,         // 417 volumePreMarket
    CoderKind::int64,         // 418 volumePostMarket
    CoderKind::boolean,       // 419 isInvestor
    CoderKind::int64,         // 420 accauntOperationId
    CoderKind::int32,         // 421 ownerType
    CoderKind::float64,       // 422 volume
    CoderKind::float64,       // 423 bidVolume
    CoderKind::float64,       // 424 askVolume
    CoderKind::int8,          // 425 commissionType
    CoderKind::int8,          // 426 commissionPaymentType
    CoderKind::int32,         // 427 counterAccountId
    CoderKind::boolean,       // 428 commissionActivateIb
    CoderKind::string,        // 429 applyOpertionType
    CoderKind::int32,         // 430 fromAmount
    CoderKind::int32,         // 431 toAmount
    CoderKind::float64,       // 432 commissionValue
    CoderKind::float64,       // 433 commissionForTransferValue
    CoderKind::int32,         // 434 spreadPlanId
    CoderKind::float64,       // 435 settlementPrice
    CoderKind::float64,       // 436 prevSettlementPrice
    CoderKind::float64,       // 437 todayClosePrice
    CoderKind::float64,       // 438 interest
    CoderKind::int32,         // 439 assetId
    CoderKind::int8,          // 440 accountType
    CoderKind::float64,       // 441 turnover
    CoderKind::int8,          // 442 deliveryMethodId
    CoderKind::boolean,       // 443 isNewsRoute
    CoderKind::float64,       // 444 settlementCrossPrice
    CoderKind::int32,         // 445 nodeFreeConnections
    CoderKind::longGroup,     // 446 longGroup
    CoderKind::float64,       // 447 rebates
    CoderKind::float64,       // 448 todayRebates
    CoderKind::boolean,       // 449 enableCall
    CoderKind::boolean,       // 450 enablePut
    CoderKind::date,          // 451 underlierDate
    CoderKind::int8,          // 452 exerciseStyle
    CoderKind::float64,       // 453 checkIntrinsicValue
    CoderKind::int8,          // 454 underlierType
    CoderKind::int32,         // 455 exchangeID
    CoderKind::boolean,       // 456 allowInterMonthSpread
    CoderKind::boolean,       // 457 allowInterCommoditySpreadChange
    CoderKind::boolean,       // 458 allowDeliveryMonthSpreadChange
    CoderKind::string,        // 459 mDSource
    CoderKind::int64,         // 460 counterOrderID
    CoderKind::int32,         // 461 connectionType
    CoderKind::int32,         // 462 investorID
    CoderKind::boolean,       // 463 isShortable
    CoderKind::float64,       // 464 commissionMinValue
    CoderKind::float64,       // 465 commissionMaxValue
    CoderKind::int32,         // 466 crossMarkupMeasure
    CoderKind::float64,       // 467 crossMarkup
    CoderKind::int64,         // 468 crossPlanID
    CoderKind::boolean,       // 469 activateMamFee
    CoderKind::int32,         // 470 mamFeeCounterAccount
    CoderKind::int32,         // 471 mamFeeCurrencyID
    CoderKind::float64,       // 472 mamAccountPerformanceFee
    CoderKind::float64,       // 473 mamAccountManagementFee
    CoderKind::int8,          // 474 mamAccountManagementFeeType
    CoderKind::int8,          // 475 priceTypeForRisk
    CoderKind::int32,         // 476 accountVisibilityFlag
    CoderKind::int8,          // 477 clientPanelID
    CoderKind::float64,       // 478 indicativeAccountVolume
    CoderKind::boolean,       // 479 quoteHistoryLimitReached
    CoderKind::int8,          // 480 executionType
    CoderKind::int8,          // 481 markupFormulaType
    CoderKind::int64,         // 482 riskPlanID
    CoderKind::int8,          // 483 updateTypeFlag
    CoderKind::int8,          // 484 tradingPositionType
    CoderKind::date,          // 485 maturityDate
    CoderKind::boolean,       // 486 useExpiredDateOnTicker
    CoderKind::float64,       // 487 totalGain
    CoderKind::float64,       // 488 absTotalGain
    CoderKind::float64,       // 489 absAnnualGain
    CoderKind::boolean,       // 490 blockTrading
    CoderKind::int64,         // 491 hiOpenInterest
    CoderKind::int64,         // 492 lowOpenInterest
    CoderKind::int64,         // 493 lastTradedTime
    CoderKind::float64,       // 494 avgTradedPrice
    CoderKind::float64,       // 495 totalBuyQty
    CoderKind::float64,       // 496 totalSellQty
    CoderKind::int16,         // 497 auctionNumber
    CoderKind::int16,         // 498 auctionStatus
    CoderKind::int16,         // 499 initiatorType
    CoderKind::float64,       // 500 initiatorPrice
    CoderKind::int64,         // 501 initiatorQty
    CoderKind::boolean,       // 502 orderIsWasManual
    CoderKind::int64,         // 503 contractID
    CoderKind::int32,         // 504 numberOfOrders
    CoderKind::int64,         // 505 interestsOnBalancePlanID
    CoderKind::string,        // 506 dateFormat
    CoderKind::boolean,       // 507 optionsUseLongCP
    CoderKind::string,        // 508 optionsSeparator
    CoderKind::boolean,       // 509 optionsUseDesc
    CoderKind::float64,       // 510 disclosedQuantity
    CoderKind::int64,         // 511 swapPlanID
    CoderKind::int64,         // 512 chargingPlanID
    CoderKind::string,        // 513 externalOrderID
    CoderKind::int32,         // 514 externalOrderStatus
    CoderKind::float64,       // 515 fiftyTwoWeekHighPrice
    CoderKind::float64,       // 516 fiftyTwoWeekLowPrice
    CoderKind::int8,          // 517 barsTypeChart
    CoderKind::int8,          // 518 instrumentBarType
    CoderKind::int8,          // 519 spreadType
    CoderKind::float64,       // 520 spreadOrderValue
    CoderKind::int8,          // 521 spreadOrderMeasure
    CoderKind::boolean,       // 522 useUnsettledProfit
    CoderKind::float64,       // 523 unsettledProfit
    CoderKind::float64,       // 524 unsettledLoss
    CoderKind::compressed,    // 525 compressedData
    CoderKind::boolean,       // 526 responceEnd
    CoderKind::int32,         // 527 assetID2
    CoderKind::int32,         // 528 maxPendingOrdersValue
    CoderKind::float64,       // 529 varCoeff
    CoderKind::boolean,       // 530 useVarOnlyInTradeDay
    CoderKind::int8,          // 531 coeffApplying
    CoderKind::boolean,       // 532 useUnsettledProfitForStocks
    CoderKind::string,        // 533 assetName
    CoderKind::int64,         // 534 transactTime
    CoderKind::int32,         // 535 dayBarUpdateMode
    CoderKind::float64,       // 536 comissionMinTradedValue
    CoderKind::float64,       // 537 comissionFinalValue
    CoderKind::date,          // 538 maturityDateValue
    CoderKind::int64,         // 539 faceValue
    CoderKind::float32,       // 540 couponRateValue
    CoderKind::int32,         // 541 couponCycleValue
    CoderKind::float32,       // 542 yieldRateValue
    CoderKind::int16,         // 543 sourceId
    CoderKind::int64,         // 544 derivativeDateType
    CoderKind::int32,         // 545 sourceBuyerSellerId
    CoderKind::float64,       // 546 maxWeeklyLossLimit
    CoderKind::float64,       // 547 trailingDrawdownLevel
    CoderKind::float64,       // 548 totalMaxPositionQty
    CoderKind::int8,          // 549 subscriptionPeriodicity
    CoderKind::int32,         // 550 clientShowMode
    CoderKind::int8,          // 551 quotingType
    CoderKind::int8,          // 552 twoFactorAuthType
    CoderKind::float64,       // 553 currentDailyLoss
    CoderKind::float64,       // 554 currentWeeklyLoss
    CoderKind::string,        // 555 params
    CoderKind::int8,          // 556 sLPriceType
    CoderKind::int8,          // 557 tPPriceType
    CoderKind::int8,          // 558 quoteType
    CoderKind::float64,       // 559 stockReq
    CoderKind::float64,       // 560 paperStockReq
    CoderKind::int8,          // 561 comissionTypeForTransfer
    CoderKind::int8,          // 562 comissionTypeForWithdrawal
    CoderKind::float64,       // 563 transferCommissionPercentage
    CoderKind::float64,       // 564 withdrawalCommissionPercentage
    CoderKind::float64,       // 565 transferCommissionFixedFee
    CoderKind::float64,       // 566 withdrawalCommissionFixedFee
    CoderKind::int32,         // 567 transferCommissionCurrencyId
    CoderKind::int32,         // 568 withdrawalCommissionCurrencyId
    CoderKind::float64,       // 569 transferCommissionMinFee
    CoderKind::float64,       // 570 withdrawalCommissionMinFee
    CoderKind::float64,       // 571 transferCommissionMaxFee
    CoderKind::float64,       // 572 withdrawalCommissionMaxFee
    CoderKind::int32,         // 573 transferCommissionCounterAccountId
    CoderKind::int32,         // 574 withdrawalCommissionCounterAccountId
    CoderKind::float64,       // 575 accruedInterest
    CoderKind::date,          // 576 issueDate
    CoderKind::float64,       // 577 usedUnsettledNegativePremium
    CoderKind::float64,       // 578 unsettledPositivePremium
    CoderKind::float64,       // 579 unsettledPremiumFromOpenSell
    CoderKind::float64,       // 580 usedPremiumFromOpenSell
    CoderKind::boolean,       // 581 isActive
    CoderKind::boolean,       // 582 isActivated
    CoderKind::float64,       // 583 usedUnsettledNegativeCashForStocks
    CoderKind::float64,       // 584 unsettledPositiveCashForStocks
    CoderKind::int8,          // 585 optionTradingStyle
    CoderKind::int8,          // 586 productType
    CoderKind::float64,       // 587 unusedUnsettledNegativePremium
    CoderKind::float64,       // 588 unusedPremiumFromOpenSell
    CoderKind::float64,       // 589 unusedUnsettledNegativeCashForStocks
    CoderKind::float64,       // 590 creditForSell
    CoderKind::float64,       // 591 liquidityRate
    CoderKind::float64,       // 592 totalQuantity
    CoderKind::float64,       // 593 totalQuantityForMarginAvailable
    CoderKind::int8,          // 594 calculationMethod
    CoderKind::float64,       // 595 todayTradedQty
    CoderKind::string,        // 596 assetSharesNames
    CoderKind::float64,       // 597 stocksLiquidity
    CoderKind::int64,         // 598 tradingSignalId
    CoderKind::int64,         // 599 tradingSystemId
    CoderKind::string,        // 600 tradingSignalTitle
    CoderKind::int8,          // 601 tradingStrategySubscriptionStatus
    CoderKind::int32,         // 602 tradingStrategyLifeTime
    CoderKind::string,        // 603 tradingSignalScreenAddress
    CoderKind::int64,         // 604 tradingSignalTime
    CoderKind::int64,         // 605 tradingSignalExpTime
    CoderKind::string,        // 606 tradingSystemCompanyName
    CoderKind::string,        // 607 tradingSystemRiskDisclosure
    CoderKind::int32,         // 608 tradingSystemAmount1
    CoderKind::int32,         // 609 tradingSystemAmount2
    CoderKind::int32,         // 610 tradingSystemAmount3
    CoderKind::boolean,       // 611 tradingSignalIsAggressive
    CoderKind::int32,         // 612 tradingStrategyActiveSubscriptions
    CoderKind::int32,         // 613 tradingStrategySygnalsPosted
    CoderKind::float64,       // 614 maxUnrealizedLossLimit
    CoderKind::string,        // 615 sourceExtId
    CoderKind::boolean,       // 616 notUsed
    CoderKind::boolean,       // 617 useInVat
    CoderKind::float64,       // 618 volumePercentage
    CoderKind::int32,         // 619 historySourceType
    CoderKind::date,          // 620 lastHistoryChangeDate
    CoderKind::int8,          // 621 tradingUnlockLogic
    CoderKind::boolean,       // 622 tradingUnlocked
    CoderKind::int32,         // 623 quotesLimit
    CoderKind::int8,          // 624 sortOrder
    CoderKind::int32,         // 625 tradeSessionStatusId
    CoderKind::string,        // 626 exchangeSessionName
    CoderKind::int8,          // 627 assetTradingMode
    CoderKind::float64,       // 628 maxTrailingDrawdown
    CoderKind::int64,         // 629 optionContractId
    CoderKind::int32Array,    // 630 messageCodes
    CoderKind::boolean,       // 631 notUsed2
    CoderKind::int32,         // 632 maxOrderAmount
    CoderKind::float64,       // 633 maxDailyProfitTarget
    CoderKind::int8,          // 634 riskWarnLevel
    CoderKind::int64,         // 635 lastHistoryChangeSequenceNum
    CoderKind::int64,         // 636 poaUserID
    CoderKind::int8,          // 637 orderAlgorithm
    CoderKind::date,          // 638 lastTradeDateValue
    CoderKind::float64,       // 639 referencePrice
    CoderKind::float64,       // 640 unsettledLossAvailableForWithdrawal
    CoderKind::float64,       // 641 optionPremiumReq
    CoderKind::string,        // 642 lang
    CoderKind::int32,         // 643 orderReceivedBy
    CoderKind::float64,       // 644 tradeValue
    CoderKind::float64,       // 645 offExchangeVolume
    CoderKind::float64,       // 646 offExchangeValue
    CoderKind::boolean,       // 647 success
    CoderKind::string,        // 648 maskedName
    CoderKind::stringArray,   // 649 keyboardLetters
    CoderKind::stringArray,   // 650 keyboardValues
    CoderKind::string,        // 651 userNodeIp
    CoderKind::string,        // 652 tokenId
    CoderKind::string,        // 653 verificationError
    CoderKind::int8,          // 654 extResource
    CoderKind::int64,         // 655 tradableInstrumentId
    CoderKind::boolean,       // 656 useUnsettledStockOperationInWA
    CoderKind::boolean,       // 657 useProfitAndUnsettledPnLInWA
    CoderKind::int8,          // 658 valuationType
    CoderKind::int8,          // 659 valuationTypeForShorts
    CoderKind::float64,       // 660 marginMarketValue
    CoderKind::float64,       // 661 marginTradedBalance
    CoderKind::float64,       // 662 shortTradedBalance
    CoderKind::float64,       // 663 marginEquity
    CoderKind::float64,       // 664 smaEqueity
    CoderKind::float64,       // 665 withdrawableCashForStocks
    CoderKind::float64,       // 666 withdrawableUnsettledPnL
    CoderKind::boolean,       // 667 useUnsettledNegativeStockOperationInWA
    CoderKind::boolean,       // 668 useUnsettledPositiveStockOperationInWA
    CoderKind::boolean,       // 669 useUnsettledProfitInWA
    CoderKind::boolean,       // 670 useNonSslConnectionsForQuotesAndHistory
    CoderKind::int8,          // 671 nodeState
    CoderKind::string,        // 672 verificationDescription
    CoderKind::string,        // 673 verificationType
    CoderKind::float64,       // 674 maxDrawdownLevel
    CoderKind::string,        // 675 auctionEndTime
    CoderKind::int64,         // 676 superPositionID
    CoderKind::string,        // 677 iSIN
    CoderKind::int32Array,    // 678 routeIDs
    CoderKind::int32Array,    // 679 tradeRouteIDs
    CoderKind::int64,         // 680 underlierContractTradableInstrumentID
    CoderKind::password,      // 681 accessToken
    CoderKind::string,        // 682 infoMsgType
    CoderKind::stringArray,   // 683 content
    CoderKind::boolean,       // 684 unsettledCollateralInMa
    CoderKind::boolean,       // 685 unsettledCollateralInWa
    CoderKind::float64,       // 686 unsettledCollateral
    CoderKind::float64,       // 687 withdrawableUnsettledCollateral
    CoderKind::float64,       // 688 collateral
    CoderKind::int64,         // 689 accessTokenLifeTime
    CoderKind::password,      // 690 refreshToken
    CoderKind::int64,         // 691 refreshTokenLifeTime
    CoderKind::float64,       // 692 remainingQty
    CoderKind::int32,         // 693 remainingQtySide
    CoderKind::int64,         // 694 algorithmID
    CoderKind::int32,         // 695 algorithmType
    CoderKind::string,        // 696 algorithmName
    CoderKind::int32,         // 697 algorithmStatus
    CoderKind::string,        // 698 mdExchangeName
    CoderKind::string,        // 699 tradeExchangeName
    CoderKind::int32,         // 700 algorithmTop
    CoderKind::float64,       // 701 interestChange
    CoderKind::int32,         // 702 behavior
    CoderKind::float64,       // 703 absoluteChange
    CoderKind::int32,         // 704 highLowEvent
    CoderKind::string,        // 705 brokerName
    CoderKind::int32,         // 706 currencyID
    CoderKind::string,        // 707 extName
    CoderKind::int32,         // 708 status
    CoderKind::int32,         // 709 restriction
    CoderKind::boolean,       // 710 isOverriden
    CoderKind::data,          // 711 rawBytesAttachment
    CoderKind::string,        // 712 attachmentMetadata
    CoderKind::string,        // 713 tradingSignalAttachmentAddress
    CoderKind::boolean,       // 714 isTradingSignalNotSeen
    CoderKind::boolean,       // 715 positionCloseOnly
    CoderKind::int32,         // 716 brandingID
    CoderKind::float64,       // 717 waivedMargin
    CoderKind::boolean,       // 718 technicalReport
    CoderKind::boolean,       // 719 isAllowListedMessage
    CoderKind::string,        // 720 instrumentIndustry
    CoderKind::string,        // 721 instrumentSector
    CoderKind::string,        // 722 executionVenue
    CoderKind::string,        // 723 tradingExchange
    CoderKind::string,        // 724 marketDataExchange
    CoderKind::int32,         // 725 countryId
    CoderKind::stringArray,   // 726 brokerMessageResponseCases
    CoderKind::int32,         // 727 portfolioSystemId
    CoderKind::int32,         // 728 portfolioModelId
    CoderKind::float64,       // 729 percent
    CoderKind::int32,         // 730 reportId
    CoderKind::float64,       // 731 warnMarginReq
    CoderKind::float64,       // 732 beforeWarnMarginReq
    CoderKind::float64,       // 733 warnMarginSize
    CoderKind::float64,       // 734 warnMarginSizeShort
    CoderKind::float64,       // 735 warnMarginSizeOvernight
    CoderKind::float64,       // 736 warnMarginSizeOvernightShort
    CoderKind::float64,       // 737 initMarginExclWaived
    CoderKind::float64,       // 738 slLimitPrice
    CoderKind::string,        // 739 mobileDeviceId
    CoderKind::boolean,       // 740 sortedMd
    CoderKind::int32,         // 741 mdOrderId
    CoderKind::uint16,        // 742 subID
    CoderKind::date,          // 743 subIDDate
    CoderKind::int32,         // 744 prevMdOrderId
    CoderKind::string,        // 745 instrumentLogoAddress
    CoderKind::int32,         // 746 timeOffset
    CoderKind::int64,         // 747 custodialPlanID
    CoderKind::float64,       // 748 custodialFee
    CoderKind::int32,         // 749 custodialMeasure
    CoderKind::int8,          // 750 optionExerciseStatus
    CoderKind::float64,       // 751 shortPositionInterest
    CoderKind::float64,       // 752 dailyAvailableForShort
    CoderKind::float64,       // 753 totalReturn
    CoderKind::string,        // 754 pushNotificationToken
    CoderKind::string,        // 755 fingerprint
    CoderKind::string,        // 756 attributes
    CoderKind::boolean,       // 757 allowWithdrawalUnrealizedProfit
    CoderKind::int8,          // 758 alortType
    CoderKind::int8,          // 759 alortCondition
    CoderKind::float64,       // 760 alortValue
    CoderKind::int8,          // 761 alortImportance
    CoderKind::int8,          // 762 alortAfterEx
    CoderKind::int8,          // 763 alortAction
    CoderKind::int32,         // 764 alortNotification
    CoderKind::int64,         // 765 alortId
    CoderKind::int8,          // 766 alortEvent
    CoderKind::int8,          // 767 alortStatus
    CoderKind::int8,          // 768 alortCommand
    CoderKind::boolean,       // 769 dayTraderPattern
    CoderKind::boolean,       // 770 dayTraderPatternProtection
    CoderKind::int32,         // 771 availableDayTrades
    CoderKind::boolean,       // 772 useSettledCashForStocksForOpenedPositionsInMA
    CoderKind::boolean,       // 773 useSettledCollateralForOpenedPositionsInMA
    CoderKind::float64,       // 774 unusedSettledCashForStocks
    CoderKind::float64,       // 775 unusedSettledCollateral
    CoderKind::boolean,       // 776 saveQuotesHistory
    CoderKind::boolean,       // 777 isTokenExpired
    CoderKind::boolean,       // 778 useOvernightCoeffsForWACalculations
    CoderKind::float64,       // 779 unusedIntradayInitMargin
    CoderKind::float64,       // 780 usedOvernightInitMarginForIntraday
    CoderKind::boolean,       // 781 useSessionPeriod
    CoderKind::boolean,       // 782 isSnapshot
    CoderKind::int64Array,    // 783 tradableInstrumentIDs
    CoderKind::int32,         // 784 productID
    CoderKind::float64,       // 785 productProPrice
    CoderKind::float64,       // 786 productNonProPrice
    CoderKind::boolean,       // 787 productHasDocuments
    CoderKind::int8,          // 788 productRequestStatus
    CoderKind::int32,         // 789 documentID
    CoderKind::string,        // 790 documentContent
    CoderKind::int8,          // 791 productRequestType
    CoderKind::int64,         // 792 productRequestTime
    CoderKind::string,        // 793 externalAccount
    CoderKind::string,        // 794 productCategory
    CoderKind::int8,          // 795 productBasisType
    CoderKind::int32Array,    // 796 instrumentIDs
    CoderKind::int32Array,    // 797 instrumentGroupIDs
    CoderKind::stringArray,   // 798 tradingExchanges
    CoderKind::stringArray,   // 799 accountStatusReason
    CoderKind::float64,       // 800 minimalProjectedBalance
    CoderKind::int8,          // 801 pdtConfirmationMode
    CoderKind::int8,          // 802 pdtConfirmation
    CoderKind::int16,         // 803 operationType2
    CoderKind::int16,         // 804 bidVenue
    CoderKind::int16,         // 805 askVenue
    CoderKind::int16,         // 806 venue
    CoderKind::boolean,       // 807 isDataSource
    CoderKind::int64,         // 808 dataSourceTrInstrId
    CoderKind::int32,         // 809 dataSourceRouteId
    CoderKind::int64,         // 810 targetTrInstrId
    CoderKind::string,        // 811 externalLinkURL
    CoderKind::boolean,       // 812 externalLinkClientUseInternalBrowser
    CoderKind::int32,         // 813 externalResource
    CoderKind::string,        // 814 externalLinkParameters
    CoderKind::int8,          // 815 caType
    CoderKind::float64,       // 816 beginProjectedBalance
    CoderKind::float64,       // 817 uploadedAmount
    CoderKind::float64,       // 818 cashOrderQuantity
    CoderKind::int32,         // 819 minPasswordLength
    CoderKind::float64,       // 820 firstDayChange
    CoderKind::float64,       // 821 ranking30Day
    CoderKind::float64,       // 822 ranking60Day
    CoderKind::float64,       // 823 ranking120Day
    CoderKind::boolean,       // 824 isL1
    CoderKind::boolean,       // 825 isMD
    CoderKind::boolean,       // 826 isL3
    CoderKind::float64,       // 827 accruedDividends
    CoderKind::int32,         // 828 listType
    CoderKind::int32,         // 829 valueInstrumentSectorCustomListId
    CoderKind::int32,         // 830 valueInstrumentIndustryCustomListId
    CoderKind::float64,       // 831 calculatedDrawdown
    CoderKind::float64,       // 832 marketCap
    CoderKind::int64,         // 833 announcementDate
    CoderKind::int64,         // 834 declarationDate
    CoderKind::int64,         // 835 recordDate
    CoderKind::int64,         // 836 exDate
    CoderKind::int64,         // 837 paymentDate
    CoderKind::string,        // 838 unit
    CoderKind::float64,       // 839 taxationDetailRate
    CoderKind::boolean,       // 840 isIgnoreUnfixedList
    CoderKind::boolean,       // 841 allowFractionalTrading
    CoderKind::int32,         // 842 tradeRouteID
    CoderKind::string,        // 843 instrumentName
    CoderKind::int32,         // 844 marketConsensusPercentType
    CoderKind::boolean,       // 845 algorithmTopLongShortExpertChoice
    CoderKind::float64,       // 846 withdrawableOptionPremium
    CoderKind::int32,         // 847 fixGateway
    CoderKind::float64,       // 848 lossLimitPerTrade
    CoderKind::boolean,       // 849 productIsDefault
    CoderKind::int8,          // 850 timeRangeType
    CoderKind::int32,         // 851 timeRangeNumber
    CoderKind::int8,          // 852 algorithmContainerType
    CoderKind::string,        // 853 algorithmFilterName
    CoderKind::float64,       // 854 unsettledDeposit
    CoderKind::float64,       // 855 lastChange
    CoderKind::string,        // 856 title
    CoderKind::string,        // 857 tooltip
    CoderKind::string,        // 858 url
    CoderKind::int8,          // 859 brokerMessageResponseType
    CoderKind::boolean,       // 860 showInSettigns
    CoderKind::boolean,       // 861 allowCustomSlTpTriggerPrice
    CoderKind::int8,          // 862 slTriggerPrice
    CoderKind::int8,          // 863 tpTriggerPrice
    CoderKind::int8,          // 864 slTpTriggerPrice
    CoderKind::string,        // 865 frontColor
    CoderKind::boolean,       // 866 isUnread
    CoderKind::int64Array,    // 867 unreadIDs
    CoderKind::boolean,       // 868 showPopUp
    CoderKind::int32,         // 869 instrumentListId
    CoderKind::string,        // 870 externalName
    CoderKind::int8,          // 871 infoMsgTypeId
    CoderKind::float64,       // 872 lackOfMargin
    CoderKind::boolean,       // 873 priceHighLimitEnabled
    CoderKind::boolean,       // 874 priceLowLimitEnabled
    CoderKind::int8,          // 875 symbolLookupType
    CoderKind::string,        // 876 underlierDescription
    CoderKind::int32,         // 877 underlierCountryID
    CoderKind::int32,         // 878 displayMethod
    CoderKind::string,        // 879 extRequestID
    CoderKind::int32,         // 880 maxPasswordLength
    CoderKind::string,        // 881 underlierTradingExchange
    CoderKind::int16,         // 882 leverageShort
    CoderKind::string,        // 883 alias
    CoderKind::float64,       // 884 fundingRate
    CoderKind::float64,       // 885 markPrice
    CoderKind::int64,         // 886 nextFundingTime
    CoderKind::int64,         // 887 fundingRateMarkupPlanID
    CoderKind::int32,         // 888 markupType
    CoderKind::float64,       // 889 markupValue
    CoderKind::int64,         // 890 brokerMessageID
    CoderKind::int32,         // 891 clientPanel
    CoderKind::float64,       // 892 withdrawalAvailable
    CoderKind::string,        // 893 appInstallID
    CoderKind::int32,         // 894 closeAccountRequestID
    CoderKind::float64,       // 895 projectedBalance
    CoderKind::int32Array,    // 896 userGroupIDs
    CoderKind::boolean,       // 897 showExtendedSession
    CoderKind::int8,          // 898 aggType
    CoderKind::int8,          // 899 aggPeriod
    CoderKind::int32,         // 900 aggValue
    CoderKind::boolean,       // 901 sendLastQuotes
    CoderKind::string,        // 902 externalLinkWebconDark
    CoderKind::string,        // 903 externalLinkWebconLight
    CoderKind::int32,         // 904 preferredInstrumentType
    CoderKind::empty,         // 905 (no case)
    CoderKind::empty,         // 906 (no case)
    CoderKind::float64,       // 907 maintenanceMarginReqPercent
    CoderKind::boolean,       // 908 allowExerciseForItmOption
};

} // namespace quantelo::fieldtable
