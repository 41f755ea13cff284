/*
 * Runs the screens for choosing an avatar and for changing the username. The avatar view rebuilds
 * its tiles from AvatarManager at each showing; a pressed tile raises an event shared by all
 * tiles, the view marks the choice, and Save sends its id to the server. The rename view checks
 * the typed name and then the gem balance, and either sends the request or opens the shop. Its
 * success message waits until UserManager reports the new name.
 */
#include "account/AvatarScreens.h"

#include "account/AvatarManager.h"
#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/InAppProductType.h"
#include "foundation/Utf8.h"
#include "net/UserServices.h"
#include "ui/PanelAnimation.h"
#include "ui/SidePopupAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <algorithm>

namespace qb {

namespace {

ViewManager* Views() { return ViewManager::Instance(); }

// The length the way the rename rule counts it: characters beyond the basic plane take two.
size_t Utf16Length(std::string_view text)
{
    // NextCodePoint moves i past the character it reads, which is why the loop has no step of its
    // own. An "a" followed by U+1F600 counts 1 + 2 = 3.
    size_t length = 0;
    for (size_t i = 0; i < text.size();)
        length += NextCodePoint(text, i) > 0xFFFF ? 2 : 1;
    return length;
}

}

// Keeps the button's own image so that SetIsSelected can tint it with the picture. The button must
// be assigned before this runs.
void SelectAvatarItem::WhenAwake()
{
    if (button)
        _buttonSkin = button->Owner()->GetComponent<engine::Image>();
}

void SelectAvatarItem::WhenEnabled()
{
    // The data is read at the press, so the tile reports whatever UpdateAvatarData stored last.
    if (button)
        _onClick = button->OnClick.Subscribe([this] { OnSelectAvatar.Raise(_avatarData); });
}

void SelectAvatarItem::UpdateAvatarData(const AvatarData& avatar)
{
    _avatarData = avatar;
    engine::Debug::Log("Loading avatar " + avatar.SpriteName);
    // Loads by SpriteName, where AvatarManager loads by id. The default avatar's name,
    // "Avatar-Default", leads to the same path as AvatarManager::DefaultSpritePath.
    if (image)
        image->SetSprite(engine::Resources::LoadSprite("Sprites/Avatars/" + avatar.SpriteName));
}

void SelectAvatarItem::SetIsSelected(bool selected)
{
    _isSelected = selected;
    if (checkSelected)
        checkSelected->SetActive(selected);
    if (!image)
        return;
    // White leaves the picture as drawn, while the half grey dims every tile that is not chosen.
    const engine::Color tint = selected ? engine::Color { 1, 1, 1, 1 } : engine::Color { 0.5f, 0.5f, 0.5f, 1 };
    image->SetColor(tint);
    if (_buttonSkin)
        _buttonSkin->SetColor(tint);
}

void SelectAvatarView::Awake() { _leftPopupAnimation = GetComponent<LeftPopupAnimation>(); }

void SelectAvatarView::Start()
{
    SetIsStarted(true);
    FillAvatars();
}

void SelectAvatarView::OnEnable()
{
    _listeners += SelectAvatarItem::OnSelectAvatar.Subscribe([this](const AvatarData& avatar) { Select(avatar); });
    if (buttonSave)
        _listeners += buttonSave->OnClick.Subscribe([this] { Save(); });
    if (IsStarted())
        FillAvatars();
}

void SelectAvatarView::OnDisable()
{
    _listeners.Reset();
    // The item pointers are dropped before the tiles they point to are destroyed, so none is left
    // dangling while the view is hidden.
    _selectAvatarItems.clear();
    if (avatarContainer)
        Helpers::DestroyChildren(avatarContainer);
}

namespace {

SelectAvatarItem* BuildAvatarItem(engine::GameObject* container, size_t index);

}

// Starts over from the account's current avatar, so a choice that was not saved is forgotten at
// the next showing. Without a UserManager the id is -1, which is the default avatar's.
void SelectAvatarView::FillAvatars()
{
    _selectAvatarItems.clear();
    auto* user = UserManager::Instance();
    auto* avatars = AvatarManager::Instance();
    const int current = user ? user->AvatarId() : -1;
    _selectedAvatarData = avatars ? avatars->GetAvatarWithId(current) : AvatarData::CreateDefault();
    if (avatarContainer)
        Helpers::DestroyChildren(avatarContainer);
    // Before the first authorize reply there is no list and no tile is built, but the selection
    // set above already gives Save an id to send.
    if (!avatars || !avatars->AvatarList() || !avatarContainer)
        return;
    // A copy, because the swap below must not reorder AvatarManager's own catalogue.
    auto list = *avatars->AvatarList();
    const auto found = std::find_if(list.begin(), list.end(), [current](const AvatarData& avatar) { return avatar.Id == current; });
    // Puts the current avatar first by trading places with the first entry; the others stay put.
    // With ids -1, 4, 7 and 7 in use, the order becomes 7, 4, -1.
    if (found != list.end())
        std::iter_swap(list.begin(), found);
    for (size_t i = 0; i < list.size(); ++i) {
        SelectAvatarItem* item = nullptr;
        {
            // The inner braces end the scope once the tile's pointers are set, before the item is
            // filled below.
            engine::BuildScope scope;
            item = BuildAvatarItem(avatarContainer, i);
        }
        item->UpdateAvatarData(list[i]);
        item->SetIsSelected(list[i].Id == current);
        _selectAvatarItems.push_back(item);
    }
}

// Goes by id, so if the catalogue lists an id twice both tiles light up. Nothing is sent until
// Save.
void SelectAvatarView::Select(const AvatarData& avatar)
{
    _selectedAvatarData = avatar;
    for (auto* item : _selectAvatarItems)
        item->SetIsSelected(item->Avatar().Id == avatar.Id);
}

// Sends the id even when it is unchanged and closes without waiting for the reply. The view slides
// out when it has its animation and hides at once when it has none.
void SelectAvatarView::Save()
{
    UserServices::UpdateAvatar(_selectedAvatarData.Id);
    if (_leftPopupAnimation)
        engine::FireAndForget(_leftPopupAnimation->AnimateHide());
    else
        Hide();
}

// Trims before counting, so blanks at the ends do not help a short name or spoil a long one. Both
// limits are allowed lengths, and the caller must send the returned name, not the typed text.
std::optional<std::string> UpdateUsernameView::ValidName(const std::string& typed)
{
    std::string name = TrimmedText(typed);
    const size_t length = Utf16Length(name);
    if (length < MinLength || length > MaxLength)
        return std::nullopt;
    return name;
}

void UpdateUsernameView::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void UpdateUsernameView::Start()
{
    SetIsStarted(true);
    Fill();
}

void UpdateUsernameView::OnEnable()
{
    // Both buttons can share one handler because Rename reads the cost itself.
    for (auto* button : { buttonFree, buttonGem })
        if (button)
            _listeners += button->OnClick.Subscribe([this] { Rename(); });
    _listeners += UserManager::OnUsernameUpdated.Subscribe([this] { Renamed(); });
    if (IsStarted())
        Fill();
}

// The two rename buttons occupy the same place, and the cost decides which one is seen: 0 shows
// the free button, 50 the gem button with "50" on it. Without a UserManager the cost counts as 0.
void UpdateUsernameView::Fill()
{
    auto* user = UserManager::Instance();
    const int cost = user ? user->UsernameUpdateCost : 0;
    if (textMessage)
        textMessage->SetText(engine::Localization::Get(
            cost != 0 ? "Profile.UpdateUsername.DescriptionWithUpdateGems" : "Profile.UpdateUsername.Description"));
    if (textGemCost)
        textGemCost->SetText(std::to_string(cost));
    if (buttonFree)
        buttonFree->Owner()->SetActive(cost == 0);
    if (buttonGem)
        buttonGem->Owner()->SetActive(cost > 0);
}

// The name is checked before the gems, so an invalid one gets the alert and never leads to the
// shop. At a cost of 50, a balance of 50 sends the request and 49 opens the shop. The view stays
// open after sending; Renamed closes it. A missing input field counts as empty text.
void UpdateUsernameView::Rename()
{
    auto* views = Views();
    const auto name = ValidName(inputUsername ? inputUsername->GetText() : "");
    if (!name) {
        if (views)
            views->Alert(engine::Localization::Get("Profile.UpdateUsername.InvalidUsername.Title"),
                engine::Localization::Get("Profile.UpdateUsername.InvalidUsername.Message"), "OK");
        return;
    }
    auto* user = UserManager::Instance();
    if (user && user->Gems() >= user->UsernameUpdateCost) {
        UserServices::ChangeUsername(*name);
        return;
    }
    if (views)
        views->Show(ViewKey::Shop, InAppProductType::Gems);
}

// Runs on UserManager's event rather than after the request, so the message carries the name the
// account now holds, or an empty text if it has none.
void UpdateUsernameView::Renamed()
{
    auto* user = UserManager::Instance();
    if (auto* views = Views())
        views->Alert(engine::Localization::Get("Profile.UpdateUsername.Success.Title"),
            engine::Localization::Get("Profile.UpdateUsername.Success.Message", { user ? user->Username.value_or("") : "" }), "OK");
    if (_panelAnimation)
        engine::FireAndForget(_panelAnimation->Hide());
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;

// The tile positions and the panel's width are both worked out from these two, so they change
// together.
constexpr int Columns = 4;
constexpr float Cell = 170;

SelectAvatarItem* BuildAvatarItem(engine::GameObject* container, size_t index)
{
    // Index 5 is column 1, row 1: x = 85 + 184 = 269 and y = -85 - 184 = -269, measured from the
    // container's top left corner.
    const auto column = static_cast<float>(index % Columns);
    const auto row = static_cast<float>(index / Columns);
    auto* tile = W::Panel("Avatar " + std::to_string(index), container, { 0, 1 },
        { Cell / 2 + column * (Cell + 14), -Cell / 2 - row * (Cell + 14) }, { Cell, Cell }, { 0.86f, 0.82f, 0.72f, 1 });
    auto* button = tile->Owner()->AddComponent<engine::Button>();
    auto* picture = W::Panel("Picture", tile->Owner(), Centre, { 0, 0 }, { Cell - 18, Cell - 18 }, engine::Color::White());
    // The picture covers most of the tile and must let touches through to the tile's button; the
    // same goes for the check mark.
    picture->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* check = W::Panel("Selected", tile->Owner(), { 1, 1 }, { -22, -22 }, { 40, 40 }, W::Palette::Accept);
    check->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    W::Label("Mark", check->Owner(), Centre, { 0, 0 }, { 40, 40 }, "OK", 16, TextAnchor::MiddleCenter, engine::Color::White());
    auto* item = tile->Owner()->AddComponent<SelectAvatarItem>();
    // WhenAwake and WhenEnabled read this pointer, so it has to be set before they run;
    // FillAvatars calls this function inside a BuildScope.
    item->button = button;
    item->image = picture->Owner()->GetComponent<engine::Image>();
    item->checkSelected = check->Owner();
    return item;
}

engine::InputField* NameInput(engine::GameObject* parent)
{
    auto* box = W::Panel("Username", parent, Centre, { 0, 10 }, { 640, 86 }, engine::Color::White());
    auto* field = box->Owner()->AddComponent<engine::InputField>();
    field->SetTextComponent(W::Label("Text", box->Owner(), Centre, { 0, 0 }, { 600, 80 }, "", 34, TextAnchor::MiddleLeft));
    field->SetPlaceholder(W::Label("Hint", box->Owner(), Centre, { 0, 0 }, { 600, 80 }, "New username", 34, TextAnchor::MiddleLeft,
        { 0.55f, 0.55f, 0.6f, 1 }));
    return field;
}

}

SelectAvatarView* BuildSelectAvatarView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Select Avatar", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    // With four columns the width is 4 * 184 + 66 = 802. The grid takes 80 less, 722, which is
    // exactly four tiles of 170 and three gaps of 14.
    const Vector2 size { Columns * (Cell + 14) + 66, 1000 };
    auto* panel = W::Panel("Avatar Panel", root, { 0, 0.5f }, { size.x / 2, 0 }, size);
    W::Label("Title", panel->Owner(), Top, { 0, -60 }, { size.x - 140, 70 }, "Choose your avatar", 44);
    auto* grid = engine::RectTransform::CreateObject("Avatars", panel->Owner());
    grid->Place({ 0, 1 }, { 40, -130 }, { size.x - 80, 740 }, { 0, 1 });
    auto* view = root->AddComponent<SelectAvatarView>();
    view->SetKey(ViewKey::SelectAvatar);
    view->avatarContainer = grid->Owner();
    view->buttonSave = W::LabelledButton("Save Avatar", panel->Owner(), { 0.5f, 0 }, { 0, 70 }, { 360, 86 }, "Save", W::Palette::Accept);
    // Must sit on the same object as the view, because SelectAvatarView::Awake finds it with
    // GetComponent; otherwise Save would hide the view without the animation.
    auto* animation = root->AddComponent<LeftPopupAnimation>();
    animation->view = view;
    animation->background = W::FadeGroup(backdrop->Owner());
    animation->buttonModal = backdrop->Owner()->AddComponent<engine::Button>();
    animation->buttonClose = W::LabelledButton("Close Avatars", panel->Owner(), { 1, 1 }, { -50, -55 }, { 70, 70 }, "X",
        W::Palette::Decline);
    animation->content = panel;
    return view;
}

UpdateUsernameView* BuildUpdateUsernameView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Update Username", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* panel = W::Panel("Rename Panel", root, Centre, { 0, 0 }, { 860, 520 });
    W::Label("Title", panel->Owner(), Top, { 0, -60 }, { 700, 70 }, "Change username", 44);
    auto* view = root->AddComponent<UpdateUsernameView>();
    view->SetKey(ViewKey::UpdateUsername);
    view->textMessage = W::Label("Message", panel->Owner(), Top, { 0, -140 }, { 760, 60 }, "", 30);
    view->inputUsername = NameInput(panel->Owner());
    view->buttonFree = W::LabelledButton("Rename Free", panel->Owner(), { 0.5f, 0 }, { 0, 80 }, { 340, 86 }, "Rename", W::Palette::Accept);
    view->buttonGem = W::LabelledButton("Rename Gems", panel->Owner(), { 0.5f, 0 }, { 0, 80 }, { 340, 86 }, "", W::Palette::Accept);
    // The label is moved 40 to the left to make room for the cost. These lookups come before the
    // cost label is built, while the button's own label is the only text they can find.
    view->buttonGem->Owner()->GetComponentInChildren<engine::Text>()->SetText("Rename for");
    view->buttonGem->Owner()->GetComponentInChildren<engine::Text>()->Owner()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
        { -40, 0 });
    view->textGemCost = W::Label("Gem Cost", view->buttonGem->Owner(), { 1, 0.5f }, { -60, 0 }, { 80, 60 }, "", 34,
        TextAnchor::MiddleCenter, Gold);
    // On the root beside the view, where UpdateUsernameView::Awake looks for it; Renamed closes
    // the screen through it.
    auto* animation = root->AddComponent<PanelAnimation>();
    animation->_modal = W::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    animation->_closeButtons.push_back(
        W::LabelledButton("Close Rename", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", W::Palette::Decline));
    return view;
}

}
