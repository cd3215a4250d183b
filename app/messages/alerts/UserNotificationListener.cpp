#include "messages/alerts/UserNotificationListener.h"

#include "controls/buttons/Alert.h"

#include "accounts/CloseAccountResponse.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/alerts/AlortDynBuilder.h"
#include "platform/SystemNotifications.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/EventItem.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "theme/Colors.h"
#include "workspace/records/WorkspaceManager.h"

#include <charconv>

namespace quantelo {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString pushStatusImage(CloseAccountStatus status) {
    switch (status) {
    case CloseAccountStatus::new_: return QStringLiteral("ic_push_info");
    case CloseAccountStatus::approved: return QStringLiteral("ic_push_approved");
    case CloseAccountStatus::rejected: return QStringLiteral("ic_push_rejected");
    case CloseAccountStatus::cancelled: return QStringLiteral("ic_push_cancelled");
    }
    return {};
}

} // namespace

UserNotificationListener::UserNotificationListener(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    observer_ = observe(services_.notifications, StoreNotification::userNotification(),
                        [this](const Notification& notification) { processNotification(notification); });
    if (services_.system) {
        QPointer<UserNotificationListener> self(this);
        services_.system->setActivationHandler([self](const std::map<std::string, std::string>& userInfo) {
            if (self) {
                self->didActivateNotification(userInfo);
            }
        });
    }
}

UserNotificationListener::~UserNotificationListener() {
    if (services_.system) {
        services_.system->setActivationHandler({});
    }
}

Alert* UserNotificationListener::gatheringBox(EventType type) const {
    const auto found = gatherings_.find(type);
    return found == gatherings_.end() ? nullptr : found->second.box.data();
}

int UserNotificationListener::gathered(EventType type) const {
    const auto found = gatherings_.find(type);
    return found == gatherings_.end() || !found->second.box ? 0 : found->second.more;
}

bool UserNotificationListener::gather(EventType type) {
    const auto found = gatherings_.find(type);
    if (found == gatherings_.end() || !found->second.box) {
        return false;
    }
    Gathering& gathering = found->second;
    ++gathering.more;
    const bool alort = type == EventType::alort;
    const std::string count = std::to_string(gathering.more);
    gathering.box->setNote(QString::fromStdString(
        gathering.more == 1
            ? localized(alort ? "alort.message.oneMoreFired" : "userNotification.message.oneMore")
            : localizedFormat(alort ? "alort.message.moreFired" : "userNotification.message.more", {count})));
    return true;
}

void UserNotificationListener::presentGathering(EventType type, Alert& box) {
    box.blocksWindows = false;
    if (services_.openEventLog) {
        box.noButtonTitle = qs(localized("panel.EventLog.NamePanel"));
    }
    gatherings_[type] = Gathering{&box, 0};
    // Once closed the box gathers nothing more, though it is deleted later.
    QObject::connect(&box, &QDialog::finished, this, [this, type, closed = &box] {
        const auto found = gatherings_.find(type);
        if (found != gatherings_.end() && found->second.box == closed) {
            gatherings_.erase(found);
        }
    });
    alert_ = &box;
    if (services_.presentBox) {
        services_.presentBox(box);
        return;
    }
    if (services_.openEventLog && box.noButton != nullptr) {
        // The button, not Escape, opens the event log.
        QObject::connect(box.noButton, &QAbstractButton::clicked, &box,
                         [open = services_.openEventLog] { open(); });
        box.noButton->setVisible(true);
    }
    box.present(nullptr);
}

void UserNotificationListener::presentAlort(const EventItem& item, const AlortModel& alort) {
    if (gather(EventType::alort)) {
        return;
    }
    const auto builder = AlortBuilder::initWithAlortModel(services_.alorts, alort);
    std::string text = builder ? builder->orderMessage() : alort.message;
    // The instrument is named, whatever the alert's own text says.
    const std::shared_ptr<const SymbolInfo> symbol =
        alort.symbol() ? alort.symbol()
                       : (alort.symbolID ? services_.alorts.lookups.symbol(*alort.symbolID) : nullptr);
    std::string title = item.title;
    std::string name = symbol ? symbol->symbol() : std::string();
    if (name.empty() && symbol) {
        name = symbol->fullSymbolName();
    }
    if (!name.empty()) {
        title = localizedFormat("alort.message.headerFor", {name});
    }
    auto* box = new Alert(AlertStyle::alortOk, services_.alertEnvironment);
    box->setObjectName(QStringLiteral("alortFiredBox"));
    // The bell's disc shows the alert's importance, in the saturated shade
    // of its family in the theme in force (the pale grounds the alert rows
    // use would leave the bell unreadable); the bell takes the mark that
    // reads on it.
    switch (alort.importance) {
    case AlortImportance::low: box->imageColorEntry = ColorEntry::chart_AlortImportanceLowDivider; break;
    case AlortImportance::medium:
        box->imageColorEntry = ColorEntry::chart_AlortImportanceMediumDivider;
        break;
    case AlortImportance::high: box->imageColorEntry = ColorEntry::chart_AlortImportanceHighDivider; break;
    }
    box->setTitle(qs(title));
    box->setMessage(qs(text));
    presentGathering(EventType::alort, *box);
}

void UserNotificationListener::processNotification(const Notification& notification) {
    const auto* held = notification.objectAs<std::shared_ptr<const EventItem>>();
    if (!held || !*held) {
        return;
    }
    const EventItem& item = **held;
    const auto* alortObject = std::any_cast<std::shared_ptr<const AlortModel>>(&item.eventObject);
    const auto* closeObject = std::any_cast<std::shared_ptr<const CloseAccountResponse>>(&item.eventObject);
    const EventType type = item.eventType;
    if (type == EventType::exercise || type == EventType::warning || type == EventType::systemUrgent) {
        if (!gather(type)) {
            auto* box = new Alert(AlertStyle::errorStyle, services_.alertEnvironment);
            box->setObjectName(
                QStringLiteral("userNoticeBox.") +
                QString::fromUtf8(caseName(type).data(), static_cast<qsizetype>(caseName(type).size())));
            box->setTitle(qs(item.title));
            box->setMessage(qs(item.informationText.value_or(std::string())));
            presentGathering(type, *box);
        }
    } else if (type == EventType::alort && alortObject && *alortObject) {
        presentAlort(item, **alortObject);
    } else if (type == EventType::closeAccount && closeObject && *closeObject) {
        if (services_.showCloseAccountDialog) {
            services_.showCloseAccountDialog(*closeObject, true);
        }
    }
    if (type == EventType::exercise || type == EventType::warning || type == EventType::systemUrgent ||
        type == EventType::alort) {
        return;
    }
    if (!services_.settings || !services_.settings->activateDealTickets || !services_.system) {
        return;
    }
    SystemNotice notice;
    notice.title = qs(item.title);
    if (item.subTitle) {
        notice.subtitle = qs(*item.subTitle);
    }
    if (item.informationText) {
        notice.informativeText = qs(*item.informationText);
    }
    if (closeObject && *closeObject) {
        notice.imageName = pushStatusImage((*closeObject)->status);
    }
    notice.actionTitle = QStringLiteral("View");
    if (item.informationText && *item.informationText == localized("LOGIN_MULTICONNECTION_POLICY_ERROR") &&
        (!services_.workspaces || services_.workspaces->workspaces.empty())) {
        return;
    }
    SoundManager* sounds = services_.sounds;
    switch (type) {
    case EventType::businessReject:
        if (sounds) {
            sounds->playSound(SoundManager::ESoundType::reject);
        }
        break;
    case EventType::create:
    case EventType::filled:
    case EventType::reject:
    case EventType::remove:
    case EventType::marginCall:
    case EventType::accepted:
        if (sounds) {
            sounds->playSound(SoundManager::ESoundType::order);
        }
        break;
    case EventType::modify:
        if (sounds) {
            sounds->playSound(SoundManager::ESoundType::modify);
        }
        break;
    default:
        // The centre's own sound, unless the terminal's sounds are off or
        // the banners' sound is.
        notice.sound = sounds && !sounds->shouldDisableAllSounds && sounds->systemEnabled;
        break;
    }
    notice.userInfo["id"] = std::to_string(item.id);
    services_.system->schedule(notice);
}

void UserNotificationListener::didActivateNotification(const std::map<std::string, std::string>& userInfo) {
    const auto found = userInfo.find("id");
    if (found == userInfo.end()) {
        return;
    }
    const std::string& text = found->second;
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return;
    }
    const auto cache = services_.alorts.dataCache();
    if (!cache) {
        return;
    }
    for (const auto& item : cache->eventItems.get()) {
        if (!item || item->id != id) {
            continue;
        }
        if (const auto* response =
                std::any_cast<std::shared_ptr<const CloseAccountResponse>>(&item->eventObject);
            response && *response) {
            if (services_.showCloseAccountDialog) {
                services_.showCloseAccountDialog(*response, false);
            }
        } else if (services_.openEvent) {
            services_.openEvent(item);
        }
    }
}

} // namespace quantelo
