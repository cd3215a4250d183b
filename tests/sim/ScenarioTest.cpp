/*
 * Feeds scenario texts to the parser and checks both outcomes: a faulty one must throw an error
 * with its file, place and problem, and a good one must yield typed templates and settings. Most
 * cases parse a string in memory under a made-up file name, which the parser just uses to label
 * its errors. Others load from disk, and the last runs the simulator itself, expecting the same
 * error text on its error output and an exit code. A change to the wording or to the way places
 * are written therefore shows in the table of faults and in the run of the program alike.
 */
#include "SimClient.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/MessageID.h"
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace quantelo::sim {
namespace {

using namespace test;

// Gives the whole file as one text. A file that is empty or cannot be opened comes back as an
// empty string, without an error.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A broken scenario names the file, the place and what is wrong.
TEST(ScenarioTest, BrokenScenariosNameFilePlaceAndProblem) {
    // One faulty text and the error it must raise. The place is compared in full, the problem by a
    // fragment, so the rest of a message can be reworded without touching the table.
    struct Case {
        const char* what;
        const char* text;
        // A path of keys and indexes from 0 into the JSON, as in /users/1/login for the second
        // user. A text that is not JSON has no such path and gets line and column from 1 instead.
        const char* place;
        const char* problem; // a part of it
    };
    // An entry should break one thing, since parsing ends with the first error thrown. The place
    // follows the fault: a wrong value or unknown key is named itself, a missing key by the object
    // that lacks it (/users/0 for a user without login), and a duplicate by its second occurrence.
    // Some numbers are chosen to sit just beyond a rule: 7000 ms leaves 4000 of a minute over,
    // 90000 ms is a minute and a half, and the book asks for three venues while one of the two
    // listed belongs to another route.
    const Case cases[] = {
        {"bad JSON", "{\n  \"name\": \"x\",\n  \"users\": [}\n}", "line 3, column 13", "syntax error"},
        {"unknown message type", R"({"transfer": [{"type": "acountStatus"}]})", "/transfer/0/type",
         "unknown message type \"acountStatus\""},
        {"field of the wrong type",
         R"({"transfer": [{"type": "accountStatus", "fields": {"accountId": "1001"}}]})",
         "/transfer/0/fields/accountId", "takes a signed 32-bit integer, found a text"},
        {"integer out of the field's range",
         R"({"transfer": [{"type": "instrument", "fields": {"type": 300}}]})", "/transfer/0/fields/type",
         "out of range"},
        {"fraction for an integer field",
         R"({"transfer": [{"type": "instrument", "fields": {"lotSize": 1.5}}]})",
         "/transfer/0/fields/lotSize", "takes a signed 64-bit integer, found the number 1.5"},
        {"unknown field", R"({"transfer": [{"type": "route", "fields": {"routeID": 1}}]})",
         "/transfer/0/fields/routeID", "unknown field \"routeID\""},
        {"unknown group type", R"({"transfer": [{"type": "route", "groups": [{"type": "clusterNodes"}]}]})",
         "/transfer/0/groups/0/type", "unknown group type"},
        {"unknown placeholder",
         R"({"logonReply": {"groups": [{"type": "clusterNode", "groups": [{"type": "tradeServerInfo", "fields": {"value": "${news.tls}"}}]}]}})",
         "/logonReply/groups/0/groups/0/fields/value", "unknown placeholder ${news.tls}"},
        {"placeholder of an undeclared node",
         R"({"nodes": [{"name": "q1"}], "transfer": [{"type": "route", "fields": {"name": "${node.q2.tls}"}}]})",
         "/transfer/0/fields/name", "unknown placeholder ${node.q2.tls}"},
        {"node twice", R"({"nodes": [{"name": "q1"}, {"name": "q1"}]})", "/nodes/1/name", "listed twice"},
        {"node name with capitals", R"({"nodes": [{"name": "Q1"}]})", "/nodes/0/name", "lower-case"},
        {"misspelt key", R"({"trasnfer": []})", "/trasnfer", "unknown key"},
        {"user without login", R"({"users": [{"password": "x"}]})", "/users/0", "needs a \"login\""},
        {"login twice", R"({"users": [{"login": "a"}, {"login": "a"}]})", "/users/1/login", "listed twice"},
        {"unknown role", R"({"rejects": [{"request": "newOrder", "role": "news"}]})", "/rejects/0/role",
         "unknown role"},
        {"history of an instrument that is neither quoted nor listed",
         R"({"history": {"instruments": [{"route": 1, "tradableId": 5}]}})", "/history/instruments/0",
         "needs listed \"records\" or a quoted instrument"},
        {"tick spacing that does not divide a minute",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5}]},
             "history": {"instruments": [{"route": 1, "tradableId": 5, "tickMilliseconds": 7000}]}})",
         "/history/instruments/0/tickMilliseconds", "divides a minute"},
        {"history instrument twice",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5}]},
             "history": {"instruments": [{"route": 1, "tradableId": 5}, {"route": 1, "tradableId": 5}]}})",
         "/history/instruments/1", "listed twice"},
        {"history record without its time",
         R"({"history": {"instruments": [{"route": 1, "tradableId": 5,
             "records": [{"barsType": "bid", "period": "tick", "fields": {"bid": 1.5}}]}]}})",
         "/history/instruments/0/records/0/fields", "needs its \"timestamp\""},
        {"history record of an unknown side",
         R"({"history": {"instruments": [{"route": 1, "tradableId": 5,
             "records": [{"barsType": "mid", "period": "tick", "fields": {"timestamp": 1}}]}]}})",
         "/history/instruments/0/records/0/barsType", "unknown bars type \"mid\""},
        {"history record of an unknown period",
         R"({"history": {"instruments": [{"route": 1, "tradableId": 5,
             "records": [{"barsType": "bid", "period": "hour", "fields": {"timestamp": 1}}]}]}})",
         "/history/instruments/0/records/0/period", "\"tick\" or \"minute\""},
        {"history record time as a text",
         R"({"history": {"instruments": [{"route": 1, "tradableId": 5,
             "records": [{"barsType": 1, "period": "tick", "fields": {"timestamp": "now"}}]}]}})",
         "/history/instruments/0/records/0/fields/timestamp", "takes an instant"},
        {"no records per part", R"({"history": {"partSize": 0}})", "/history/partSize", "at least 1"},
        {"misspelt history key",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5}]},
             "history": {"instruments": [{"route": 1, "tradableId": 5, "depth": 3}]}})",
         "/history/instruments/0/depth", "unknown key"},
        {"position id below 1", R"({"orders": {"firstPositionId": 0}})", "/orders/firstPositionId",
         "a position id of at least 1"},
        {"sub-positions not a boolean", R"({"orders": {"subPositions": 1}})", "/orders/subPositions",
         "boolean"},
        {"margin rate of an unknown product type", R"({"orders": {"marginRates": {"weekly": 0.1}}})",
         "/orders/marginRates/weekly", "unknown product type \"weekly\""},
        {"margin rates not an object", R"({"orders": {"marginRates": [0.1]}})", "/orders/marginRates",
         "expected an object"},
        {"quote sizes of no unit",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5, "sizeUnit": 0}]}})",
         "/quotes/instruments/0/sizeUnit", "above 0"},
        {"a book of more venues than its route lists",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5, "depth": {"sources": 3}}],
                        "sources": [{"route": 1, "id": 1, "name": "ALPHA"}, {"route": 2, "id": 2, "name": "BRAVO"}]}})",
         "/quotes/instruments/0/depth/sources", "at most as many venues as its route lists (1)"},
        {"a cross rate of nothing",
         R"({"quotes": {"crossRates": [{"assetId": 2, "assetID2": 1, "price": 0}]}})",
         "/quotes/crossRates/0/price", "above 0"},
        {"a cross rate of one asset", R"({"quotes": {"crossRates": [{"assetId": 2, "price": 1.1}]}})",
         "/quotes/crossRates/0", "\"assetID2\""},
        {"a daily move of the whole price",
         R"({"quotes": {"instruments": [{"route": 1, "tradableId": 5}]},
             "history": {"instruments": [{"route": 1, "tradableId": 5, "dailyVolatility": 1.5}]}})",
         "/history/instruments/0/dailyVolatility", "between 0 and 1"},
        {"bars of part of a minute",
         R"({"history": {"barPeriods": [{"historyPeriodType": 5, "milliseconds": 90000}]}})",
         "/history/barPeriods/0/milliseconds", "whole minutes"},
        {"one period type twice",
         R"({"history": {"barPeriods": [{"historyPeriodType": 5, "milliseconds": 86400000},
                                        {"historyPeriodType": 5, "milliseconds": 60000}]}})",
         "/history/barPeriods/1", "listed twice"},
        {"a transfer item for nobody", R"({"transfer": [{"type": "property", "users": [], "fields": {}}]})",
         "/transfer/0/users", "at least one user id"},
        {"a repeat without a period",
         R"({"replies": [{"request": "ping", "every": {"until": {"fields": {}}}}]})", "/replies/0/every",
         "\"milliseconds\""},
        {"a repeat of no period",
         R"({"replies": [{"request": "ping", "every": {"milliseconds": 0, "until": {}}}]})",
         "/replies/0/every/milliseconds", "at least 1 millisecond"},
        {"a repeat without an end", R"({"replies": [{"request": "ping", "every": {"milliseconds": 10}}]})",
         "/replies/0/every", "\"until\""},
        {"a repeat of an unknown walk",
         R"({"replies": [{"request": "ping", "every": {"milliseconds": 10, "until": {}, "walk": "random"}}]})",
         "/replies/0/every/walk", "unknown walk \"random\""},
    };
    // A case that fails does not stop the ones after it; the trace tells which one it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Returning at all is the failure here. An exception of another type is not caught
            // below and fails the test as well.
            parseScenario(c.text, "broken.json");
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.file(), "broken.json");
            EXPECT_EQ(error.place(), c.place);
            // The error's own text is printed on a mismatch, as the fragment alone would not show
            // what the parser said.
            EXPECT_NE(error.problem().find(c.problem), std::string::npos) << error.problem();
            // The full text is put together from the three parts, in the form the program prints
            // when it refuses a scenario.
            EXPECT_EQ(std::string(error.what()), "broken.json: " + error.place() + ": " + error.problem());
        }
    }
}

// Both spellings end up as the same kind of key: "intraday" becomes 1 and the text "2" becomes 2.
// The general marginRate is kept apart from the rates by type and does not appear in the map.
TEST(ScenarioTest, MarginRatesNameProductTypesByNameOrRawValue) {
    const Scenario scenario = parseScenario(
        R"({"orders": {"marginRate": 0.02, "marginRates": {"intraday": 0.5, "2": 0.3}}})", "m.json");
    EXPECT_EQ(scenario.orders.marginRate, 0.02);
    EXPECT_EQ(scenario.orders.marginRates, (std::map<int32_t, double>{{1, 0.5}, {2, 0.3}}));
}

// With no text to point into, the test asks for the path as given and the problem, and leaves the
// place open.
TEST(ScenarioTest, MissingFileIsAnError) {
    try {
        loadScenario("/nonexistent/scenario.json");
        // Reached when loading returns; it ends the test as failed.
        FAIL() << "accepted";
    } catch (const ScenarioError& error) {
        EXPECT_EQ(error.file(), "/nonexistent/scenario.json");
        EXPECT_EQ(error.problem(), "cannot be read");
    }
}

// Field values become records of their field's coder: a password is masked in
// texts, an instant is a date, lists and bytes keep their values.
TEST(ScenarioTest, ValuesTakeTheirFieldsCoders) {
    // One value for each form a field can take: text, instant, list of numbers, list of texts,
    // bytes, number and boolean. JSON has fewer types than the wire, so the field decides what its
    // value becomes.
    const Scenario scenario = parseScenario(R"({
        "transfer": [{"type": "logon", "fields": {
            "accessToken": "secret", "date": 1700000000000, "routeIDs": [1, 2], "tradeRouteList": ["A", "B"],
            "rawBytes": "AQID", "price": 2, "unfixedList": true}}]})",
                                            "values.json");
    // Checked with an assertion because the next line takes the first element; with an empty
    // transfer that would be undefined.
    ASSERT_EQ(scenario.transfer.size(), 1u);
    const WireTemplate& logon = scenario.transfer[0];
    EXPECT_EQ(logon.type, rawValue(MessageID::logon));
    // field() gives a null pointer for a field that is not there, so this one is tested before it
    // is used.
    ASSERT_NE(logon.field(FieldID::accessToken), nullptr);
    // The kind is checked and not the text: accessToken is written as a plain string in the JSON,
    // and the field alone makes it a password.
    EXPECT_EQ(logon.field(FieldID::accessToken)->kind(), IField::Kind::password);
    // Likewise a plain number in the JSON; the field makes it a date, while the value stays
    // readable as a 64-bit integer.
    EXPECT_EQ(logon.field(FieldID::date)->kind(), IField::Kind::date);
    EXPECT_EQ(logon.field(FieldID::date)->getValue<int64_t>(), 1700000000000);
    EXPECT_EQ(logon.field(FieldID::routeIDs)->getValue<std::vector<int32_t>>(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(logon.field(FieldID::tradeRouteList)->getValue<std::vector<std::string>>(),
              (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(logon.field(FieldID::rawBytes)->getValue<std::vector<uint8_t>>(),
              (std::vector<uint8_t>{1, 2, 3}));
    // Written as the whole number 2, yet stored as a double, since price is a field of that type.
    // The opposite, a fraction for an integer field, is refused in the table above.
    EXPECT_EQ(logon.field(FieldID::price)->getValue<double>(), 2.0);
    EXPECT_EQ(logon.field(FieldID::unfixedList)->getValue<bool>(), true);
}

// Loading is all that is asked; what the scenarios contain is not looked at. The names are listed
// by hand, so a scenario added to the shipped ones is covered once it is entered here.
TEST(ScenarioTest, ShippedScenariosLoad) {
    for (const char* name : {"demo.json", "demo-limits.json", "demo-tables.json", "logon-cases.json",
                             "cluster.json", "watchlist.json", "demo-margin.json", "broker-messages.json"}) {
        SCOPED_TRACE(name);
        // An expectation and not an assertion, so one broken scenario does not hide another.
        EXPECT_NO_THROW(loadScenario(scenarioFile(name)));
    }
}

// The program refuses a broken scenario before it listens anywhere.
TEST(ScenarioTest, ProgramDoesNotStartWithABrokenScenario) {
    const auto dir = quantelo::test::makeTempDir("sim-scenario");
    const auto scenario = dir / "broken.json";
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the program reads it. The fault is a boolean for an integer field.
    std::ofstream(scenario) << R"({"transfer": [{"type": "accountStatus", "fields": {"accountId": true}}]})";
    const auto out = dir / "out.txt";
    const auto err = dir / "err.txt";
    // The paths are quoted because a temporary directory may have spaces in its name. Output and
    // errors go to separate files, as the checks below expect text in one and nothing in the
    // other.
    const std::string command = std::string("\"") + QUANTELO_SIM_EXECUTABLE + "\" --scenario \"" +
                                scenario.string() + "\" >\"" + out.string() + "\" 2>\"" + err.string() + "\"";
    // system() returns a wait status and not the exit code: it has to be tested for a normal exit
    // before the code, 2 for a refused scenario, can be taken from it.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // The same order as in ScenarioError's text: file, place, problem. The search allows for text
    // around it, and the wording after "takes" is left open.
    EXPECT_NE(
        readAll(err).find(scenario.string() + ": /transfer/0/fields/accountId: field \"accountId\" takes"),
        std::string::npos)
        << readAll(err);
    // Nothing on standard output: the program must give up before it reports anything there, as it
    // would not yet be listening.
    EXPECT_EQ(readAll(out), "");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quantelo::sim
