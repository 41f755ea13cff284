/*
 * Connects the sign-in and account screens to the table, lobby, friends and league models, and
 * opens samples of some of them. The account layer asks its questions through seams, and the
 * adapters here answer from the managers found at the time of each call, with an empty or false
 * answer where one is missing. The remaining functions register the dispatcher and the screens,
 * and ShowAccountSample prepares the user before opening a page.
 */
#include "SignInStartup.h"

#include "account/AdminTools.h"
#include "account/AvatarManager.h"
#include "account/AvatarScreens.h"
#include "account/LoginView.h"
#include "account/ProfileView.h"
#include "account/ReferralView.h"
#include "account/SaveProgressView.h"
#include "account/SettingsView.h"
#include "account/TableReadouts.h"
#include "account/UserManager.h"
#include "account/WelcomeScreens.h"
#include "foundation/ViewExtras.h"
#include "engine/Debug.h"
#include "progression/FriendManager.h"
#include "progression/FriendRecords.h"
#include "progression/LeagueManager.h"
#include "engine/SceneManager.h"
#include "table/cards/Hand.h"
#include "lobby/LobbyManager.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "foundation/SystemsTemplate.h"
#include "net/UserActionDispatcher.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

class TableTutorialLauncher final : public TutorialLauncher {
public:
    void StartTutorial() override
    {
        // Both managers are checked before anything is started, so a missing one leaves no
        // half-begun tutorial.
        auto* tutorial = TutorialManager::Instance();
        auto* game = GameManager::Instance();
        if (!tutorial || !game)
            return;
        // The tutorial and then the lobby are prepared before the game starts, so the game begins
        // with both in place. The lobby is optional and is skipped if absent.
        tutorial->StartTutorial();
        if (auto* lobby = LobbyManager::Instance())
            lobby->PrepareTutorial();
        game->StartTutorial();
    }
};

// The profile's friend marks come from the friends, its league badges from the league's divisions.
class ProgressionProfileNeighbours final : public ProfileNeighbours {
public:
    bool IsFriend(int32_t playerId) const override
    {
        auto* friends = FriendManager::Instance();
        return friends && friends->IsFriend(playerId);
    }
    bool HasPendingFriendRequestSent(int32_t playerId) const override
    {
        auto* friends = FriendManager::Instance();
        return friends && friends->HasPendingFriendRequestSent(playerId);
    }
    // An unknown division and a missing league manager give the same empty answer, so the caller
    // cannot tell them apart.
    std::optional<std::string> DivisionLabel(int32_t divisionId) const override
    {
        auto* leagues = LeagueManager::Instance();
        const auto* division = leagues ? leagues->FindDivisionById(divisionId) : nullptr;
        return division ? std::optional<std::string>(division->LabelWithTier()) : std::nullopt;
    }
};

// The programme's record is the progression layer's; its reward is counted in 64 bits so
// that no programme's size can overflow it.
class ProgressionReferralProgram final : public ReferralProgramSource {
public:
    std::optional<ReferralProgram> Current() const override
    {
        auto* user = UserManager::Instance();
        if (!user || !user->ReferralProgress)
            return std::nullopt;
        // A record that cannot be read is logged and treated as no programme, so bad data does not
        // throw into the screen that asked.
        try {
            const auto data = ReferralProgressData::FromJson(*user->ReferralProgress);
            // The cast is applied before the multiplication, so the product itself is formed in 64
            // bits; casting the result would be too late. The sample's 10 users at 5000 each give
            // 50000.
            return ReferralProgram { data.Code, int64_t(data.MaxUsers) * data.RewardPerUser };
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, "ReferralProgressData.FromJson");
            return std::nullopt;
        }
    }
};

// The testers' readouts follow the table model and the player's hand.
class TableModelReadout final : public TableReadout {
public:
    std::string StateName() const override
    {
        // With no game the name of the Unstated state is returned, so the readout has a text to
        // show in that case too.
        auto* game = GameManager::Instance();
        return std::string(ToString(game ? game->State() : GameState::Unstated));
    }
    engine::Subscription WhenStateChanged(std::function<void(const std::string&)> changed) override
    {
        // The event belongs to the class, not to an instance, so a readout can subscribe before a
        // game manager exists. The caller holds the returned subscription.
        return GameManager::OnAfterStateChanged.Subscribe([changed = std::move(changed)](GameState state) { changed(std::string(ToString(state))); });
    }
    std::optional<HandCards> PlayerHand() const override
    {
        // The hand is searched for on each call and not kept, so no pointer is left over when the
        // table's hand is replaced.
        auto* hand = engine::SceneManager::FindObjectOfType<Hand>();
        if (!hand)
            return std::nullopt;
        return HandCards { hand->GetCardIdString(), hand->GetCardsReadableString() };
    }
};

nlohmann::json SampleProfile(int id, const char* name, int avatarId)
{
    return { { "pl_id", id }, { "name", name }, { "xp", 1200 }, { "chips", 125400 }, { "last_online_at", "2026-12-27 20:00:00" },
        { "vip_points", 0 }, { "is_online", true }, { "status", 0 }, { "is_guest", true }, { "user_tag", std::to_string(id) },
        { "avatar_id", avatarId },
        { "stats", { { "win_streak", 4 }, { "played", 48 }, { "won", 18 }, { "max_chips_won", 25000 }, { "highest_chips", 180250 },
                       { "num_friends", 7 } } },
        { "league_division_id", 2 }, { "league_trophies", nlohmann::json::array({ { { "division_id", 1 }, { "count", 3 } } }) } };
}

void SampleAccount(UserManager& user)
{
    // The id, name and avatar match those passed to SampleProfile for the profile page, so the
    // page shows the player's own profile. Change them together.
    user.ProfileId = 1001;
    user.Username = "Guest 1001";
    user.SetGems(36);
    user.SetAvatarId(3);
    user.UsernameUpdateCost = 20;
    nlohmann::json avatars = nlohmann::json::array();
    // Twelve avatars at price 0, with the order equal to the id, so the chosen avatar 3 is in the
    // catalogue.
    for (int id = 1; id <= 12; ++id)
        avatars.push_back({ { "id", id }, { "texture_name", "Avatar-" + std::to_string(id) }, { "price", 0 }, { "price_currency", "USD" },
            { "order", id } });
    if (auto* catalogue = AvatarManager::Instance())
        catalogue->Authorized(avatars);
}

}

// Returns true once it has opened a page itself. Some keys are only partly handled: for Welcome it
// sets the chips to 5000 and still returns false, leaving the opening to the caller.
bool ShowAccountSample(ViewManager& navigator, ViewKey key)
{
    auto* user = UserManager::Instance();
    if (!user)
        return false;
    if (key == ViewKey::Welcome)
        user->SetChips(5000);
    // The reward travels as the argument of Show, so this page needs none of the account sample
    // and returns early.
    if (key == ViewKey::UnclaimedReward) {
        UnclaimedRewardData reward;
        reward.Id = 7;
        reward.Reward = 5000;
        reward.RewardType = "chip";
        navigator.Show(key, reward);
        return true;
    }
    // Stored on the user as raw JSON before the page opens, because ProgressionReferralProgram
    // parses it from there when asked.
    if (key == ViewKey::Referral)
        user->ReferralProgress = nlohmann::json { { "id", 1 }, { "max_users", 10 }, { "users_claimed", 2 }, { "reward_per_user", 5000 },
            { "max_days", 7 }, { "tables_required", 3 }, { "code", "QB1001" } };
    if (key != ViewKey::Profile && key != ViewKey::SelectAvatar && key != ViewKey::UpdateUsername && key != ViewKey::Referral)
        return false;
    SampleAccount(*user);
    // The other three pages read what they show from the filled account, while the profile page is
    // given its record with Show.
    if (key != ViewKey::Profile) {
        navigator.Show(key);
        return true;
    }
    auto profile = std::make_shared<const UserProfileData>(UserProfileData::FromJson(SampleProfile(1001, "Guest 1001", 3)));
    navigator.Show(key, UserProfileExtras { profile, "" });
    return true;
}

void AddSignInToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<UserActionDispatcher>(); });
}

void AddSignInScreens(ViewManager& navigator, engine::GameObject& pageCanvas)
{
    navigator.AddView(LoginView::Create(&pageCanvas));
    // The starting key names the view added just above, so the navigator already has it when the
    // key is set.
    navigator.SetStartingViewKey(ViewKey::Login);
}

void AddAccountScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildSettingsView(&popupCanvas));
    navigator.AddView(BuildProfileView(&popupCanvas));
    navigator.AddView(BuildSelectAvatarView(&popupCanvas));
    navigator.AddView(BuildUpdateUsernameView(&popupCanvas));
    navigator.AddView(BuildWelcomeView(&popupCanvas));
    navigator.AddView(BuildWelcomeBackView(&popupCanvas));
    navigator.AddView(BuildUnclaimedRewardView(&popupCanvas));
    navigator.AddView(BuildReferralView(&popupCanvas));
    navigator.AddView(BuildSaveProgressView(&popupCanvas));
    navigator.AddView(BuildAdminPanelView(&popupCanvas));
    navigator.AddView(BuildTestView(&popupCanvas));
    // These two are built on the popup canvas but not added to the navigator, so they cannot be
    // opened by a view key.
    BuildAuthDebugger(&popupCanvas);
    BuildTableReadouts(&popupCanvas);
}

// The adapters have no members of their own, so installing them does not need the managers to
// exist yet.
void InstallAccountScreenAnswers()
{
    TutorialLauncherSeam.Install(std::make_shared<TableTutorialLauncher>());
    ProfileNeighboursSeam.Install(std::make_shared<ProgressionProfileNeighbours>());
    ReferralProgramSeam.Install(std::make_shared<ProgressionReferralProgram>());
    TableReadoutSeam.Install(std::make_shared<TableModelReadout>());
}

}
