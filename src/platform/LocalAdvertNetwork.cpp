/*
 * Stands in for an advert network by answering its start, load and show requests after scripted
 * delays. A filled load hands the caller a LocalAdvert, which refers back to the network for the
 * outcome, reward and counters. Such an advert can be shown once, and its end is reported through
 * its handlers. The network and its adverts can outlive each other, so adverts hold a weak
 * reference to the network's _alive flag and delayed show answers hold a weak reference to the
 * advert.
 */
#include "platform/LocalAdvertNetwork.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Answer.h"

namespace platform {

namespace {

constexpr int PlaceholderSortingOrder = 1000;

// The reset hook is added once per process, however often it runs; after it drops the network, the
// next Current() builds a fresh LocalAdvertNetwork with default settings.
std::shared_ptr<AdvertNetwork>& Installed()
{
    static std::shared_ptr<AdvertNetwork> network;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Application::AddResetHook([] { network.reset(); });
    }
    return network;
}

// A dark window over everything, standing for the advert while it plays.
engine::GameObject* ShowPlaceholder(const std::string& unitId)
{
    auto* canvas = engine::GameObject::Create("Advert Placeholder");
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(PlaceholderSortingOrder);
    auto* backdrop = engine::RectTransform::CreateObject("Backdrop", canvas);
    backdrop->Stretch();
    backdrop->Owner()->AddComponent<engine::Image>()->SetColor({ 0.05f, 0.05f, 0.08f, 1 });
    auto* label = engine::RectTransform::CreateObject("Label", canvas);
    label->Stretch(80);
    auto* text = label->Owner()->AddComponent<engine::Text>();
    text->SetText("Advertisement\n" + unitId + "\nThis closes by itself in a few seconds.");
    text->SetFontSize(44);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor({ 0.9f, 0.9f, 0.92f, 1 });
    return canvas;
}

}

AdvertNetwork& AdvertNetwork::Current()
{
    if (!Installed())
        Installed() = std::make_shared<LocalAdvertNetwork>();
    return *Installed();
}

void AdvertNetwork::Install(std::shared_ptr<AdvertNetwork> network) { Installed() = std::move(network); }

class LocalAdvertNetwork::LocalAdvert final : public Advert, public std::enable_shared_from_this<LocalAdvert> {
public:
    // _network is a plain reference and cannot tell whether the network still exists, so
    // _networkAlive must be checked before each use of it.
    LocalAdvert(LocalAdvertNetwork& network, std::string unitId, bool rewarded)
        : _network(network), _networkAlive(network._alive), _unitId(std::move(unitId)), _rewarded(rewarded)
    {
    }

    bool CanShowAd() const override { return !_shown && !_destroyed; }
    std::string ResponseInfo() const override { return "LocalAdvertNetwork unit " + _unitId; }

    void Show(std::function<void(const std::optional<AdReward>&)> onReward) override
    {
        // The expiry test comes first because everything below reads _network. A refused show
        // returns without calling any handler.
        if (_networkAlive.expired() || !CanShowAd())
            return;
        _shown = true;
        // Recorded before the outcome is looked at, so an advert that fails to open is listed
        // among the shown units too.
        _network._shownUnits.push_back(_unitId);
        std::weak_ptr<LocalAdvert> self = weak_from_this();
        if (_network._outcome == ShowOutcome::FailToOpen) {
            Answer(0, [self] {
                // A copy: the handler may replace itself while it runs.
                if (auto advert = self.lock())
                    if (auto failed = advert->OnAdFullScreenContentFailed)
                        failed(FailedToOpenError);
            });
            return;
        }
        // The answer keeps a handle, not a raw pointer, and looks the window up again when it
        // closes, since the window may be gone by then.
        engine::Handle<engine::GameObject> placeholder(_network._showsPlaceholder ? ShowPlaceholder(_unitId) : nullptr);
        // The outcome and reward are fixed here, when the show starts; changing them on the
        // network while the advert plays affects later shows only.
        bool earned = _rewarded && _network._outcome == ShowOutcome::RewardAndClose;
        AdReward reward = _network._reward;
        Answer(_network._showSeconds, [self, placeholder, earned, reward, onReward = std::move(onReward)] {
            if (auto* window = placeholder.Get())
                engine::Destroy(window);
            // The window is removed above even if the caller has dropped the advert; the handlers
            // run only if it still exists, and this strong reference keeps it alive while they do.
            auto advert = self.lock();
            if (!advert)
                return;
            // The reward comes before the close, so a close handler can already rely on it having
            // been granted.
            if (earned && onReward)
                onReward(reward);
            if (auto closed = advert->OnAdFullScreenContentClosed)
                closed();
        });
    }

    void Destroy() override
    {
        // A repeated call returns here, so each advert adds at most one to the network's count.
        if (_destroyed)
            return;
        _destroyed = true;
        if (!_networkAlive.expired())
            ++_network._destroyed;
    }

private:
    LocalAdvertNetwork& _network;
    std::weak_ptr<bool> _networkAlive;
    std::string _unitId;
    bool _rewarded;
    bool _shown { false };
    bool _destroyed { false };
};

void LocalAdvertNetwork::Initialize(std::function<void()> onComplete)
{
    Answer(_initDelay, _alive, [onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete();
    });
}

void LocalAdvertNetwork::LoadInterstitial(const std::string& unitId, AdLoadCallback callback)
{
    Load(unitId, false, std::move(callback));
}

void LocalAdvertNetwork::LoadRewarded(const std::string& unitId, AdLoadCallback callback)
{
    Load(unitId, true, std::move(callback));
}

void LocalAdvertNetwork::Load(const std::string& unitId, bool rewarded, AdLoadCallback callback)
{
    _loadRequests.push_back(unitId);
    // Fill is decided when the request is made. With the default one-second delay, calling
    // SetFill(false) half a second after a request still lets that request deliver an advert.
    bool fill = _fill;
    Answer(_loadDelay, _alive, [this, unitId, rewarded, fill, callback = std::move(callback)] {
        if (!callback)
            return;
        if (!fill)
            callback(nullptr, NoFillError);
        else
            callback(std::make_shared<LocalAdvert>(*this, unitId, rewarded), "");
    });
}

}
