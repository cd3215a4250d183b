#include "services/ReportBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "codec/requests/MessageBuilder.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReportMessages.h"
#include "protocol/SearchCriteria.h"
#include "session/connection/Api.h"
#include "session/requests/ServerRequests.h"

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

bool reportRunnable(const ReportMessage& report) { return (report.type & 1) != 0; }

} // namespace

ReportBox::ReportBox(std::shared_ptr<const StoreContext> context) : context_(std::move(context)) {}

std::vector<ReportItem> ReportBox::availableReports() const {
    std::vector<ReportItem> items;
    const auto cache = context_->dataCache();
    if (!cache)
        return items;
    if (cache->reportMessageByReportName.read([](const auto& reports) { return reports.empty(); })) {
        const auto allowed = cache->allowedReports.get();
        for (const auto& report : builtInReports()) {
            if (!report.inBuiltInList || allowed.count(report.type.name) == 0)
                continue;
            items.push_back(ReportItem::makeBuiltIn(report.type, report.style != ReportStyle::noDate,
                                                    localized(report.displayKey.value_or(""))));
        }
    } else {
        for (const auto& report : cache->reportMessages.get()) {
            if (!report || !reportRunnable(*report) || report->reportID == summaryReportID)
                continue;
            if (auto item = ReportItem::fromReportMessage(report))
                items.push_back(std::move(*item));
        }
    }
    // Plain text order of the wire names, not the display names.
    std::stable_sort(items.begin(), items.end(), [](const ReportItem& left, const ReportItem& right) {
        return left.reportsType.name < right.reportsType.name;
    });
    return items;
}

bool ReportBox::isReportAllowed(const std::string& name) const {
    const auto cache = context_->dataCache();
    if (!cache)
        return false;
    // One cache value at a time: no lock is held while taking another.
    const auto runnableByName =
        cache->reportMessageByReportName.read([&](const auto& reports) -> std::optional<bool> {
            if (reports.empty())
                return std::nullopt;
            const auto found = reports.find(name);
            return found != reports.end() && found->second && reportRunnable(*found->second);
        });
    if (runnableByName)
        return *runnableByName;
    return cache->allowedReports.read([&](const auto& allowed) { return allowed.count(name) != 0; });
}

ReportBox::Completion ReportBox::takeCompletion(Pending& pending, std::int32_t requestID) {
    MutexLock lock(pending.mutex);
    const auto found = pending.reportDoneDictionary.find(requestID);
    if (found == pending.reportDoneDictionary.end())
        return {};
    Completion completion = std::move(found->second);
    pending.reportDoneDictionary.erase(found);
    return completion;
}

void ReportBox::requestReport(std::int64_t accountID, const SearchCriteria& criteria, bool technical,
                              Completion completion) {
    std::int32_t requestID = 0;
    {
        MutexLock lock(pending_->mutex);
        // The library's one request counter: numbers never repeat within
        // 2^31 - 1 requests of any store.
        requestID = Api::nextRequestId();
        if (completion)
            pending_->reportDoneDictionary.emplace(requestID, std::move(completion));
    }
    // Ends the request at once with the error's text.
    const auto fail = [pending = pending_, requestID](const std::string& text) {
        if (const auto done = takeCompletion(*pending, requestID))
            done(nullptr, text);
    };

    const auto id = criteria.reportsType.id;
    if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max()) {
        fail("The report id " + std::to_string(id) + " does not fit the request");
        return;
    }
    const auto requests = context_->requests();
    if (!requests) {
        fail("The report request cannot be sent: not connected");
        return;
    }
    ReportDescriptor report;
    report.reportId = static_cast<std::int32_t>(id);
    report.templateName = criteria.reportsType.name;
    for (const auto& [key, value] : criteria.criteria())
        report.parameters.emplace(key, value);
    // The request awaits no reply of its own: the parts come as messages. Its
    // completion only tells a request that could not leave.
    requests->requestReportGroups(
        accountID, report, requestID, technical,
        [fail](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
            if (error)
                fail(error->text);
        });
}

void ReportBox::processReportTableMessage(const std::shared_ptr<const ReportTableMessage>& part) {
    queueChecker_.check();
    if (!part)
        return;
    const std::int32_t requestID = part->requestID;
    std::shared_ptr<ReportTableMessage> finished;
    Completion completion;
    {
        MutexLock lock(pending_->mutex);
        auto& collected = pending_->reportDictionary[requestID];
        if (collected) {
            collected->tmpContentRows.insert(collected->tmpContentRows.end(), part->tmpContentRows.begin(),
                                             part->tmpContentRows.end());
        } else {
            // A copy of its own: the parts stay as they came, and the rows
            // built are the collected table's alone.
            collected = std::make_shared<ReportTableMessage>(*part);
            collected->mutableRows = std::make_shared<std::vector<ReportTableMessage::Row>>();
        }
        if (part->isLatestPart) {
            const auto done = pending_->reportDoneDictionary.find(requestID);
            if (done != pending_->reportDoneDictionary.end()) {
                completion = std::move(done->second);
                pending_->reportDoneDictionary.erase(done);
                finished = std::move(collected);
                pending_->reportDictionary.erase(requestID);
            }
        }
    }
    if (!finished)
        return;
    finished->isLatestPart = true;
    finished->buildRows();
    completion(std::shared_ptr<const ReportTableMessage>(std::move(finished)), std::nullopt);
}

std::size_t ReportBox::pendingCompletions() const {
    MutexLock lock(pending_->mutex);
    return pending_->reportDoneDictionary.size();
}

std::size_t ReportBox::collectedReplies() const {
    MutexLock lock(pending_->mutex);
    return pending_->reportDictionary.size();
}

} // namespace quantelo
