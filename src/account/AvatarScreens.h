#pragma once

#include "account/AvatarData.h"
#include "engine/Event.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
}

namespace qb {

class LeftPopupAnimation;
class PanelAnimation;

// One avatar of the picker.
class SelectAvatarItem final : public IStartable {
public:
    static inline engine::Event<const AvatarData&> OnSelectAvatar;

    engine::Image* image { nullptr };
    engine::GameObject* checkSelected { nullptr };
    engine::Button* button { nullptr };

    void UpdateAvatarData(const AvatarData& avatar);
    const AvatarData& Avatar() const { return _avatarData; }
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    AvatarData _avatarData { AvatarData::CreateDefault() };
    bool _isSelected { false };
    engine::Image* _buttonSkin { nullptr };
    engine::Subscription _onClick;
};

// The avatar picker: every avatar of the catalogue, the current one first and marked.
// The choice becomes the account's when the server confirms it.
class SelectAvatarView final : public View {
public:
    engine::Button* buttonSave { nullptr };
    engine::GameObject* avatarContainer { nullptr };

    const AvatarData& SelectedAvatarData() const { return _selectedAvatarData; }
    const std::vector<SelectAvatarItem*>& Items() const { return _selectAvatarItems; }

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FillAvatars();
    void Select(const AvatarData& avatar);
    void Save();

    AvatarData _selectedAvatarData { AvatarData::CreateDefault() };
    std::vector<SelectAvatarItem*> _selectAvatarItems;
    LeftPopupAnimation* _leftPopupAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

// The rename popup. A name is trimmed, then must have 3 to 32 characters (16-bit text
// units); a rename that costs more gems than the player holds opens the gem shop.
class UpdateUsernameView final : public View {
public:
    static constexpr size_t MinLength = 3;
    static constexpr size_t MaxLength = 32;

    engine::Button* buttonFree { nullptr };
    engine::Button* buttonGem { nullptr };
    engine::Text* textGemCost { nullptr };
    engine::Text* textMessage { nullptr };
    engine::InputField* inputUsername { nullptr };

    // The trimmed name when its length is allowed, else none.
    static std::optional<std::string> ValidName(const std::string& typed);

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();
    void Rename();
    void Renamed();

    PanelAnimation* _panelAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

SelectAvatarView* BuildSelectAvatarView(engine::GameObject* canvas);
UpdateUsernameView* BuildUpdateUsernameView(engine::GameObject* canvas);

}
