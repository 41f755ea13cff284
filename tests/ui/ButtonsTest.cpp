/*
 * Checks how tabs, toggles and buttons react to taps and to calls from code, and where the two
 * differ. Build puts the widgets on a board and returns what the test needs; event listeners write
 * into lists, so both the number and the order of events can be compared. Some widgets change
 * within the call itself, others look at a flag on the next frame and need a Step before the
 * check. The screens, settings and sound clips that a button depends on are put in place before it
 * is built.
 */
#include "WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/audio/AudioBackend.h"
#include "foundation/AccountSettings.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "ui/LabeledButton.h"
#include "ui/TabGroup.h"
#include "ui/ToggleButton.h"
#include "ui/ViewButton.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

#include <gmock/gmock.h>

namespace {

using engine::GameObject;
using engine::Vector2;
using testing::ElementsAre;

constexpr Vector2 Centre { 0.5f, 0.5f };

// Three tabs with one page each; tab and page belong together by their place in the two lists. The
// listener is added after Build, so events raised while building are not in changed.
class TabsTest : public qb::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        group = Build([](GameObject* board) {
            auto* tabs = qb::WidgetKit::Tabs("Tabs", board, Centre, { 0, 300 }, { 900, 90 }, { "Friends", "Requests", "Invite" });
            for (const char* page : { "Page 0", "Page 1", "Page 2" })
                tabs->_contents.push_back(engine::RectTransform::CreateObject(page, board)->Owner());
            return tabs;
        });
        changes = group->OnSelectedTabChanged.Subscribe([this](int index) { changed.push_back(index); });
    }

    std::vector<bool> PagesShown() const
    {
        std::vector<bool> shown;
        for (auto* page : group->_contents)
            shown.push_back(page->ActiveSelf());
        return shown;
    }

    // A tab counts as selected only if its flag is set and its active picture is shown; a tab
    // where the two disagree reads as false.
    std::vector<bool> TabsSelected() const
    {
        std::vector<bool> selected;
        for (auto* tab : group->_buttons)
            selected.push_back(tab->IsSelected() && tab->_tabActive->Owner()->ActiveSelf());
        return selected;
    }

    qb::TabGroup* group { nullptr };
    std::vector<int> changed;
    engine::Subscription changes;
};

TEST_F(TabsTest, ATapSwitchesTabAndPageAndTheLinkTabGoesBack)
{
    EXPECT_THAT(PagesShown(), ElementsAre(true, false, false));
    ASSERT_TRUE(qb::test::Tap("Tab Requests"));
    EXPECT_EQ(group->SelectedIndex(), 1);
    EXPECT_THAT(PagesShown(), ElementsAre(false, true, false));
    EXPECT_THAT(TabsSelected(), ElementsAre(false, true, false));
    EXPECT_EQ(group->_buttons[1]->_text->GetColor(), group->_buttons[1]->_selectedTextColor);
    EXPECT_EQ(group->_buttons[0]->_text->GetColor(), group->_buttons[0]->_defaultTextColor);

    // The first call goes from 1 back to 0. The second leaves tab 0 selected and raises nothing,
    // instead of bouncing to 1 again.
    group->SelectPreviousIndex();
    group->SelectPreviousIndex();
    EXPECT_THAT(changed, ElementsAre(1, 0));
    EXPECT_THAT(PagesShown(), ElementsAre(true, false, false));
}

TEST_F(TabsTest, TappingTheSelectedTabRaisesAgainButSettingItDoesNot)
{
    // A tap on the selected tab counts as a selection: the event is raised, and the previous index
    // is 0 as well. Setting the same index from code is silent, so the list goes from 0 straight
    // to 2.
    ASSERT_TRUE(qb::test::Tap("Tab Friends"));
    EXPECT_THAT(changed, ElementsAre(0));
    EXPECT_EQ(group->PreviousSelectedIndex(), 0);
    group->SetSelectedIndex(0);
    group->SetSelectedIndex(2);
    EXPECT_THAT(changed, ElementsAre(0, 2));
    EXPECT_EQ(group->PreviousSelectedIndex(), 0);
}

TEST_F(TabsTest, AnIndexOutsideTheListsShowsNothingAndADisabledBarIgnoresTaps)
{
    // An index past the end is neither clamped nor refused: the earlier page is hidden, no other
    // takes its place and no tab looks selected.
    group->SetSelectedIndex(7);
    EXPECT_THAT(PagesShown(), ElementsAre(false, false, false));
    EXPECT_THAT(TabsSelected(), ElementsAre(false, false, false));
    group->SetSelectedIndex(0);
    group->SetEnabled(false);
    changed.clear();
    // Tap still returns true, because the button itself is pressed; it is the group that does not
    // act on it.
    ASSERT_TRUE(qb::test::Tap("Tab Invite"));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(group->SelectedIndex(), 0);
}

// Two toggles in a row object that also carries the group. The group is added after them and is
// not handed them; it finds them itself, as the count of 2 in the first test shows.
class TogglesTest : public qb::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        Build([this](GameObject* board) {
            auto* row = engine::RectTransform::CreateObject("Row", board);
            row->Stretch();
            first = qb::WidgetKit::Toggle("Stats", row->Owner(), Centre, { -200, 0 }, { 300, 80 }, "Stats");
            second = qb::WidgetKit::Toggle("Badges", row->Owner(), Centre, { 200, 0 }, { 300, 80 }, "Badges");
            group = row->Owner()->AddComponent<qb::ToggleButtonGroup>();
            return group;
        });
        // One listener serves both toggles and tells them apart by the sender.
        for (auto* toggle : { first, second })
            changes += toggle->OnStateChanged.Subscribe([this](qb::ToggleButton* sender, bool on) {
                changed.emplace_back(sender == first ? "Stats" : "Badges", on);
            });
    }

    qb::ToggleButton* first { nullptr };
    qb::ToggleButton* second { nullptr };
    qb::ToggleButtonGroup* group { nullptr };
    std::vector<std::pair<std::string, bool>> changed;
    engine::SubscriptionSet changes;
};

TEST_F(TogglesTest, TheGroupKeepsTheTappedToggleOnEvenWhenTheTapSwitchedItOff)
{
    EXPECT_EQ(group->Count(), 2u);
    ASSERT_TRUE(qb::test::Tap("Stats"));
    EXPECT_TRUE(first->IsOn());
    EXPECT_FALSE(second->IsOn());
    ASSERT_TRUE(qb::test::Tap("Badges"));
    EXPECT_FALSE(first->IsOn());
    EXPECT_TRUE(second->IsOn());
    EXPECT_EQ(second->Owner()->GetComponent<engine::Image>()->GetColor(), qb::WidgetKit::Palette::ToggleOn);
    // The toggle first switches itself off and raises that, then the group turns it on again
    // without an event. Stats going off at the earlier tap raised none either, which is why the
    // list has three entries and not five.
    ASSERT_TRUE(qb::test::Tap("Badges"));
    EXPECT_TRUE(second->IsOn());
    EXPECT_THAT(changed, ElementsAre(std::pair { std::string("Stats"), true }, std::pair { std::string("Badges"), true },
                             std::pair { std::string("Badges"), false }));
}

TEST_F(TogglesTest, IsOnFromCodeChangesTheLookWithoutAnEvent)
{
    first->SetIsOn(true);
    EXPECT_EQ(first->Owner()->GetComponent<engine::Image>()->GetColor(), qb::WidgetKit::Palette::ToggleOn);
    first->SetIsOn(false);
    EXPECT_EQ(first->Owner()->GetComponent<engine::Image>()->GetColor(), qb::WidgetKit::Palette::ToggleOff);
    EXPECT_TRUE(changed.empty());
}

TEST_F(TogglesTest, AnEmptyGroupWarns)
{
    // The group has no toggles below it, and the warning is there when Build returns, without a
    // tap or a step.
    Build([](GameObject* board) {
        return engine::RectTransform::CreateObject("Empty", board)->Owner()->AddComponent<qb::ToggleButtonGroup>();
    });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Empty toggle button group, nothing is assigned!"));
}

class GreyedButtonsTest : public qb::test::WidgetTest {};

TEST_F(GreyedButtonsTest, LabeledButtonGreysItsLabelFromTheStateChangeOn)
{
    auto* button = Build([](GameObject* board) {
        auto* rect = qb::WidgetFactory::Panel("Ready", board, Centre, { 0, 0 }, { 300, 90 }, qb::WidgetFactory::Palette::Accept);
        // Added before its label exists, so the label cannot be looked up at the moment of adding.
        auto* labeled = rect->Owner()->AddComponent<qb::LabeledButton>();
        qb::WidgetFactory::Label("Label", rect->Owner(), Centre, { 0, 0 }, { 300, 90 }, "Ready", 36);
        return labeled;
    });
    auto* label = button->Owner()->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(label->GetColor(), qb::LabeledButton::EnabledTextColor);
    // The colour follows within the call, so no Step is needed, unlike with the two kinds of
    // button below.
    button->SetInteractable(false);
    EXPECT_EQ(label->GetColor(), qb::LabeledButton::DisabledTextColor);
    button->SetInteractable(true);
    EXPECT_EQ(label->GetColor(), qb::LabeledButton::EnabledTextColor);
}

TEST_F(GreyedButtonsTest, LabeledButtonNewHalvesItsLabelOnlyOnAChangeOfTheFlag)
{
    auto* button = Build([](GameObject* board) {
        auto* made = qb::WidgetFactory::LabelledButton("Leave", board, Centre, { 0, 0 }, { 300, 90 }, "Leave",
            qb::WidgetFactory::Palette::Decline);
        // The button is already off when the component arrives, and the component acts on changes
        // only. Off at the start leaves alpha at 1, on leaves it at 1, and off again, the first
        // change to off, gives 0.5.
        made->SetInteractable(false);
        made->Owner()->AddComponent<qb::LabeledButtonNew>();
        return made;
    });
    auto* label = button->Owner()->GetComponentInChildren<engine::Text>();
    Step();
    EXPECT_EQ(label->GetColor().a, 1);
    button->SetInteractable(true);
    Step();
    EXPECT_EQ(label->GetColor().a, 1);
    button->SetInteractable(false);
    Step();
    EXPECT_EQ(label->GetColor().a, 0.5f);
}

TEST_F(GreyedButtonsTest, MutedButtonFollowsTheButtonsFlagNextFrame)
{
    auto* muted = Build([](GameObject* board) {
        auto* made = qb::WidgetFactory::LabelledButton("Gift", board, Centre, { 0, 0 }, { 300, 90 }, "Gift",
            qb::WidgetFactory::Palette::Neutral);
        auto* icon = qb::WidgetFactory::Panel("Icon", made->Owner(), { 0, 0.5f }, { 40, 0 }, { 50, 50 });
        // The icon is dimmed through this group; a button without one gets an error in the log
        // instead.
        icon->Owner()->AddComponent<engine::CanvasGroup>();
        return made->Owner()->AddComponent<qb::MutedButton>();
    });
    auto* button = muted->Owner()->GetComponent<engine::Button>();
    auto* icon = muted->Owner()->GetComponentInChildren<engine::CanvasGroup>();
    auto* label = muted->Owner()->GetComponentInChildren<engine::Text>();
    EXPECT_TRUE(muted->IsInteractable());
    button->SetInteractable(false);
    Step();
    EXPECT_EQ(icon->Alpha(), qb::MutedButton::MutedIconAlpha);
    EXPECT_EQ(label->GetColor(), qb::MutedButton::MutedLabelColor);
    // Changes the look alone, and at once. The button's own flag is still false, so the next frame
    // mutes the icon again; to enable it for good, the flag on the button has to be set.
    muted->SetIsInteractable(true);
    EXPECT_EQ(icon->Alpha(), 1);
    Step();
    EXPECT_FALSE(muted->IsInteractable());
    EXPECT_EQ(icon->Alpha(), qb::MutedButton::MutedIconAlpha);
}

TEST_F(GreyedButtonsTest, MutedButtonWithoutAnIconGroupLogsAnError)
{
    Build([](GameObject* board) {
        auto* made = qb::WidgetFactory::LabelledButton("Bare", board, Centre, { 0, 0 }, { 300, 90 }, "Bare",
            qb::WidgetFactory::Palette::Neutral);
        return made->Owner()->AddComponent<qb::MutedButton>();
    });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Icon should have canvas group!"));
}

class ViewButtonTest : public qb::test::WidgetTest {
protected:
    // Gives the navigator a Shop to open, so that the test can ask for it without the real screen.
    void AddScreens() override { AddStub(qb::ViewKey::Shop); }
};

TEST_F(ViewButtonTest, ATapOpensItsScreenAndAnUnassignedOneNothing)
{
    Build([](GameObject* board) {
        auto* help = qb::WidgetFactory::LabelledButton("Help", board, Centre, { -200, 0 }, { 300, 90 }, "Help",
            qb::WidgetFactory::Palette::Neutral);
        help->Owner()->AddComponent<qb::ViewButton>()->viewKey = qb::ViewKey::Shop;
        auto* none = qb::WidgetFactory::LabelledButton("Nothing", board, Centre, { 200, 0 }, { 300, 90 }, "Nothing",
            qb::WidgetFactory::Palette::Neutral);
        return none->Owner()->AddComponent<qb::ViewButton>();
    });
    // Pressed first, while the Shop is still closed, so that a screen opened by mistake would show
    // in the check. Its viewKey is left unassigned.
    ASSERT_TRUE(qb::test::Tap("Nothing"));
    EXPECT_FALSE(Navigator().IsOpen(qb::ViewKey::Shop));
    ASSERT_TRUE(qb::test::Tap("Help"));
    EXPECT_TRUE(Navigator().IsOpen(qb::ViewKey::Shop));
}

}

namespace {

// Settings the test can switch. Setting soundFx tells nobody; updated has to be raised afterwards
// for listeners to read it again.
class SwitchedSettings final : public qb::AccountSettings {
public:
    Switches Current() const override { return { soundFx, true, true }; }
    engine::Subscription OnSettingsUpdated(std::function<void()> listener) override { return updated.Subscribe(std::move(listener)); }
    bool soundFx { true };
    engine::Event<> updated;
};

class SoundButtonTest : public qb::test::WidgetTest {
protected:
    // The order counts: the settings are installed and the clips registered before the sound
    // manager is created, and its slots are filled while the build scope is still open.
    void SetUp() override
    {
        WidgetTest::SetUp();
        qb::AccountSettingsSeam.Install(settings);
        qb::SoundClips::RegisterAll();
        engine::BuildScope scope;
        auto* systems = engine::GameObject::Create("Systems");
        sound = systems->AddComponent<qb::SoundManager>();
        qb::SoundClips::FillSlots(*sound);
    }

    std::shared_ptr<SwitchedSettings> settings { std::make_shared<SwitchedSettings>() };
    qb::SoundManager* sound { nullptr };
};

TEST_F(SoundButtonTest, ATapPlaysItsSoundOnlyWhileSoundEffectsAreOn)
{
    Build([](GameObject* board) {
        auto* button = qb::WidgetFactory::LabelledButton("Spin", board, Centre, { 0, 0 }, { 300, 90 }, "Spin",
            qb::WidgetFactory::Palette::Accept);
        auto* sounding = button->Owner()->AddComponent<qb::SoundButton>();
        sounding->_soundToPlay = qb::SoundKey::SpinWheelTick;
        return sounding;
    });
    settings->updated.Raise();
    ASSERT_TRUE(qb::test::Tap("Spin"));
    Step();
    EXPECT_THAT(engine::Audio::Recording()->OneShots(), ElementsAre(qb::SoundClips::Path(qb::SoundKey::SpinWheelTick)));
    settings->soundFx = false;
    settings->updated.Raise();
    ASSERT_TRUE(qb::test::Tap("Spin"));
    Step();
    // The recording still holds the one sound of the first tap, so the second tap added none.
    EXPECT_EQ(engine::Audio::Recording()->OneShots().size(), 1u);
}

}
