#include "platform/NetworkMonitor.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// The monitor of the machine's own routes starts with the routing table's
// answer, and stops.
TEST(NetworkMonitorTest, TheRealMonitorStartsWithTheRoutingTablesAnswer) {
    auto monitor = NetworkMonitor::start([](bool) {});
    ASSERT_NE(monitor, nullptr) << "netlink refused";
    EXPECT_EQ(monitor->isReachable(), NetworkMonitor::hasDefaultRoute());
    monitor->stop();
    monitor->stop();
}

} // namespace
} // namespace quantelo
