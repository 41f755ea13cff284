#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <string>

namespace qb {

// Relays the table's chat lines and emojis, as the server confirms them, to the seats and
// the post-game avatars. There is no local echo: the sender sees its own line only when
// the server's message with its id arrives.
class ChatManager final : public MonoSingleton<ChatManager> {
public:
    // player id, player name, text
    static inline engine::Event<int, const std::string&, const std::string&> OnPlayerChat;
    // player id, emoji id
    static inline engine::Event<int, int> OnPlayerEmoji;

    void WhenPlayerChat(int playerId, const std::string& name, const std::string& text) { OnPlayerChat.Raise(playerId, name, text); }
    void WhenPlayerEmoji(int playerId, int emojiId) { OnPlayerEmoji.Raise(playerId, emojiId); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::SubscriptionSet _subscriptions;
};

}
