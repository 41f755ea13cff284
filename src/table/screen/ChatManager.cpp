/*
 * Subscribes to the dispatcher's chat and emoji events on waking and raises them again as this
 * class's static events; the subscriptions capture this, so they are dropped on destruction.
 */
#include "table/screen/ChatManager.h"

#include "table/model/ActionDispatcher.h"

namespace qb {

void ChatManager::Awake()
{
    _subscriptions += ActionDispatcher::WhenPlayerChat.Subscribe(
        [this](int32_t playerId, const std::string& name, const std::string& text) { WhenPlayerChat(playerId, name, text); });
    _subscriptions += ActionDispatcher::WhenPlayerEmoji.Subscribe([this](int32_t playerId, int32_t emojiId) { WhenPlayerEmoji(playerId, emojiId); });
}

void ChatManager::OnDestroy()
{
    _subscriptions.Reset();
    MonoSingleton::OnDestroy();
}

}
