#include "engine/PlayerPrefs.h"
#include "foundation/NotificationManager.h"
#include "foundation/StorageManager.h"
#include "platform/LocalNotifications.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using platform::NotificationPermission;
using qb::NotificationId;
using qb::NotificationManager;
using testing::ElementsAre;
using testing::IsEmpty;

class FakeAccount final : public qb::NotificationAccount {
public:
    bool IsAuthorized() const override { return authorized; }
    int ProfileId() const override { return 4321; }
    void SendPushToken(const std::string& token) override { sent.push_back(token); }
    engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) override
    {
        return userAuthorized.Subscribe(std::move(listener));
    }
    std::optional<int64_t> DailyBonusNextAvailableIn() const override { return nextBonus; }

    bool authorized { false };
    std::optional<int64_t> nextBonus;
    std::vector<std::string> sent;
    engine::Event<> userAuthorized;
};

class FakeSources final : public qb::ReminderSources {
public:
    int64_t FreeSpinIntervalMillis() const override { return freeSpinInterval; }
    bool IsFreeSpinAvailable() const override { return freeSpin; }
    bool AreThereLockedChests() const override { return lockedChests; }
    std::optional<int64_t> WatchWinRenewsIn() const override { return watchWin; }
    int64_t DailyChallengeRefreshesIn() const override { return daily; }
    int64_t WeeklyChallengeRefreshesIn() const override { return weekly; }

    int64_t freeSpinInterval { 14'400'000 };
    bool freeSpin { false };
    bool lockedChests { false };
    std::optional<int64_t> watchWin;
    int64_t daily { 5'000'999 };
    int64_t weekly { 86'400'000 };
};

class NotificationTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        char pattern[] = "/tmp/qb-notifications-XXXXXX";
        directory = mkdtemp(pattern);
        engine::PlayerPrefs::Open(directory / "prefs.json");
        kit->SetPermission(NotificationPermission::Authorized);
        platform::NotificationKit::Install(kit);
        platform::PushService::Install(push);
        qb::NotificationAccountSeam.Install(account);
        qb::ReminderSourcesSeam.Install(sources);
        At(9, 0);
    }

    void TearDown() override
    {
        NotificationManager::LocalNow = [] {
            std::time_t now = std::time(nullptr);
            std::tm local {};
            localtime_r(&now, &local);
            return local;
        };
        EngineTest::TearDown();
        std::filesystem::remove_all(directory);
    }

    void At(int hour, int minute)
    {
        NotificationManager::LocalNow = [hour, minute] {
            std::tm local {};
            local.tm_hour = hour;
            local.tm_min = minute;
            return local;
        };
    }

    NotificationManager& Started()
    {
        auto* manager = NotificationManager::Instance();
        manager->Init();
        Step();
        return *manager;
    }

    std::optional<platform::LocalNotification> Pending(const char* id) const
    {
        auto pending = kit->Pending();
        auto found = pending.find(id);
        return found == pending.end() ? std::nullopt : std::optional(found->second);
    }

    std::vector<std::string> PendingIds() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, notification] : kit->Pending())
            ids.push_back(id);
        return ids;
    }

    std::filesystem::path directory;
    std::shared_ptr<platform::LocalNotificationKit> kit { std::make_shared<platform::LocalNotificationKit>() };
    std::shared_ptr<platform::LocalPushService> push { std::make_shared<platform::LocalPushService>() };
    std::shared_ptr<FakeAccount> account { std::make_shared<FakeAccount>() };
    std::shared_ptr<FakeSources> sources { std::make_shared<FakeSources>() };
};

struct ClockCase {
    int hour;
    int minute;
    int64_t dailyBonus;
    int64_t freeSpin;
};

class ReminderClockTest : public NotificationTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(ReminderClockTest, DailyBonusAndFreeSpinDelaysFollowTheLocalTime)
{
    auto& manager = Started();
    At(GetParam().hour, GetParam().minute);
    manager.DailyBonusReady();
    manager.FreeSpin();
    EXPECT_EQ(Pending(NotificationId::DailyBonus)->Seconds, GetParam().dailyBonus);
    EXPECT_EQ(Pending(NotificationId::FreeSpin)->Seconds, GetParam().freeSpin);
}

INSTANTIATE_TEST_SUITE_P(Times, ReminderClockTest,
    testing::Values(ClockCase { 9, 0, 97'200, 14'400 }, ClockCase { 9, 1, 93'540, 14'400 }, ClockCase { 19, 59, 54'060, 14'400 },
        ClockCase { 20, 0, 57'600, 43'200 }, ClockCase { 23, 59, 39'660, 43'200 }));

struct ReminderCase {
    const char* id;
    std::function<void(NotificationManager&)> schedule;
    const char* title;
    const char* body;
    int64_t seconds;
};

class ReminderTextTest : public NotificationTest, public testing::WithParamInterface<ReminderCase> {};

TEST_P(ReminderTextTest, EachReminderHasItsTextAndDelay)
{
    account->nextBonus = 3'600'000;
    sources->watchWin = 7'200'500;
    auto& manager = Started();
    GetParam().schedule(manager);
    auto notification = Pending(GetParam().id);
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->Title, GetParam().title);
    EXPECT_EQ(notification->Body, GetParam().body);
    EXPECT_EQ(notification->Seconds, GetParam().seconds);
    EXPECT_THAT(PendingIds(), ElementsAre(GetParam().id));
}

INSTANTIATE_TEST_SUITE_P(Reminders, ReminderTextTest,
    testing::Values(
        ReminderCase { NotificationId::DailyBonus, [](auto& m) { m.DailyBonusReady(); }, "Hey, it's Gin o'clock!",
            "Your Daily Bonus is waiting.", 97'200 },
        ReminderCase { NotificationId::DailyBonusExpiring, [](auto& m) { m.DailyBonusExpiring(); }, "Quillbrook",
            "Günlük Bonus Serinin süresi dolmak üzere. Baştan başlama, hemen BEDAVA ÇİPLERİ kap!", 82'800 },
        ReminderCase { NotificationId::FreeSpin, [](auto& m) { m.FreeSpin(); }, "It's Spinning Time", "Free spin is available!", 14'400 },
        ReminderCase { NotificationId::WatchWin, [](auto& m) { m.RemindNextWatchWin(); }, "İzle & Kazan",
            "Yeni İzle & Kazan BEDAVA ÇİPLERİ yüklendi. Süresini geçirme, hemen kazan!", 7'200 },
        ReminderCase { NotificationId::ChestUnlocked, [](auto& m) { m.ChestUnlocked("Golden", 180); }, "Golden chest unlocked!",
            "Come and get your Chips now.", 10'800 },
        ReminderCase { NotificationId::ForgotToUnlockChest, [](auto& m) { m.ForgotToUnlockChest(); }, "Quillbrook",
            "Uh-oh! You forgot to unlock a chest.", 900 },
        ReminderCase { NotificationId::ForgotToSpinFreeWheel, [](auto& m) { m.ForgotToSpinFreeWheel(); }, "Free Spin Available",
            "Whoops! You forgot to give the wheel a spin.", 900 },
        ReminderCase { NotificationId::FirstComeBack, [](auto& m) { m.FirstComeback(); }, "Quillbrook",
            "Sürpriz ödül kazanmaya çok yakınsın. Hemen birkaç oyun daha oyna!", 900 },
        ReminderCase { NotificationId::DailyChallengeReminder, [](auto& m) { m.RemindDailyChallenges(); }, "🎯 Günlük Görevler",
            "Bekleyen görevlerin var! Görevleri bitir, ödülleri kap!", 5'000 },
        ReminderCase { NotificationId::WeeklyChallengeReminder, [](auto& m) { m.RemindWeeklyChallenges(); }, "🎯 Haftalık Görevler",
            "Haftalık görevlerin yenilendi! Görevleri bitir, ödülleri kap!", 86'400 }),
    [](const testing::TestParamInfo<ReminderCase>& info) { return std::string(info.param.id); });

TEST_F(NotificationTest, TheChestAndFreeSpinRemindersNoLongerCancelEachOther)
{
    auto& manager = Started();
    manager.ChestUnlocked("Silver", 60);
    manager.FreeSpin();
    manager.FreeSpin();
    EXPECT_THAT(PendingIds(), ElementsAre(NotificationId::ChestUnlocked, NotificationId::FreeSpin));
    EXPECT_EQ(Pending(NotificationId::ChestUnlocked)->Seconds, 3'600);
}

TEST_F(NotificationTest, WithoutPermissionOrSourceNothingIsScheduledOrCancelled)
{
    auto& manager = Started();
    manager.RemindNextWatchWin();
    manager.DailyBonusExpiring();
    EXPECT_THAT(PendingIds(), IsEmpty());
    sources->watchWin = 1000;
    manager.RemindNextWatchWin();
    sources->watchWin.reset();
    manager.RemindNextWatchWin();
    EXPECT_THAT(PendingIds(), ElementsAre(NotificationId::WatchWin));

    kit->SetPermission(NotificationPermission::Denied);
    NotificationManager::Instance()->RequestPermissions();
    kit->SetAnswerOnRequest(NotificationPermission::Denied);
    NotificationManager::Instance()->RequestPermissions();
    Step();
    manager.DailyBonusReady();
    EXPECT_THAT(PendingIds(), ElementsAre(NotificationId::WatchWin));
}

TEST_F(NotificationTest, AReminderAlreadyDueIsNotScheduledAndClearsItsPendingOne)
{
    auto& manager = Started();
    manager.RemindDailyChallenges();
    sources->daily = 999;
    manager.RemindDailyChallenges();
    EXPECT_THAT(PendingIds(), IsEmpty());
    EXPECT_TRUE(Console().ContainsText("Notification DailyChallengeReminder not scheduled: due in 0 s"));
}

TEST_F(NotificationTest, ASchedulerFailureIsLogged)
{
    auto& manager = Started();
    kit->SetScheduleError("quota reached");
    manager.DailyBonusReady();
    Step();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "quota reached"));
}

struct FocusCase {
    const char* name;
    bool lockedChests;
    bool freeSpin;
    bool comeBackSent;
    std::vector<std::string> scheduled;
};

class FocusLossTest : public NotificationTest, public testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLossTest, LeavingSchedulesTheFirstRuleThatAppliesAndReturningCancelsIt)
{
    sources->lockedChests = GetParam().lockedChests;
    sources->freeSpin = GetParam().freeSpin;
    if (GetParam().comeBackSent)
        qb::StorageManager::Instance()->FirstComeBackNotificationSent();
    Started();
    engine::Application::SetFocus(false);
    EXPECT_EQ(PendingIds(), GetParam().scheduled);
    EXPECT_EQ(qb::StorageManager::Instance()->IsFirstComeBackNotificationSent(), !GetParam().lockedChests && !GetParam().freeSpin);
    engine::Application::SetFocus(true);
    EXPECT_THAT(PendingIds(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rules, FocusLossTest,
    testing::Values(FocusCase { "LockedChest", true, true, false, { NotificationId::ForgotToUnlockChest } },
        FocusCase { "FreeSpin", false, true, false, { NotificationId::ForgotToSpinFreeWheel } },
        FocusCase { "FirstComeBack", false, false, false, { NotificationId::FirstComeBack } },
        FocusCase { "ComeBackAlreadySent", false, false, true, {} }),
    [](const testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(NotificationTest, TheComeBackMarkIsStoredEvenWithoutPermission)
{
    kit->SetPermission(NotificationPermission::Denied);
    Started();
    engine::Application::SetFocus(false);
    EXPECT_THAT(PendingIds(), IsEmpty());
    EXPECT_TRUE(qb::StorageManager::Instance()->IsFirstComeBackNotificationSent());
    engine::Application::SetFocus(true);
}

TEST_F(NotificationTest, PermissionIsAskedAtMostOncePerRunAndNeverWhenGranted)
{
    kit->SetPermission(NotificationPermission::NotDetermined);
    auto& manager = Started();
    manager.CheckPermissions();
    manager.CheckPermissions();
    Step();
    EXPECT_EQ(kit->Requests(), 1);
    EXPECT_TRUE(manager.IsAuthorized());
    EXPECT_TRUE(Console().ContainsText("Notification access status: Authorized"));
}

TEST_F(NotificationTest, ThePushIdentifierReachesTheServerOncePerRunAndTagsThePlayer)
{
    push->SetSubscription(platform::PushSubscription { "push-1", true });
    account->authorized = true;
    auto& manager = Started();
    EXPECT_EQ(push->ApplicationId(), NotificationManager::PushApplicationId);
    EXPECT_TRUE(account->sent.empty());
    Step(61);
    EXPECT_EQ(manager.PushToken(), "push-1");
    EXPECT_THAT(account->sent, ElementsAre("push-1"));
    account->userAuthorized.Raise();
    account->userAuthorized.Raise();
    EXPECT_THAT(account->sent, ElementsAre("push-1"));
    EXPECT_EQ(push->Tags().at("profile_id"), "4321");
}

TEST_F(NotificationTest, AnIdentifierThatArrivesLaterWaitsForTheNextAuthorization)
{
    auto& manager = Started();
    int updates = 0;
    auto subscription = NotificationManager::OnPushCredentialsUpdated.Subscribe([&] { ++updates; });
    push->SetSubscription(platform::PushSubscription { "push-2", false });
    EXPECT_FALSE(manager.IsPushCredentialsReady());
    push->SetSubscription(platform::PushSubscription { "push-2", true });
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(account->sent.empty());
    account->nextBonus = 0;
    push->SetTagFailure("tag service down");
    account->userAuthorized.Raise();
    EXPECT_THAT(account->sent, ElementsAre("push-2"));
    EXPECT_TRUE(Console().ContainsText("tag service down"));
    EXPECT_THAT(PendingIds(), ElementsAre(NotificationId::DailyBonusExpiring, NotificationId::DailyChallengeReminder,
                                  NotificationId::WeeklyChallengeReminder));
}

}
