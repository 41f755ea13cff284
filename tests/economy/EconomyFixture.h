#pragma once

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/ShopManager.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/PlayerPrefs.h"
#include "lobby/LobbyFixture.h"
#include "net/NetworkManager.h"
#include "platform/LocalBilling.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "ui/LoaderView.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

namespace qb::test {

// The shop and the economy's dispatcher in an empty engine with the local store, the
// player signed in, the loader and stand-ins for the screens the shop opens, and the
// requests sent read back from the connection's log.
class EconomyFixture : public EngineTest {
public:
    using json = nlohmann::json;

    void SetUp() override
    {
        EngineTest::SetUp();
        preferences = std::filesystem::temp_directory_path() / ("qb-economy-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        Build();
    }

    // The client's economy as it comes up at start, on the preferences kept in the file.
    void Build()
    {
        engine::PlayerPrefs::Open(preferences);
        AccountSessionSeam.Install(std::make_shared<LobbyFixture::AuthorizedSession>());
        NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
        InstallStore();
        auto* user = UserManager::Instance();
        user->ProfileId = 1001;
        user->SetChips(5000);
        user->SetGems(10);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        dispatcher = systems->AddComponent<EconomyActionDispatcher>();
        shop = ShopManager::Instance();
        {
            engine::BuildScope scope; // as the first scene is built
            rig = NavigatorRig::Create();
            rig.navigator->AddView(BuildLoaderView(rig.popups));
            for (ViewKey key : { ViewKey::Alert, ViewKey::Toast, ViewKey::Purchased, ViewKey::Reward })
                AddScreen(key, rig.popups);
            AddScreens();
        }
        Step();
    }

    // The client quits and starts again: the local store finds what it left unfinished.
    void Restart()
    {
        engine::PlayerPrefs::Save();
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        Build();
    }

    void TearDown() override
    {
        EngineTest::TearDown();
        engine::MainThread::Drain();
        std::filesystem::remove(preferences);
    }

    // The screens a test needs besides the stand-ins, built before the navigator registers them.
    virtual void AddScreens() {}

    // A fresh local store reading what the last one left unfinished, as after a restart.
    void InstallStore()
    {
        auto local = std::make_shared<platform::LocalBilling>();
        store = local.get();
        platform::Billing::Install(local);
    }

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(ViewKeyName(key), canvas)->AddComponent<RecordingScreen>();
        screen->SetKey(key);
        rig.navigator->AddView(screen);
    }

    bool IsOpen(ViewKey key) const { return rig.navigator->IsOpen(key); }
    bool LoaderShown() const { return IsOpen(ViewKey::Loader); }
    template <class Extras>
    const Extras* ExtrasOf(ViewKey key) const
    {
        auto* screen = rig.navigator->Find(key);
        return screen ? std::any_cast<Extras>(&screen->Extras()) : nullptr;
    }

    // Requests whose text is logged (the verifications' is withheld: count those with SentCount).
    std::vector<json> Sent(const std::string& code)
    {
        std::vector<json> sent;
        for (const auto& entry : Console().Entries())
            if (entry.level == engine::LogLevel::Log && entry.message.starts_with("S: {")) {
                json request = json::parse(entry.message.substr(3));
                if (request.at("_c") == code)
                    sent.push_back(std::move(request));
            }
        return sent;
    }
    size_t SentCount(const std::string& code)
    {
        size_t count = Sent(code).size();
        for (const auto& entry : Console().Entries())
            if (entry.level == engine::LogLevel::Log && entry.message.starts_with("S: " + code + " "))
                ++count;
        return count;
    }
    // Lets the loader's and the dialogs' animations end.
    void Settle() { engine::ManualClock().Advance(1.2); }

    void Receive(const json& message) { dispatcher->OnReadMessage(message); }

    static json Product(int id, int64_t amount, int category, int tier = 1)
    {
        const std::string prefix = category == 1 ? "gin.chips." : "gin.gems.";
        return { { "id", id }, { "name", "Pack " + std::to_string(id) }, { "amount", amount }, { "normal_amount", amount },
            { "product_id", prefix + std::to_string(id) }, { "product_category_id", category }, { "price", 1 },
            { "price_label", "0.99" }, { "platform", 2 }, { "tier", tier }, { "vip_points", 10 } };
    }
    static json Piggy(int64_t deposit, int64_t min = 100000, int64_t max = 400000)
    {
        return { { "id", 1 }, { "tier", 2 }, { "deposit", deposit }, { "min_deposit", min }, { "max_deposit", max },
            { "price_label", "4.99" }, { "android_iap_id", "gin.piggy.1" } };
    }
    static json Catalogue()
    {
        return { { "chips", json::array({ Product(1, 100000, 1, 1), Product(2, 250000, 1, 2), Product(3, 3000000000, 1, 3) }) },
            { "gems", json::array({ Product(11, 20, 2), Product(12, 60, 2) }) } };
    }
    // The catalogue of the sign-in reply, registered with the store and linked.
    void LoadCatalogue(const json& shopJson = Catalogue(), const json& piggy = Piggy(150000))
    {
        shop->Init(shopJson, piggy);
        Step();
        Settle();
    }

    // The whole road of one purchase up to the verification request: order, order reply, store payment.
    void Buy(const std::string& storeProductId, const std::string& orderId)
    {
        shop->BuyProduct(*shop->FindProductWithInAppProductId(storeProductId));
        Receive({ { "_c", "ia_1" }, { "result", 0 }, { "o_id", orderId }, { "p_id", storeProductId } });
        Step();
        Settle();
    }
    void Verdict(const std::string& transactionId, int result, const char* code = "ia_3")
    {
        Receive({ { "_c", code }, { "result", result }, { "o_id", "o" }, { "p_id", "p" }, { "t_id", transactionId } });
        Step();
    }

    std::filesystem::path preferences;
    NavigatorRig rig;
    EconomyActionDispatcher* dispatcher { nullptr };
    ShopManager* shop { nullptr };
    platform::LocalBilling* store { nullptr };
};

}
