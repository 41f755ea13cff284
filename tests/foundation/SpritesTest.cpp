/*
 * Fixes the resource paths built for sprites and checks which sprites the sprite manager logs when
 * it starts. The path functions are plain string building and need no engine. The manager test
 * registers sprites first, adds the component, and lets one frame run so that it starts and logs.
 */
#include "foundation/SpriteManager.h"
#include "foundation/SpritePaths.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/EngineFixture.h"

namespace qb {
namespace {

TEST(SpritePathsTest, Layout)
{
    // DefaultAvatar is a C string, so it is compared by content; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(SpritePaths::DefaultAvatar, "Sprites/Avatars/Avatar-Default");
    EXPECT_EQ(SpritePaths::Avatar(12), "Sprites/Avatars/Avatar-12");
    EXPECT_EQ(SpritePaths::AvatarBySpriteName("Avatar-3"), "Sprites/Avatars/Avatar-3");
    // The size picks the suffix: none for Large, @0,5x for Normal and @0,25x for Small, with a
    // comma as the decimal mark.
    EXPECT_EQ(SpritePaths::Chest(2, SpritePaths::ChestSize::Large), "Sprites/Chests/chest_tier_2");
    EXPECT_EQ(SpritePaths::Chest(2, SpritePaths::ChestSize::Normal), "Sprites/Chests/chest_tier_2@0,5x");
    EXPECT_EQ(SpritePaths::Chest(2, SpritePaths::ChestSize::Small), "Sprites/Chests/chest_tier_2@0,25x");
    EXPECT_EQ(SpritePaths::Saloon(4), "Sprites/Lobby/Saloons/saloon_4@0,5x");
    EXPECT_EQ(SpritePaths::SaloonTableContainer(1), "Sprites/Lobby/Saloons/saloon_table_container_1@0,5x");
    EXPECT_EQ(SpritePaths::SaloonTableItemBackground(3), "Sprites/Lobby/Saloons/saloon_table_item_bg_3@0,5x");
    EXPECT_EQ(SpritePaths::TemplateRenderer(5), "Sprites/Lobby/Saloons/template_renderer_5@0,5x");
    EXPECT_EQ(SpritePaths::LeagueBadge("league_badge_gold"), "Sprites/Leagues/league_badge_gold");
    // An empty badge name falls back to the unknown badge, so the path never ends at the bare
    // folder.
    EXPECT_EQ(SpritePaths::LeagueBadge(""), "Sprites/Leagues/league_badge_unknown");
    EXPECT_EQ(SpritePaths::GiftItem("rose"), "Sprites/Gifts/Items/rose@0,5x");
}

class SpriteManagerTest : public test::EngineTest {};

TEST_F(SpriteManagerTest, LogsTheSpritesOfItsFolderWhenItStarts)
{
    engine::Resources::RegisterSprite({ "card_back", "gin/card_back", 10, 10 });
    // A sprite in a subfolder counts as part of the folder and is logged by its name, not its
    // path.
    engine::Resources::RegisterSprite({ "felt", "gin/table/felt", 10, 10 });
    // The path starts with the letters gin but lies in another folder, so a prefix test without
    // the slash would wrongly accept it.
    engine::Resources::RegisterSprite({ "other", "ginger/other", 10, 10 });
    engine::GameObject::Create("Sprites")->AddComponent<SpriteManager>();
    Step();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "sprite.name: card_back"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "sprite.name: felt"));
    EXPECT_FALSE(Console().ContainsText("other"));
}

}
}
