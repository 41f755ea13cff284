// Every widget of the kit laid out on one canvas and drawn, for a person to look at; the
// test checks that the picture was written and that no widget reaches off the screen.
#include "../WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "platform/LocalSocialNetwork.h"
#include "ui/BadgeNotification.h"
#include "ui/ChipLabel.h"
#include "ui/ConfettiFX.h"
#include "ui/DecorativeMotions.h"
#include "ui/FlyInAnimation.h"
#include "ui/GemBalance.h"
#include "ui/GenericRewardItem.h"
#include "ui/IncreasingText.h"
#include "ui/MaterialEffects.h"
#include "ui/ProgressBar.h"
#include "ui/ScrollingBackground.h"
#include "ui/StreakIcon.h"
#include "ui/TabGroup.h"
#include "ui/ToggleButton.h"
#include "ui/UserGemContainer.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"
#include "ui/ZoomScroller.h"

#include <filesystem>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using qb::WidgetFactory;
using qb::WidgetKit;

// Anchors count y upwards, so 1 is the top edge, and offsets from this anchor are negative to go
// down.
constexpr Vector2 TopLeft { 0, 1 };
constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Color Felt { 0.07f, 0.3f, 0.19f, 1 };
constexpr Color Cream { 0.96f, 0.94f, 0.89f, 1 };

// Gives a constant balance, equal to the Gems row of the gallery. The empty subscription means
// that no update is ever announced.
struct FixedGems final : qb::GemBalance {
    int Gems() const override { return 36; }
    engine::Subscription SubscribeToGemsUpdated(std::function<void()>) override { return {}; }
};

class WidgetGalleryTest : public qb::test::WidgetTest {
protected:
    // The art and the gem balance are in place before Build creates the first widget that may ask
    // for them.
    void SetUp() override
    {
        WidgetTest::SetUp();
        engine::Art::RegisterAll();
        qb::GemBalanceSeam.Install(std::make_shared<FixedGems>());
    }

    // A captioned frame with its top-left corner at `corner` (pixels from the screen's top left).
    static GameObject* Section(GameObject* board, const std::string& caption, Vector2 corner, Vector2 size)
    {
        // Panels are placed by their centre with y upwards, while callers give a top-left corner
        // with y downwards. A corner of 30, 30 and a size of 900 by 250 put the centre at 480,
        // -155.
        auto* frame = WidgetFactory::Panel(caption, board, TopLeft, { corner.x + size.x / 2, -corner.y - size.y / 2 }, size,
            { 0, 0, 0, 0.28f });
        WidgetFactory::Label("Caption", frame->Owner(), { 0.5f, 1 }, { 0, -22 }, { size.x - 20, 36 }, caption, 24,
            engine::TextAnchor::MiddleLeft, Cream);
        return frame->Owner();
    }

    static void BuildControls(GameObject* board)
    {
        auto* tabs = Section(board, "Tabs and toggles", { 30, 30 }, { 900, 250 });
        WidgetKit::Tabs("Tabs", tabs, { 0.5f, 1 }, { 0, -100 }, { 840, 80 }, { "Friends", "Requests", "Invite" });
        WidgetKit::Toggle("Music", tabs, { 0.5f, 0 }, { -220, 60 }, { 260, 70 }, "Music");
        WidgetKit::Toggle("Sound", tabs, { 0.5f, 0 }, { 80, 60 }, { 260, 70 }, "Sound");
        WidgetFactory::LabelledButton("Accept", tabs, { 1, 0 }, { -100, 60 }, { 160, 70 }, "Play",
            WidgetFactory::Palette::Accept);

        auto* money = Section(board, "Balances", { 960, 30 }, { 930, 250 });
        const std::tuple<const char*, qb::CurrencyType, int64_t> balances[] { { "Chips", qb::CurrencyType::Chip, 125400 },
            { "Gems", qb::CurrencyType::Gem, 36 }, { "Keys", qb::CurrencyType::Key, 3 } };
        for (int i = 0; i < 3; ++i) {
            auto [name, currency, amount] = balances[i];
            // Rows are 56 apart and 44 high, at -100, -156 and -212, which leaves 12 pixels
            // between them.
            WidgetKit::Currency(name, money, TopLeft, { 140, -100 - 56.0f * float(i) }, { 240, 44 }, currency)->SetValue(amount);
        }
        WidgetKit::GemHeader("Gem Header", money, TopLeft, { 785, -100 }, { 260, 60 });
        WidgetKit::Streak("Streak", money, TopLeft, { 480, -190 }, 64, "Win streak: 4 in a row");
        auto* inbox = WidgetFactory::LabelledButton("Inbox", money, TopLeft, { 780, -190 }, { 180, 70 }, "Inbox",
            WidgetFactory::Palette::Neutral);
        WidgetKit::Badge(inbox->Owner(), qb::NotificationType::Count)->SetCount(3);
    }

    static void BuildRewards(GameObject* board)
    {
        auto* rewards = Section(board, "Rewards and progress", { 30, 310 }, { 900, 330 });
        const qb::GenericReward shown[] { qb::GenericReward::CreateChipReward(5000), qb::GenericReward::CreateReward(12, "gem"),
            qb::GenericReward::CreateKeyReward(2) };
        // Tiles are centred at 110, 300 and 490 and are 170 wide, so 20 pixels separate them.
        for (int i = 0; i < 3; ++i)
            WidgetKit::RewardTile("Reward " + std::to_string(i), rewards, TopLeft, { 110 + 190.0f * float(i), -170 }, { 170, 200 })
                ->SetReward(shown[i]);
        auto* low = WidgetKit::Bar("Level", rewards, TopLeft, { 720, -120 }, { 300, 40 });
        // Set before the values so that they are shown in this form: 1 of 8 is 12.5 per cent. The
        // League bar below leaves the flag alone, so the picture has both forms side by side.
        low->showAsPercentage = true;
        low->SetValues(1, 8, false);
        auto* high = WidgetKit::Bar("League", rewards, TopLeft, { 720, -190 }, { 300, 40 });
        high->SetValues(3, 8, false);
        auto* count = WidgetFactory::Label("Counting", rewards, TopLeft, { 720, -260 }, { 300, 50 }, "", 34,
            engine::TextAnchor::MiddleCenter, Cream);
        auto* counting = count->Owner()->AddComponent<qb::IncreasingText>();
        // Turned off, with the prefix set, before Set supplies the number, so that enabling the
        // label does not start a count of its own.
        counting->_animateOnEnable = false;
        counting->_prefix = "+";
        counting->Set(2500);
    }

    static void BuildCarousel(GameObject* board)
    {
        auto* section = Section(board, "Carousel", { 960, 310 }, { 930, 330 });
        auto* carousel = WidgetKit::Carousel("Carousel", section, { 0.5f, 0 }, { 0, 140 }, { 880, 250 }, 280);
        // There are more items than fit into the view at once, so the picture also shows the mask
        // at work. The test leaves masked graphics out of its bounds check.
        for (const char* saloon : { "Bronze", "Silver", "Gold", "Diamond" }) {
            auto* item = WidgetKit::CarouselItem(carousel, saloon, WidgetKit::Palette::Tile);
            WidgetFactory::Label("Name", item->Owner(), Centre, { 0, 0 }, { 260, 60 }, saloon, 36,
                engine::TextAnchor::MiddleCenter, Cream);
        }
    }

    static void BuildEffects(GameObject* board, const std::shared_ptr<const engine::Sprite>& portrait)
    {
        auto* effects = Section(board, "Fly-ins and effects", { 30, 670 }, { 1860, 380 });
        // Fully transparent: the panel just gives the fly-in an area of its own, 600 by 300, and
        // the XP box does the same next to it.
        auto* flyBox = WidgetFactory::Panel("Fly-in Box", effects, TopLeft, { 330, -210 }, { 600, 300 }, { 0, 0, 0, 0 });
        WidgetKit::CurrencyFlyIn("Chips Fly-in", flyBox->Owner(), qb::CurrencyType::Chip);
        auto* xpBox = WidgetFactory::Panel("XP Box", effects, TopLeft, { 960, -210 }, { 600, 300 }, { 0, 0, 0, 0 });
        WidgetKit::XpFlyIn("XP Fly-in", xpBox->Owner());

        auto* glowing = WidgetFactory::LabelledButton("Free Spin", effects, TopLeft, { 1420, -140 }, { 240, 80 }, "FREE SPIN",
            WidgetFactory::Palette::Accept);
        // Three effects share one button, so the picture also shows whether they get along on the
        // same object.
        glowing->Owner()->AddComponent<qb::GlowingImage>();
        glowing->Owner()->AddComponent<qb::ShiningImage>();
        glowing->Owner()->AddComponent<qb::VibratingBounce>();
        auto* chest = WidgetFactory::Panel("Chest", effects, TopLeft, { 1420, -280 }, { 110, 90 }, { 0.55f, 0.36f, 0.18f, 1 });
        chest->Owner()->AddComponent<qb::BouncingUp>();

        auto* picture = WidgetFactory::Panel("Profile Picture", effects, TopLeft, { 1700, -180 }, { 200, 200 }, Color::White());
        picture->Owner()->GetComponent<engine::Image>()->SetSprite(portrait);
        WidgetFactory::Label("Name", effects, TopLeft, { 1700, -310 }, { 240, 40 }, "Profile picture", 24,
            engine::TextAnchor::MiddleCenter, Cream);

        auto* confetti = engine::RectTransform::CreateObject("Confetti", effects);
        confetti->Place(TopLeft, { 1420, -200 }, { 10, 10 });
        auto* emitter = confetti->Owner()->AddComponent<engine::ParticleEmitter>();
        emitter->SetBurst(40);
        emitter->SetSpeed(260);
        emitter->SetLifetime(3);
        emitter->SetSize(22, 16);
        emitter->SetGravity({ 0, -260 });
        emitter->SetColor({ 0.95f, 0.8f, 0.25f, 1 }, { 0.95f, 0.3f, 0.5f, 0.6f });
        // A fixed seed makes the particles take the same paths in each run, so pictures from
        // different runs can be compared.
        emitter->SetSeed(7);
        confetti->Owner()->AddComponent<qb::ConfettiFX>();
    }

    // Fetches the sample picture and wraps it as a sprite. Returns null if no answer arrives
    // within the one step, which the test checks before it builds anything.
    std::shared_ptr<const engine::Sprite> Portrait()
    {
        platform::LocalSocialNetwork social;
        std::shared_ptr<engine::Sprite> sprite;
        // The callback writes to a local by reference, so the step that lets the answer arrive has
        // to run before this function returns.
        social.GraphGetPicture("10150/picture?type=large", [&](const platform::SocialPictureResult& result) {
            sprite = std::make_shared<engine::Sprite>();
            sprite->name = "portrait";
            sprite->width = result.Width;
            sprite->height = result.Height;
            sprite->pixels = result.Rgba;
        });
        Step();
        return sprite;
    }
};

TEST_F(WidgetGalleryTest, EveryWidgetOfTheKitIsDrawnOnScreen)
{
    // Done outside the builder because it needs an engine step of its own, and the scene is not to
    // be stepped while it is half built.
    auto portrait = Portrait();
    ASSERT_TRUE(portrait);
    Build([&](GameObject* board) {
        // Created first, so it is drawn first and lies behind the sections.
        auto* felt = engine::RectTransform::CreateObject("Felt", board);
        felt->Stretch();
        felt->Owner()->AddComponent<engine::RawImage>()->SetColor(Felt);
        BuildControls(board);
        BuildRewards(board);
        BuildCarousel(board);
        BuildEffects(board, portrait);
        return board;
    });
    qb::test::FindObject("Sound")->GetComponent<qb::ToggleButton>()->SetIsOn(true);
    ASSERT_TRUE(qb::test::Tap("Tab Requests"));
    // The count agrees with the text given to the icon, which speaks of 4 in a row.
    qb::test::FindObject("Streak")->GetComponent<qb::StreakIcon>()->SetCount(4);
    ASSERT_TRUE(qb::test::Tap("Streak"));
    auto* chips = qb::test::FindObject("Chips Fly-in")->GetComponent<qb::MovingCurrencyAnimation>();
    auto* xp = qb::test::FindObject("XP Fly-in")->GetComponent<qb::MovingXPAnimation>();
    // Changed before Animate, so that the animation starts with the new setting.
    xp->isModalActive = false;
    // Starts at the amount in the Chips row and adds 5000, the size of the chip reward shown above
    // it. XP rises by 250.
    chips->Animate({ 200, 420, 0 }, 125400, 130400);
    xp->Animate({ 900, 420, 0 }, 40, 290);
    qb::test::FindObject("Confetti")->GetComponent<qb::ConfettiFX>()->Play();
    // Pulls the carousel 300 pixels to the left from its centre, so it is drawn in a scrolled
    // position.
    qb::test::Drag(qb::test::ScreenCenterOf(qb::test::FindObject("Carousel")), qb::test::ScreenCenterOf(qb::test::FindObject("Carousel")) - Vector2 { 300, 0 }, 10);
    // Long enough for the movements to be well under way, yet only half of the lifetime of 3 given
    // to the confetti, so its particles are still there to be drawn.
    Seconds(1.5);

    // What a mask hides (the carousel's items beyond its view) does not count.
    for (const auto& entry : engine::UiTree::GraphicsInDrawingOrder()) {
        const auto rect = entry.graphic->GetRectTransform()->WorldRect();
        const auto& clip = entry.clip;
        // A graphic is skipped if it lies wholly outside its clip, or if the clip is narrower than
        // 1900, which means that a mask smaller than the 1920-pixel screen applies. Items in the
        // 880-wide carousel are thus left out even where they are visible.
        const bool clipped = rect.XMax() <= clip.XMin() || rect.XMin() >= clip.XMax() || clip.width < 1900;
        if (!entry.visible || clipped)
            continue;
        const std::string name = entry.graphic->Owner()->Name();
        // One pixel of slack on each side of 1920 by 1080 absorbs rounding and keeps full-screen
        // graphics from failing.
        EXPECT_TRUE(rect.XMin() >= -1 && rect.XMax() <= 1921 && rect.YMin() >= -1 && rect.YMax() <= 1081) << name << " is off the screen";
    }

    engine::SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(engine::UiTree::BuildDrawList());
    const auto folder = std::filesystem::temp_directory_path() / "quillbrook-widgets";
    // Does nothing if the folder is left from an earlier run.
    std::filesystem::create_directories(folder);
    const auto file = folder / "widget-gallery.png";
    ASSERT_TRUE(renderer.SavePng(file));
    // A picture of a single flat colour compresses to far less than this, so the size tells a
    // drawn gallery from a blank one without comparing pixels.
    EXPECT_GT(std::filesystem::file_size(file), 20000u);
}

}
