// Message type data: names by declaration position and the position of
// every type number. Generated from the protocol message list.

#include "codec/wire/MessageIDTableData.h"

namespace quantelo::messagetable {

// The index here is the case's position, and three things depend on it: kCaseNames must list its
// names in the same order, kPositionByRaw must be the exact inverse, and the values must rise,
// because allMessageIDs hands them out in this order. For example, position 101 holds 432,
// kPositionByRaw[432] is 101 and kCaseNames[101] is "compressed". A type inserted in the middle
// shifts every later position, so all three tables change together, along with kCaseCount and
// kMessageIDCaseCount, and kRawLimit too if the number is above 516. Too few values would still
// compile, with zeros filling the end.
const uint16_t kRawValues[kCaseCount] = {
    0,   // none
    1,   // level1Quote
    2,   // instrument
    3,   // xml
    13,  // marginCall
    14,  // accountStatus
    17,  // openPosition
    18,  // closePosition
    27,  // openOrder
    31,  // instrumentGroup
    41,  // userGroup
    42,  // logon
    43,  // refuseOrderAction
    46,  // cancelOrder
    47,  // replaceOrder
    49,  // businessReject
    50,  // trade
    51,  // chat
    52,  // news
    53,  // newsRequest
    56,  // logout
    57,  // ping
    64,  // changePassword
    68,  // property
    69,  // reportRequest
    71,  // subscribe
    72,  // reportXml
    73,  // newOrder
    74,  // pammAccountStatus
    75,  // hello
    76,  // accountOperation
    84,  // subscribeResponse
    85,  // tradeSession
    86,  // overnightMarginNotification
    87,  // crossRatesMessage
    88,  // accountOperationMessage
    89,  // newsSubscribeMessage
    90,  // newsSubscribeMessageResponce
    91,  // sourceList
    92,  // report
    93,  // createTradingSignal
    94,  // tradingSignalsRequest
    95,  // cancelTradingSignal
    96,  // tradingSignal
    97,  // subscriptionStrategy
    98,  // subscriptionStrategyRequest
    99,  // tradingStrategy
    100, // tradingSystemRemoveMessage
    101, // seenTradingSignalMessage
    102, // level2Quote
    103, // level3Quote
    104, // level4Quote
    105, // route
    111, // level2QuoteAggregated
    113, // instrumentPrices
    114, // instrumentDayPrices
    116, // singnalReject
    119, // tradeSessionStatus
    121, // modifyPosition
    122, // brandingRulesReq
    123, // brandingRulesResp
    124, // tradeSessionSwitch
    125, // productMessage
    126, // productDocumentRequest
    127, // productDocumentResponse
    128, // productSubscriptionManagementRequest
    129, // productSubscriptionManagementResponse
    130, // productSubscriptionHistoryRequest
    131, // investingStatisticsRequest
    132, // investingStatisticsResponse
    401, // soapMessageRequest
    402, // soapMessageResponse
    403, // historyFilesRequest
    404, // historyFilesResponse
    405, // historyFileRequest
    406, // historyFileResponse
    407, // fileRequest
    408, // fileResponse
    409, // commisionPlan
    410, // checkMarginRequest
    411, // checkMarginResp
    412, // routeMessege
    413, // spreadPlan
    414, // assetType
    415, // crossRatesPlanMessage
    416, // mamGroup
    417, // riskPlan
    418, // instrumentListRequest
    419, // instrumentListResponse
    420, // instrumentStrikesRequest
    421, // instrumentStrikesResponse
    422, // instrumentRequest
    423, // interestsOnBalancePlan
    424, // instrumentInfoRequest
    425, // instrumentInfoResponce
    426, // instrumentGroupListReqeust
    427, // instrumentGroupListResponse
    428, // initDataRequest
    429, // optionsChainRequest
    430, // swapPlan
    431, // chargingPlan
    432, // compressed
    433, // subscribeForCrosses
    434, // exchange
    435, // YTM
    436, // YTMRequest
    437, // historyChangedRange
    438, // tradingUnlock
    439, // tradingUnlockResponse
    440, // changeTradingPassword
    441, // tradeInstrumentMessage
    442, // oneTimePasswordMessage
    443, // riskWarnMessage
    444, // verification
    445, // clusterNodeState
    446, // omnibusAccount
    447, // tradesRequest
    448, // cbRateInformationRequest
    449, // cbRateInformationResponse
    450, // informationMessage
    451, // refreshToken
    453, // algorithmSubscribe
    454, // algorithmsAvailable
    455, // algorithmGainersLosersKxix
    456, // algorithmHighLowKxix
    458, // createAccount
    459, // addingExtFields
    460, // recoveryPassword
    461, // changeRecoveryPassword
    462, // recoveryChangeResp
    463, // portfolioSystem
    464, // portfolioInvestor
    465, // createPortfolioModel
    466, // portfolioModelRequest
    467, // portfolioModel
    468, // cancelPortfolioModel
    469, // portfolioModelSubscribe
    470, // brokerMessageResponseCase
    471, // brokerMessageResponseCaseResponse
    472, // reportGroupRequest
    473, // reportGroupResponse
    474, // portfolioGenerateOrdersRequest
    475, // portfolioGeneratedOrdersResponse
    476, // modifyPortfolioModelRequest
    477, // custodialPlan
    478, // exerciseRequest
    479, // portfolioStatisticRequest
    480, // portfolioStatisticResponse
    481, // portfolioRealtimeStatistics
    482, // metadataControlMessage
    483, // alort
    484, // createAlort
    485, // replaceAlort
    486, // commandAlort
    487, // tokenVeriryRequest
    488, // tokenVeriryResponse
    489, // snapshotRequest
    490, // snapshotResponse
    492, // externalLinkMessage
    493, // externalLinkRemoveMessage
    494, // customListMessage
    495, // IPOsRequest
    496, // IPOsResponse
    497, // dividendRequest
    498, // dividendResponse
    501, // algorithmMarketConsensus
    503, // algorithmTopVolumeKxix
    505, // algorithmHistoricalGainersLosersKxix
    506, // algorithmMostTraded
    507, // brokerMessageHistoryRequest
    508, // brokerMessageHistoryResponse
    509, // brokerMessageCounter
    510, // algorithmHeatmap
    511, // priceLimits
    512, // changeAccountAlias
    513, // fundingRateMarkupPlan
    514, // closeAccountRequest
    515, // closeAccountResponse
    516, // closeAccountCancelRequest
};

// Read by position, never by type number: number 516 is first turned into position 178, which is
// the last name here. The first entry has to stay "none", since messageIDNameOrNone falls back to
// position 0 for numbers that no case has. An omitted name would shift the later ones onto wrong
// numbers and leave a null pointer at the end, from which a string_view must not be made; the
// compiler reports only too many entries, not too few. The texts are also the keys of
// messageIDAllTypesByName, so they must stay distinct, and changing a spelling changes what a
// lookup by name finds.
const char* const kCaseNames[kCaseCount] = {
    "none",
    "level1Quote",
    "instrument",
    "xml",
    "marginCall",
    "accountStatus",
    "openPosition",
    "closePosition",
    "openOrder",
    "instrumentGroup",
    "userGroup",
    "logon",
    "refuseOrderAction",
    "cancelOrder",
    "replaceOrder",
    "businessReject",
    "trade",
    "chat",
    "news",
    "newsRequest",
    "logout",
    "ping",
    "changePassword",
    "property",
    "reportRequest",
    "subscribe",
    "reportXml",
    "newOrder",
    "pammAccountStatus",
    "hello",
    "accountOperation",
    "subscribeResponse",
    "tradeSession",
    "overnightMarginNotification",
    "crossRatesMessage",
    "accountOperationMessage",
    "newsSubscribeMessage",
    "newsSubscribeMessageResponce",
    "sourceList",
    "report",
    "createTradingSignal",
    "tradingSignalsRequest",
    "cancelTradingSignal",
    "tradingSignal",
    "subscriptionStrategy",
    "subscriptionStrategyRequest",
    "tradingStrategy",
    "tradingSystemRemoveMessage",
    "seenTradingSignalMessage",
    "level2Quote",
    "level3Quote",
    "level4Quote",
    "route",
    "level2QuoteAggregated",
    "instrumentPrices",
    "instrumentDayPrices",
    "singnalReject",
    "tradeSessionStatus",
    "modifyPosition",
    "brandingRulesReq",
    "brandingRulesResp",
    "tradeSessionSwitch",
    "productMessage",
    "productDocumentRequest",
    "productDocumentResponse",
    "productSubscriptionManagementRequest",
    "productSubscriptionManagementResponse",
    "productSubscriptionHistoryRequest",
    "investingStatisticsRequest",
    "investingStatisticsResponse",
    "soapMessageRequest",
    "soapMessageResponse",
    "historyFilesRequest",
    "historyFilesResponse",
    "historyFileRequest",
    "historyFileResponse",
    "fileRequest",
    "fileResponse",
    "commisionPlan",
    "checkMarginRequest",
    "checkMarginResp",
    "routeMessege",
    "spreadPlan",
    "assetType",
    "crossRatesPlanMessage",
    "mamGroup",
    "riskPlan",
    "instrumentListRequest",
    "instrumentListResponse",
    "instrumentStrikesRequest",
    "instrumentStrikesResponse",
    "instrumentRequest",
    "interestsOnBalancePlan",
    "instrumentInfoRequest",
    "instrumentInfoResponce",
    "instrumentGroupListReqeust",
    "instrumentGroupListResponse",
    "initDataRequest",
    "optionsChainRequest",
    "swapPlan",
    "chargingPlan",
    "compressed",
    "subscribeForCrosses",
    "exchange",
    "YTM",
    "YTMRequest",
    "historyChangedRange",
    "tradingUnlock",
    "tradingUnlockResponse",
    "changeTradingPassword",
    "tradeInstrumentMessage",
    "oneTimePasswordMessage",
    "riskWarnMessage",
    "verification",
    "clusterNodeState",
    "omnibusAccount",
    "tradesRequest",
    "cbRateInformationRequest",
    "cbRateInformationResponse",
    "informationMessage",
    "refreshToken",
    "algorithmSubscribe",
    "algorithmsAvailable",
    "algorithmGainersLosersKxix",
    "algorithmHighLowKxix",
    "createAccount",
    "addingExtFields",
    "recoveryPassword",
    "changeRecoveryPassword",
    "recoveryChangeResp",
    "portfolioSystem",
    "portfolioInvestor",
    "createPortfolioModel",
    "portfolioModelRequest",
    "portfolioModel",
    "cancelPortfolioModel",
    "portfolioModelSubscribe",
    "brokerMessageResponseCase",
    "brokerMessageResponseCaseResponse",
    "reportGroupRequest",
    "reportGroupResponse",
    "portfolioGenerateOrdersRequest",
    "portfolioGeneratedOrdersResponse",
    "modifyPortfolioModelRequest",
    "custodialPlan",
    "exerciseRequest",
    "portfolioStatisticRequest",
    "portfolioStatisticResponse",
    "portfolioRealtimeStatistics",
    "metadataControlMessage",
    "alort",
    "createAlort",
    "replaceAlort",
    "commandAlort",
    "tokenVeriryRequest",
    "tokenVeriryResponse",
    "snapshotRequest",
    "snapshotResponse",
    "externalLinkMessage",
    "externalLinkRemoveMessage",
    "customListMessage",
    "IPOsRequest",
    "IPOsResponse",
    "dividendRequest",
    "dividendResponse",
    "algorithmMarketConsensus",
    "algorithmTopVolumeKxix",
    "algorithmHistoricalGainersLosersKxix",
    "algorithmMostTraded",
    "brokerMessageHistoryRequest",
    "brokerMessageHistoryResponse",
    "brokerMessageCounter",
    "algorithmHeatmap",
    "priceLimits",
    "changeAccountAlias",
    "fundingRateMarkupPlan",
    "closeAccountRequest",
    "closeAccountResponse",
    "closeAccountCancelRequest",
};

// Position of the case with each number 0 ... 516, or -1 when none has it.
const int16_t kPositionByRaw[kRawLimit] = {
    0,   1,   2,   3,   -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  4,   5,   -1,  -1,  6,   7,   -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  8,   -1,  -1,  -1,  9,   -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  10,
    11,  12,  -1,  -1,  13,  14,  -1,  15,  16,  17,  18,  19,  -1,  -1,  20,  21,  -1,  -1,  -1,  -1,  -1,
    -1,  22,  -1,  -1,  -1,  23,  24,  -1,  25,  26,  27,  28,  29,  30,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,
    52,  -1,  -1,  -1,  -1,  -1,  53,  -1,  54,  55,  -1,  56,  -1,  -1,  57,  -1,  58,  59,  60,  61,  62,
    63,  64,  65,  66,  67,  68,  69,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,
    -1,  -1,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,
    89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, -1,  121, 122, 123, 124, -1,  125, 126, 127, 128,
    129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149,
    150, 151, 152, 153, 154, 155, 156, 157, -1,  158, 159, 160, 161, 162, 163, 164, -1,  -1,  165, -1,  166,
    -1,  167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178,
};

} // namespace quantelo::messagetable
