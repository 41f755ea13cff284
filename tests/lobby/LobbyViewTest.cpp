// The lobby page's entry sequence as the player meets it visit after visit: the rating
// prompt after a won game, the save-progress reminder, the interstitial advert for players
// who never paid, the chip-earning offers, the start-up requests and the music.
#include "LobbyFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AdsManager.h"
#include "foundation/RatingManager.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "foundation/StorageManager.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyView.h"
#include "platform/LocalAdvertNetwork.h"
#include "table/model/GameManager.h"

namespace qb::test {
namespace {

struct RealAccount final : AdvertAudience {
    bool IsTestUser() const override { return false; }
};

// Rating conditions met long ago: ten launches counted, the prompt's clock started in 2020.
constexpr const char* RatingDue = R"({"m_versionLastRated":"","m_appLaunchCount":10,)"
                                  R"("m_promptLastShown":"2020-01-01T00:00:00.0000000Z","m_promptCount":0,"m_isActive":true})";

class LobbyViewTest : public LobbyFixture {
protected:
    void AddLobbyPage() override
    {
        view = BuildLobbyView(rig.pages);
        rig.navigator->AddView(view);
    }

    void SetUp() override
    {
        LobbyFixture::SetUp();
        LoadCatalogue();
        adverts->SetLoadDelay(0.5);
        platform::AdvertNetwork::Install(adverts);
        AdvertAudienceSeam.Install(std::make_shared<RealAccount>());
        AdsManager::Now = [this] { return adsNow; };
        AdsManager::Instance()->Init();
        engine::PlayerPrefs::SetString(RatingManager::PreferenceKey, RatingDue);
        StorageManager::Instance()->WelcomeShown();
        sound = engine::GameObject::Create("Sound")->AddComponent<SoundManager>();
        Step(60);
    }

    void TearDown() override
    {
        platform::AdvertNetwork::Install(nullptr);
        AdsManager::Now = [] { return AdsManager::Clock::now(); };
        LobbyFixture::TearDown();
    }

    // Opens the lobby (again) the way the player comes back to it: from the table.
    void Visit()
    {
        if (IsOpen(ViewKey::Lobby)) {
            rig.navigator->Show(ViewKey::Table);
            Step();
        }
        Console().Clear();
        // Far enough apart that an advert shown on one visit does not hold back the next one's.
        adsNow += std::chrono::minutes(31);
        rig.navigator->Show(ViewKey::Lobby);
        Step(30);
    }
    void Visits(int count)
    {
        for (int i = 0; i < count; ++i)
            Visit();
    }

    bool MusicPlaying() const
    {
        return view->audioSource->IsPlaying() && view->audioSource->Owner()->ActiveInHierarchy()
            && engine::Audio::Recording()->LoopingOn("Music") == SoundClips::LobbyMusicPath;
    }

    LobbyView* view { nullptr };
    SoundManager* sound { nullptr };
    AdsManager::Clock::time_point adsNow { AdsManager::Clock::time_point(std::chrono::hours(500000)) };
    std::shared_ptr<platform::LocalAdvertNetwork> adverts { std::make_shared<platform::LocalAdvertNetwork>() };
};

TEST_F(LobbyViewTest, TheFirstVisitOnlyPingsAsksForTheStartUpRepliesAndPlaysTheMusic)
{
    GameManager::Instance()->StageSession([](TableSession& session) { session.WonLastGame = true; });
    UserManager::Instance()->SetChips(10);
    Visit();
    for (ViewKey key : { ViewKey::RateUs, ViewKey::SaveProgress, ViewKey::WatchAndEarn, ViewKey::Welcome })
        EXPECT_FALSE(IsOpen(key)) << ViewKeyName(key);
    EXPECT_TRUE(adverts->ShownUnits().empty());
    EXPECT_TRUE(NetworkManager::Instance()->IsPinging());
    std::vector<std::string> codes;
    for (const auto& request : Sent())
        codes.push_back(request.at("_c"));
    // Then the saloon tabs join the room the balance suits.
    EXPECT_EQ(codes, (std::vector<std::string> { "us_14", "us_25", "lea_1", "lo_2" }));
    EXPECT_TRUE(MusicPlaying());
    // The first look at the rating conditions only counted the launch and kept the clock.
    EXPECT_EQ(RatingManager::Instance()->State().m_appLaunchCount, 11);
}

TEST_F(LobbyViewTest, AfterAWonGameTheSecondVisitAsksForARatingOnceAndShowsNoAdvert)
{
    GameManager::Instance()->StageSession([](TableSession& session) { session.WonLastGame = true; });
    Visits(2);
    EXPECT_TRUE(IsOpen(ViewKey::RateUs));
    EXPECT_TRUE(RatingManager::Instance()->RateUsViewShown);
    EXPECT_TRUE(adverts->ShownUnits().empty());
    rig.navigator->Find(ViewKey::RateUs)->Hide();
    Visit();
    EXPECT_FALSE(IsOpen(ViewKey::RateUs));
    EXPECT_EQ(adverts->ShownUnits().size(), 1u);
}

TEST_F(LobbyViewTest, ALostGameNeverAsksForARating)
{
    GameManager::Instance()->StageSession([](TableSession& session) { session.WonLastGame = false; });
    Visits(3);
    EXPECT_FALSE(IsOpen(ViewKey::RateUs));
}

struct ReturnCase {
    const char* name;
    int visits;
    bool paid;
    int64_t chips;
    bool advert;
    ViewKey opened;
};

class ReturnTriggerTest : public LobbyViewTest, public testing::WithParamInterface<ReturnCase> {};

// With no rating due: the save-progress reminder on the fourth visit, else the advert
// (players who never paid) and then one chip-earning offer while the balance is low.
TEST_P(ReturnTriggerTest, EachVisitShowsAtMostOneThing)
{
    const ReturnCase& c = GetParam();
    auto* user = UserManager::Instance();
    user->MoneySpent = c.paid ? 5 : 0;
    user->SetChips(c.chips);
    lobby->MinTableCost = 100;
    lobbyNeighbours->watchWinCompleted = false;
    Visits(c.visits - 1);
    const size_t advertsBefore = adverts->ShownUnits().size();
    Visit();
    EXPECT_EQ(adverts->ShownUnits().size() - advertsBefore, c.advert ? 1u : 0u);
    for (ViewKey key : { ViewKey::SaveProgress, ViewKey::WatchAndEarn })
        EXPECT_EQ(IsOpen(key), key == c.opened) << ViewKeyName(key);
}

INSTANTIATE_TEST_SUITE_P(Lobby, ReturnTriggerTest,
    testing::Values(ReturnCase { "SecondVisitLowBalance", 2, false, 999, true, ViewKey::WatchAndEarn },
        ReturnCase { "SecondVisitEnoughChips", 2, false, 1000, true, ViewKey::Unassigned },
        ReturnCase { "PaidPlayerGetsNoAdvertButTheOffer", 2, true, 999, false, ViewKey::WatchAndEarn },
        ReturnCase { "FourthVisitUnsavedProgress", 4, false, 1000, false, ViewKey::SaveProgress }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LobbyViewTest, TheMusicFollowsTheMusicSwitchAndStopsWithThePage)
{
    Visit();
    ASSERT_TRUE(MusicPlaying());
    sound->SetMusicEnabled(false);
    EXPECT_FALSE(view->audioSource->IsPlaying());
    EXPECT_FALSE(view->audioSource->Owner()->ActiveSelf());
    EXPECT_TRUE(view->Owner()->ActiveInHierarchy());
    sound->SetMusicEnabled(true);
    EXPECT_TRUE(MusicPlaying());
    rig.navigator->Show(ViewKey::Table);
    Step();
    EXPECT_FALSE(view->audioSource->IsPlaying());
    EXPECT_TRUE(engine::Audio::Recording()->LoopingOn("Music").empty());
    Visit();
    EXPECT_TRUE(MusicPlaying());
}

// A bot that is ready at once: the join reply and the match found come in one frame.
TEST_F(LobbyViewTest, AMatchFoundInTheFrameTheOverlayOpensShowsItsCountdown)
{
    Visit();
    Receive({ { "_c", "lo_11" }, { "result", 0 }, { "template", Template(32, 10000, 100, 3) } });
    Receive({ { "_c", "lo_12" },
        { "table", { { "id", 9 }, { "target_points", 100 }, { "cost", 10000 }, { "point_gap_modifier_id", 1 }, { "is_active", false },
                       { "ps", json::array({ { { "id", MeId }, { "pos", 0 }, { "name", "Tester" } },
                                   { { "id", 9009 }, { "pos", 1 }, { "name", "Dealer Bot" }, { "rb", true } } }) } } } });
    Step(2);
    auto& overlay = *view->lobbyMatchMaking;
    EXPECT_EQ(overlay.CurrentState(), MatchMakingState::InCountdown);
    EXPECT_TRUE(overlay.startingContainer->ActiveInHierarchy());
    EXPECT_EQ(overlay.textStarting->GetText(), "10");
    EXPECT_EQ(overlay.textTitle->GetText(), "OPPONENT FOUND");
}

}
}
