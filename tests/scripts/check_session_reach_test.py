#!/usr/bin/env python3
"""scripts/check-session-reach over small planted trees: each reach of a
process-wide session outside its owners (app/shell, the tests' session
fixture), of the process's notification centre outside the shell, the
library's platform folder and the tests, and each process-wide queue set
anywhere, each process-wide slot (a static installed()) not listed as one,
and each process-wide reach of a slot now handed down, is found; the owners' own reaches, the listed slots and commented ones
are not."""

import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "scripts", "check-session-reach")

# (what, files of the tree, the paths expected among the findings)
CASES = [
    ("a clean tree passes",
     {"app/market/Panel.cpp": "void f(const PanelContext& c) { c.notifications->post(\"x\"); }\n",
      "app/shell/Root.cpp": "auto& c = NotificationCenter::defaultCenter();\nSessionShared().stop();\n"},
     []),
    ("the process's centre in a panel",
     {"app/market/Panel.cpp": "int a;\nvoid f() { NotificationCenter::defaultCenter()->post(\"x\"); }\n"},
     ["app/market/Panel.cpp:2"]),
    ("the session itself in a control",
     {"app/controls/Button.h": "#pragma once\nvoid g() { SessionShared().stop(); }\n"},
     ["app/controls/Button.h:2"]),
    ("a process-wide queue set, in the shell, the library, a bench or a test alike",
     {"app/market/Feed.cpp": "auto& q = GlobalQueues::shared().tradeQueue();\n",
      "app/shell/Road.cpp": "auto& q = GlobalQueues::shared().tradeQueue();\n",
      "api/stores/Box.cpp": "int a;\n#include \"platform/GlobalQueues.h\"\n",
      "bench/feed.cpp": "GlobalQueues::shared().tradeQueue().sync([] {});\n",
      "tests/support/Fixture.cpp": "auto& q = GlobalQueues::shared();\n",
      "api/session/Session.cpp": "auto& q = queues_->tradeQueue();\n"},
     ["api/stores/Box.cpp:2", "app/market/Feed.cpp:1", "app/shell/Road.cpp:1", "bench/feed.cpp:1",
      "tests/support/Fixture.cpp:1"]),
    ("the session's own queues are no finding",
     {"app/shell/Road.cpp": "auto& q = session.queues().tradeQueue();\n",
      "tests/api/SessionTest.cpp": "test::session().queues().tradeQueue().sync([] {});\n"},
     []),
    ("a process-wide session in the library, the simulator, a bench or a test",
     {"api/stores/OrderBox.cpp": "int a;\nauto cache = SessionShared().dataCache();\n",
      "sim/Node.cpp": "SessionShared().stop(std::nullopt);\n",
      "bench/order_road.cpp": "auto& s = SessionShared();\n",
      "tests/api/stores/OrderBoxTest.cpp": "SessionShared().setIsTradingUnlocked(true);\n",
      "tests/support/TestSession.cpp": "Session& SessionShared() { return session(); }\n",
      "app/shell/AppDelegate.cpp": "auto status = SessionShared().sessionStatus();\n"},
     ["api/stores/OrderBox.cpp:2", "bench/order_road.cpp:1", "sim/Node.cpp:1",
      "tests/api/stores/OrderBoxTest.cpp:1"]),
    ("the process's centre in the library, a bench or the simulator, not where it is made or heard",
     {"api/stores/OrderBox.cpp": "observe(NotificationCenter::defaultCenter(), n, f);\n",
      "bench/queues.cpp": "auto c = NotificationCenter::defaultCenter();\n",
      "sim/Node.cpp": "int a;\nNotificationCenter::defaultCenter();\n",
      "api/platform/NotificationPosting.cpp": "post(NotificationCenter::defaultCenter(), n);\n",
      "tests/api/SessionTest.cpp": "observe(NotificationCenter::defaultCenter(), n, f);\n"},
     ["api/stores/OrderBox.cpp:1", "bench/queues.cpp:1", "sim/Node.cpp:2"]),
    ("the session's root header",
     {"app/trading/Form.cpp": "#include \"session/Session.h\"\n"},
     ["app/trading/Form.cpp:1"]),
    ("a new process-wide slot, declared, defined or read, in the library or the application",
     {"api/trading/FeeSchedule.h": "class FeeSchedule {\n    static std::shared_ptr<const FeeSchedule> installed();\n};\n",
      "api/trading/FeeSchedule.cpp": "auto FeeSchedule::installed() -> std::shared_ptr<const FeeSchedule> {}\n",
      "app/market/Panel.cpp": "int a;\nauto fees = FeeSchedule::installed()->fees();\n",
      "sim/Node.cpp": "static Node* installed() { return node; }\n"},
     ["api/trading/FeeSchedule.cpp:1", "api/trading/FeeSchedule.h:2", "app/market/Panel.cpp:2",
      "sim/Node.cpp:1"]),
    ("a slot handed down by its owner, reached or set process-wide anywhere, the tests included",
     {"app/settings/Settings.cpp": "int a;\nauto* p = ConfirmationPresenter::installed();\n",
      "app/shell/AppDelegate.cpp": "PreferencesOpener::install(opener);\n",
      "tests/app/workspace/PanelTest.cpp": "ConfirmationPresenter::install (&presenter);\n",
      "api/history/series/CashItem.cpp": "auto plans = PlanSpreadLevelSource::installed();\n",
      "api/instruments/Quote.cpp": "auto source = SpreadLevelSource::installed();\n",
      "tests/api/trading/ValidatorTest.cpp": "RiskPlanSource::install(nullptr);\nOrderTypeSettings::installed();\n",
      "app/workspace/Panel.cpp": "context.preferences->open(tab);\ncontext.confirmations->showInformation(k);\n"},
     ["api/history/series/CashItem.cpp:1", "api/instruments/Quote.cpp:1", "app/settings/Settings.cpp:2",
      "app/shell/AppDelegate.cpp:1", "tests/api/trading/ValidatorTest.cpp:1",
      "tests/api/trading/ValidatorTest.cpp:2", "tests/app/workspace/PanelTest.cpp:1"]),
    ("a former slot of the controls, the branding or the instruments, reached anywhere",
     {"app/login/Editor.cpp": "int a;\nauto* keys = ConnectionKeyStore::installed();\n",
      "tests/app/login/EditorTest.cpp": "ConnectionKeyStore::install(&keys);\n",
      "api/protocol/Names.cpp": "if (LocalizationSettings::installed()->futuresInsteadOfSpot()) {}\n",
      "app/login/Form.cpp": "auto* keys = services.branding->keyStore();\n",
      "app/controls/buttons/Alert.cpp": "int a;\nint b;\nif (auto* e = AlertEnvironment::installed()) {}\n",
      "tests/app/controls/AlertTest.cpp": "AlertEnvironment::install(this);\n",
      "app/trading/Panel.cpp": "new Alert(AlertStyle::alertStyle, context.alertEnvironment, this);\n",
      "api/instruments/Route.cpp": "int a;\nauto quote = InstrumentDirectory::installed()->route(id);\n",
      "tests/api/instruments/RouteTest.cpp": "ScopedInstall<InstrumentDirectory> d(fake);\nInstrumentDirectory::install(fake);\n",
      "api/instruments/SymbolInfo.cpp": "auto route = directory()->route(id);\n",
      "api/trading/Order.cpp": "int a;\nconst double rate = TradingContext::installed()->crossRate(a, b);\n",
      "tests/app/shell/DialogTest.cpp": "auto previous = TradingContext::install(fake);\n",
      "api/stores/OrderBox.cpp": "auto refusal = Validator::checkCancelOrder(*deps_.trading, order, true);\n"
                                 "auto rate = TradingContext::of(symbol.get())->crossRate(a, b);\n"},
     ["api/instruments/Route.cpp:2", "api/protocol/Names.cpp:1", "api/trading/Order.cpp:2",
      "app/controls/buttons/Alert.cpp:3", "app/login/Editor.cpp:2", "tests/api/instruments/RouteTest.cpp:2",
      "tests/app/controls/AlertTest.cpp:1", "tests/app/login/EditorTest.cpp:1", "tests/app/shell/DialogTest.cpp:1"]),
    ("the codec's protocol version set or read process-wide anywhere, the tests included",
     {"api/session/Session.cpp": "int a;\nsetProtocolVersionSource(&version);\n",
      "tests/api/codec/Helpers.h": "const auto* before = protocolVersionSource ();\n",
      "api/codec/transport/QLConnection.cpp": "message->encode(maxFieldID, *observers_.protocolVersion);\n"},
     ["api/session/Session.cpp:2", "tests/api/codec/Helpers.h:1"]),
    ("a listed slot, a member named installed and a test's restoring helper are no finding",
     {"api/platform/MainQueue.h": "class MainQueue {\n    static std::shared_ptr<IMainQueue> installed();\n};\n",
      "app/market/Feed.cpp": "MainQueue::installed()->post(f);\nif (plugin.installed()) {}\n",
      "tests/support/ScopedInstall.h": "explicit ScopedInstall() : saved_(Interface::installed()) {}\n"},
     []),
    ("comments are not looked at",
     {"app/chart/Chart.cpp": "// NotificationCenter::defaultCenter()\n/* SessionShared()\n defaultCenter() */\n"
                             "// FeeSchedule::installed()\n"},
     []),
]


def run(files):
    with tempfile.TemporaryDirectory() as tree:
        for path, text in files.items():
            full = os.path.join(tree, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "build", "--tree", tree], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = 0
    for what, files, expected in CASES:
        code, output = run(files)
        found = [line.split(": ", 1)[0] for line in output.splitlines()
                 if line.startswith(("api/", "app/", "sim/", "bench/", "tests/", "fuzz/"))]
        if code != (1 if expected else 0) or found != expected:
            failures += 1
            print(f"FAILED {what}: exit {code}, findings {found}, expected {expected}\n{output}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
