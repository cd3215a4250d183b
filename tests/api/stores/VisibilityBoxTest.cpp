/*
 * Reports are visible when the list names at least one; having no list object counts the same as
 * an empty list.
 */
#include "stores/VisibilityBox.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class FixedReportList final : public AvailableReportList {
public:
    // Takes the answer up front, so each case below sets availability without a session behind it.
    explicit FixedReportList(std::vector<std::string> reports) : reports_(std::move(reports)) {}
    std::vector<std::string> availableReports() const override { return reports_; }

private:
    std::vector<std::string> reports_;
};

TEST(VisibilityBoxTest, ReportsAreVisibleOnlyWhenOneIsAvailable) {
    EXPECT_FALSE(VisibilityBox().reportsVisible());
    EXPECT_FALSE(
        VisibilityBox(std::make_shared<FixedReportList>(std::vector<std::string>{})).reportsVisible());
    EXPECT_TRUE(VisibilityBox(std::make_shared<FixedReportList>(std::vector<std::string>{"Statement"}))
                    .reportsVisible());
}

} // namespace
} // namespace quantelo
