#pragma once

#include "sim/MessageMatch.h"
#include "sim/SimRole.h"
#include "sim/WireTemplate.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo::sim {

// A scenario that cannot be used: the file, the place in it (a line and column
// for a syntax error, else a path such as /transfer/3/fields/accountId) and
// what is wrong. what() gives "file: place: problem".
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(std::string file, std::string place, std::string problem);

    const std::string& file() const noexcept { return file_; }
    const std::string& place() const noexcept { return place_; }
    const std::string& problem() const noexcept { return problem_; }

private:
    std::string file_;
    std::string place_;
    std::string problem_;
};

// What the hello reply tells the client.
struct HelloSettings {
    // The password protection mode (the reply's `id`) and its key (`password`).
    // Any mode other than 0, 1 or 2 means the password travels as given, which
    // the client accepts only over TLS.
    int64_t passwordMode = 3;
    std::string passwordKey;
    int32_t maxFieldIndex = 908;
    std::string protocolId = "1.14";
};

// Lifetimes of the tokens the entry point issues, in seconds; absent: the
// token does not expire and the logon reply names no lifetime.
struct TokenSettings {
    std::optional<int64_t> accessLifetime = 3600;
    std::optional<int64_t> refreshLifetime = 86400;
    // The access token lifetime named in refresh replies; accessLifetime when absent.
    std::optional<int64_t> refreshedAccessLifetime;
    // Refuse every refresh with the reject of an invalid refresh token.
    bool refuseRefresh = false;
};

// A user the entry point knows.
struct ScenarioUser {
    std::string login;
    std::string password;
    int32_t userId = 0;
    // The successful logon reply asks for a new password.
    bool passwordExpired = false;

    // An additional verification asked for before the logon succeeds.
    struct Verification {
        bool needVerificationPassword = true;
        int8_t twoFactorAuthType = 0;
        // The code the second logon must carry.
        std::string code;
        std::optional<std::string> verificationType;
        std::optional<std::string> description;
        std::optional<std::string> tokenId;
    };
    std::optional<Verification> verification;

    // When set, every logon of the user (right password or not) is answered
    // with this logout message instead.
    std::optional<WireTemplate> logout;

    // The e-mail address a recovery must name and the key it e-mails.
    struct Recovery {
        std::string email;
        std::string key;
    };
    std::optional<Recovery> recovery;

    // The trading password that unlocks trading, and how the logon reply
    // says trading is locked (its "tradingUnlockLogic").
    std::optional<std::string> tradingPassword;
    std::optional<int8_t> tradingUnlockLogic;
};

// The lengths a new password must keep (changes and recoveries).
struct PasswordRules {
    int32_t minLength = 1;
    int32_t maxLength = 64;
};

// Scripted answers to a request type: sent in order in place of anything the
// simulator would do itself. A request id the request carries is copied into
// every answer that has none; a logout among the answers ends the connection
// after them. The first rule that applies answers.
struct ReplyRule {
    int16_t request = -1;
    // Only on this role's connections; on every role when absent.
    std::optional<SimRole> role;
    // Only for requests that carry all these field values.
    std::vector<IField> when;
    std::vector<WireTemplate> replies;

    // A subscription: the answers are sent again on a period to every
    // connection that asked, until it sends a request that matches `until`
    // (on the rule's role) or closes. All the rule's subscribers share one
    // timer and get the same messages; the first answer of a later
    // subscriber is the latest round.
    struct Repeat {
        std::chrono::milliseconds period{0};
        MessageMatch until;
        // How the answers change from one round to the next.
        enum class Walk : uint8_t {
            // Sent again as they stand.
            none,
            // The rows of scanner results move by a random walk (ScannerWalk).
            scanner,
        };
        Walk walk = Walk::none;
        uint32_t seed = 1;
    };
    std::optional<Repeat> every;
};

struct RepeatRule {
    MessageMatch match;
    int extraCopies = 1;
};

struct DelayRule {
    MessageMatch match;
    std::chrono::milliseconds delay{0};
};

// The role falls silent once it has sent a matching message.
struct SilentAfterRule {
    SimRole role = SimRole::tradeNode;
    MessageMatch match;
};

// Controls that are on from the start.
struct ScenarioControls {
    std::vector<SimRole> silent;
    std::vector<RepeatRule> repeat;
    std::vector<DelayRule> delay;
    std::vector<MessageMatch> dropMidFrame;
    std::vector<SilentAfterRule> silentAfter;
};

// A further node of the cluster with a listener of its own, served like the
// trade node (token logon, initial data). Scenario texts reach it as
// ${node.NAME}, ${node.NAME.tls} and ${node.NAME.plain}.
struct NodeListener {
    std::string name;
    // Listens in plain even when the simulator speaks TLS.
    bool plain = false;
};

// An instrument the quote node quotes: its first prices and the step of the
// random walk.
struct QuoteInstrument {
    int32_t route = 0;
    int64_t tradableId = 0;
    double bid = 1.0;
    double ask = 1.0001;
    double step = 0.0001;
    // The price of one tick, which turns the ticks of a trailing offset into a
    // price distance; the step when absent.
    std::optional<double> tickSize{};
    // Quoted by snapshot only: level 1 subscriptions are refused with snapshots
    // allowed, and snapshot requests are answered with the walk's prices.
    bool snapshotOnly = false;
    // The delay of its quotes the subscribe answers tell (delayPeriod).
    int32_t delayPeriod = 0;
    // The trading day's prices a day-prices subscription is answered with;
    // the settlement prices are NaN for an instrument that names none.
    struct DayPrices {
        double open = 0;
        double high = 0;
        double low = 0;
        double previousClose = 0;
        double settlement = 0;
        double previousSettlement = 0;
        int8_t barType = 1;
    };
    std::optional<DayPrices> dayPrices{};
    // Each step of the random walk also sends its trade subscribers a trade
    // (at the ask after a step up, else at the bid).
    bool trades = false;
    // The walk's quotes, trades and history ticks carry sizes of 1 to 10
    // times this many units (a lot of a currency pair is 100000); absent:
    // quotes of size 1 and history sizes of 1 to 10.
    std::optional<double> sizeUnit{};
    // A level 2 book around the walk's bid and ask: `levels` prices a side
    // one tick apart, each quoted by every one of `sources` venues (the first
    // of the route's listed sources, which the prints name too; at most as
    // many as it lists; stand-in names on a route that lists none). A level 2
    // subscription is answered with the whole book (a snapshot package);
    // each walk step then changes `entriesPerStep` entries of it (sizes,
    // a far level closed and a new one opened at the edge).
    struct Depth {
        int32_t levels = 10;
        int32_t sources = 1;
        uint32_t seed = 1;
        int32_t entriesPerStep = 3;
    };
    std::optional<Depth> depth{};
};

// What the quote node serves.
// A cross rate of the quote node: one unit of the first asset (by asset type
// id) in the second.
struct QuoteCrossRate {
    double price = 0;
    int32_t asset1 = 0;
    int32_t asset2 = 0;
};

// One venue of a route's source list: named to every quote connection at its
// logon; the walk's trades on that route print on its venues, with two of
// them as buyer and seller.
struct QuoteSource {
    int32_t route = 0;
    int16_t id = 0;
    std::string extId;
    std::string name;
};

struct QuoteSettings {
    std::vector<QuoteInstrument> instruments;
    std::vector<QuoteSource> sources;
    // Sent to every quote connection once it has logged on; the trade node
    // opens positions at them too.
    std::vector<QuoteCrossRate> crossRates;
    // Level 2 subscriptions are answered with level2Denied.
    bool level2Denied = false;
    // The period of the random-walk feed of subscribed instruments; none: no feed.
    // With the feed, an instrument with history starts its walk, at its first
    // subscription, at the history walk's price of that moment, so that live
    // bars continue the history; without it prices stay as given.
    std::optional<int64_t> randomWalkMilliseconds;
    // The round-robin feed: this many level 1 quotes a second, each for the
    // next subscribed instrument in turn; none: no such feed (a test may
    // still run one through SimControls::setQuoteRate).
    std::optional<double> quotesPerSecond;
    uint32_t seed = 1;
    // The snapshot requests each login may make; each quote logon is told how
    // many are left, and so is every answer. None: no limit, told as -1 when
    // an instrument is quoted by snapshot only, else nothing told.
    std::optional<int32_t> snapshotLimit;
};

// A record the history node answers with as it stands, in place of the walk.
struct HistoryRecord {
    // The request's barsType it answers (bid 0, trade 1, ask 2, askBid 3) and
    // whether it is a tick (a request of historyPeriodType 8) or a minute bar
    // (any other period type).
    int8_t barsType = 1;
    bool tick = false;
    // Its `timestamp` field, which picks it by the request's range.
    int64_t timestamp = 0;
    // The fields of its quoteBar group, timestamp included.
    std::vector<IField> fields;
};

// The history of one instrument: ticks of a walk that starts at the quote
// node's prices of the instrument, steps by its step and depends on the
// seed and on the tick's time only, so that any two requests agree where
// they overlap; minute bars are made of those ticks. Listed records answer
// their barsType and period instead.
struct HistoryInstrument {
    int32_t route = 0;
    int64_t tradableId = 0;
    uint32_t seed = 1;
    // The spacing of the walk's ticks; divides a minute.
    int64_t tickMilliseconds = 1000;
    // The earliest instant served: a request that starts before it is
    // answered from it on, with quoteHistoryDepthLimitReached.
    std::optional<int64_t> depthLimit;
    // The history change sequence number of the quote node's historyChangedRange
    // answers; absent: answers without a number.
    std::optional<int64_t> changeSequence;
    // A market's walk (see MarketWalk): a random walk whose typical daily move
    // is this fraction of the quoted bid, passing through the quoted prices at
    // the settings' anchor; absent: the bounded walk of HistoryWalk.
    std::optional<double> dailyVolatility;
    // The venues of the route's source list (the quote settings' of the same
    // route): a trade tick names two of them as buyer and seller, drawn by
    // the tick's index; every tenth tick has a seller no list names, every
    // twentieth one venue on both sides. None: ticks name no counterparty.
    std::vector<QuoteSource> sources;
    std::vector<HistoryRecord> records;
};

// What the history node serves.
struct HistorySettings {
    std::vector<HistoryInstrument> instruments;
    // Records per historyFilesResponse part; the last part carries responceEnd.
    int32_t partSize = 1000;
    // A longer answer keeps its newest records.
    int64_t maxRecords = 100000;
    // The bars the node builds itself, by the request's historyPeriodType: the
    // length of one bar in milliseconds (a day: 86400000), bars starting at
    // multiples of it. A request of any other period but ticks gets minute bars.
    std::map<int16_t, int64_t> barPeriods;
    // The instant at which market walks pass through the quoted prices; the
    // simulator sets its start when absent, so that the history ends near the
    // live quote.
    std::optional<int64_t> anchorMilliseconds;

    const HistoryInstrument* instrument(int32_t route, int64_t tradableId) const noexcept;
};

// One step of an order's script: the status the trade node reports next and,
// for a fill, its quantity and price.
struct OrderScriptStep {
    // An OrderStatus wire value (new 10, accepted 11, partFilled 30, filled 31,
    // cancelled 40, refused 41, activated 43, ...).
    int32_t status = 0;
    // The quantity of this fill; a filled step without one fills the rest.
    std::optional<double> fill;
    // The price of this fill; the order's price when absent.
    std::optional<double> price;
    std::string comment;
    // Overrides of the fill's trade message: its trade id (a repeated one
    // replays an earlier trade), and a trade sent without its side.
    std::optional<int64_t> tradeId;
    bool tradeWithoutSide = false;
};

// A scripted order lifecycle: an order that carries all the `when` field
// values is answered with these steps, in order, in place of the trade node's
// own matching. An order whose last step leaves it working (new, accepted,
// replaced, partFilled, activated) goes on working against the prices.
struct OrderScript {
    std::vector<IField> when;
    std::vector<OrderScriptStep> steps;
};

// The news feed the simulator serves over HTTP on the loopback interface
// (NewsFeedServer): one RSS document of these items, each dated so many
// minutes before the moment it is asked for.
struct NewsFeedItem {
    std::string title;
    std::string description;
    std::string category;
    std::string link;
    int64_t minutesAgo = 0;
};

struct NewsFeedSettings {
    // The channel's title, the source every item shows.
    std::string title;
    std::string link;
    std::vector<NewsFeedItem> items;
};

// The trade node's order engine.
struct OrderSettings {
    // The id of the first order the node creates; later ones count up.
    int64_t firstOrderId = 900001;
    // Orders above this quantity are refused.
    std::optional<double> maxQuantity;
    // Margin answers: the initial margin is quantity × price × marginRate, the
    // maintenance margin half of it, the warning level three quarters. The
    // margins of the positions of an account whose risk plan gives them no
    // rate take it too (AccountLedger).
    double marginRate = 0.01;
    // The rate of each product type (by its raw value) that has its own;
    // the others take marginRate.
    std::map<int32_t, double> marginRates;
    double availableMargin = 100000;
    // The fuller margin answer. A group asked for the sell side (operation
    // mode 2) is answered at `sellMarginRate` when given. Each group carries the
    // fees below (per lot: amount × quantity; percent and order volume
    // percent: amount per cent of quantity × price; any other type: the
    // amount once) and the swaps when given. A group for an account whose
    // asset accounts in the transfer carry buying-power entries names the
    // first entry. When the transfer lists accounts, a request for another
    // account is not answered.
    struct MarginFee {
        int8_t commissionType = 0;
        double amount = 0;
        int32_t assetId = 1;
    };
    std::optional<double> sellMarginRate;
    std::vector<MarginFee> marginFees;
    std::optional<double> swapBuy;
    std::optional<double> swapSell;
    // Each fill is booked on the asset account that keeps the position's
    // money (the instrument currency's on a multi-asset account that has it,
    // else the account's first), in the account's money at the quote node's
    // cross rates: its balance and the day's figures take the profit
    // realised on what it closed less the fill's fee, and each fill reports
    // the asset account's figures and margins in an account status
    // (AccountLedger). An asset account starts at the transfer's; an account
    // the transfer does not list starts at `startBalance` on
    // `balanceAssetId`.
    double startBalance = 100000;
    int64_t balanceAssetId = 1;
    // Every fill also sends a trade: ids count up from here. It costs what
    // the account's commission plan in the transfer says (AccountPlans), or
    // `commissionPerLot` a lot for an account without one; its gross P/L is
    // the profit it realised, plus `grossPlPerLot` a lot.
    int64_t firstTradeId = 700001;
    double commissionPerLot = 0;
    double grossPlPerLot = 0;
    std::vector<OrderScript> scripts;
    // Fills open and change positions (PositionBook): ids of new positions
    // count up from here, skipping those of the transfer.
    int64_t firstPositionId = 800001;
    // Every fill that adds to a position opens a sub-position of its own
    // under it.
    bool subPositions = false;
    // Orders that close a position (that name it) are refused, as by a
    // platform whose closes fail.
    bool refuseCloses = false;
};

// One complete script of the platform, loaded from a JSON file in sim/scenarios/.
//
// The file is one object; every key is optional and unknown keys are errors:
//   "name", "description"       texts
//   "hello"                     {"passwordMode", "passwordKey", "maxFieldIndex", "protocolId"}
//   "tokens"                    {"accessLifetime", "refreshLifetime", "refreshedAccessLifetime"
//                                (seconds or null), "refuseRefresh"}
//   "refusingEntryAddresses"    a count
//   "nodes"                     [{"name", "plain"}]: further node listeners
//   "logonReply", "nodeLogonReply"  {"fields", "groups"} of a logon message
//   "users"                     [{"login", "password", "userId", "passwordExpired",
//                                 "verification": {"needVerificationPassword", "twoFactorAuthType",
//                                                  "code", "verificationType", "description", "tokenId"},
//                                 "logout": {fields of a logout message}}]
//   "transfer"                  [message, ...]; a message with "users": [user id, ...] goes to
//                                those users only
//   "catalogue"                 [instrument message, ...]: instruments the trade node finds for
//                                instrument-list requests (with those of the transfer) and whose
//                                strikes it sends on request, never sent in the transfer
//   "finishTransfer"            a boolean (default true)
//   "replies"                   [{"request": type, "role", "when": {fields}, "reply": message |
//                                 "replies": [message, ...],
//                                 "every": {"milliseconds", "until": match (its type the rule's
//                                           request when absent), "walk": "none" | "scanner",
//                                           "seed"}}]
//   "rejects"                   [{"request": type, "role", "when": {fields}, "errorCode", "comment"}]
//   "quotes"                    {"instruments": [{"route", "tradableId", "bid", "ask", "step",
//                                                 "tickSize", "snapshotOnly", "delayPeriod",
//                                                 "dayPrices", "trades", "sizeUnit",
//                                                 "depth": {"levels", "sources", "seed",
//                                                           "entriesPerStep"}}],
//                                "crossRates": [{"assetId", "assetID2", "price"}],
//                                "level2Denied", "randomWalkMilliseconds", "seed", "snapshotLimit"}
//   "orders"                    {"firstOrderId", "maxQuantity", "marginRate", "availableMargin",
//                                "marginRates": {product type name or raw value: rate},
//                                "sellMarginRate", "swapBuy", "swapSell",
//                                "marginFees": [{"type": commission type name or value,
//                                                "amount", "assetId"}],
//                                "startBalance", "balanceAssetId",
//                                "firstTradeId", "commissionPerLot", "grossPlPerLot",
//                                "firstPositionId", "subPositions", "refuseCloses",
//                                "scripts": [{"when": {fields of the order},
//                                             "steps": [{"status": name or value, "fill", "price",
//                                                        "comment", "tradeId", "tradeWithoutSide"}]}]}
//   "history"                   {"instruments": [{"route", "tradableId", "seed", "tickMilliseconds",
//                                                 "depthLimit", "changeSequence", "dailyVolatility",
//                                                 "records": [{"barsType": name or value,
//                                                              "period": "tick" | "minute",
//                                                              "fields": {fields of a quoteBar}}]}],
//                                "partSize", "maxRecords",
//                                "barPeriods": [{"historyPeriodType", "milliseconds"}]}
//   "news"                      {"title", "link", "items": [{"title", "description", "category", "link",
//                                                           "minutesAgo"}]}: the RSS feed served over HTTP
//   "controls"                  {"silent": [role], "repeat": [{"match", "times"}],
//                                "delay": [{"match", "milliseconds"}], "dropMidFrame": [match],
//                                "silentAfter": [{"role", "match"}]}
// A message is {"type": name, "fields": {name: value}, "groups": [group, ...]}, a group the same
// with a group type name, a match {"type": name, "fields": {...}}. Names are the codec's
// MessageID, GroupType and FieldID case names; a value must suit its field's coder (integers in
// range, numbers, booleans, texts, lists of them, bytes as Base64, instants as milliseconds).
struct Scenario {
    std::string name;
    HelloSettings hello;
    TokenSettings tokens;
    // Entry addresses that refuse connections, listed before the entry point.
    int refusingEntryAddresses = 0;
    std::vector<NodeListener> nodes;
    // The logon reply of the entry point (the cluster's nodes are its clusterNode
    // groups) and of a trade node, without the fields the simulator adds per user.
    WireTemplate logonReply;
    WireTemplate nodeLogonReply;
    std::vector<ScenarioUser> users;
    PasswordRules passwordRules;
    // The initial transfer, in order; the transfer-finished property follows
    // when finishTransfer is set.
    std::vector<WireTemplate> transfer;
    // The transfer items (by index) sent only to the users of these ids (an
    // item's "users"); every other item goes to every user.
    std::map<size_t, std::set<int32_t>> transferRecipients;
    // Instruments served only in answers to instrument searches.
    std::vector<WireTemplate> catalogue;
    bool finishTransfer = true;
    std::vector<ReplyRule> replies;
    ScenarioControls controls;
    QuoteSettings quotes;
    OrderSettings orders;
    HistorySettings history;
    // No feed is served without one.
    std::optional<NewsFeedSettings> news;
    // The moments of the run's day its texts name ("time.day@10:00", RunDay).
    std::vector<std::string> runDayNames;

    const ScenarioUser* user(std::string_view login) const noexcept;
};

// Reads and checks a scenario file; throws ScenarioError.
Scenario loadScenario(const std::filesystem::path& file);
// The same from a text; `file` names it in errors.
Scenario parseScenario(std::string_view text, const std::string& file);

// The placeholder names scenario texts may use: "host", and for each role
// ("entry", "trade", "branding", "recovery", "quote", "history") the role's address ("trade"), and the
// address when the role listens with TLS ("trade.tls") or plain ("trade.plain"), else empty. The further
// nodes add "node.NAME" and its ".tls" and ".plain" forms. "time.yearAhead" is the moment a year after the
// text is filled, in milliseconds since 1970.
bool isKnownPlaceholder(std::string_view name) noexcept;
// The node name of a "node.NAME[.tls|.plain]" placeholder; empty otherwise.
std::string nodeOfPlaceholder(std::string_view name);

} // namespace quantelo::sim
