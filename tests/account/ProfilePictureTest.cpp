/*
 * Runs the picture loader against a local social network and checks which sprite its Image ends up
 * showing. The fixture first installs a player who holds a token and a download answer, and the
 * tests then build loaders, call Load and let time pass with Run. The sprite named "default" marks
 * the cases where no picture arrived, so the tests read names first and compare pixels only after
 * a download has succeeded.
 */
#include "AccountFixture.h"
#include "account/AccountAnswers.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/FacebookImageLoader.h"

namespace {

// The player holds a social-network token; built-in avatars and the default are named sprites.
struct TokenHolder final : qb::PlayerPictures {
    SpritePtr AvatarSprite(int) const override { return nullptr; }
    SpritePtr DefaultAvatar() const override { return defaultAvatar; }
    bool HasFacebookAccessToken() const override { return true; }
    SpritePtr defaultAvatar { std::make_shared<engine::Sprite>(engine::Sprite { "default", "default", 64, 64 }) };
};

class ProfilePictureTest : public qb::test::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        qb::PlayerPicturesSeam.Install(pictures);
        qb::PictureDownloadsSeam.Install(std::make_shared<qb::SocialPictureDownloads>());
    }

    // Shown looks for the Image on the loader's own object, so both components are added to one
    // owner.
    qb::FacebookImageLoader* Loader(const std::string& name)
    {
        engine::BuildScope scope;
        auto* rect = engine::RectTransform::CreateObject(name);
        rect->Owner()->AddComponent<engine::Image>();
        return rect->Owner()->AddComponent<qb::FacebookImageLoader>();
    }

    // Returns a borrowed pointer that does not keep the sprite alive, so ask again after a picture
    // may have changed.
    static const engine::Sprite* Shown(qb::FacebookImageLoader* loader)
    {
        return loader->GetComponent<engine::Image>()->GetSprite().get();
    }

    std::shared_ptr<TokenHolder> pictures { std::make_shared<TokenHolder>() };
    engine::ConsoleCapture console;
};

TEST_F(ProfilePictureTest, TheLocalNetworkAnswersWithAPortraitDrawnFromTheId)
{
    auto* first = Loader("First");
    auto* again = Loader("Again");
    auto* other = Loader("Other");
    first->Load("10150", 0);
    again->Load("10150", 0);
    other->Load("20240", 0);
    EXPECT_EQ(Shown(first)->name, "default") << "the default until the answer comes";
    Run(0.2);
    ASSERT_EQ(Shown(first)->name, "Profile Picture");
    EXPECT_EQ(Shown(first)->width, 256);
    // Four values per pixel: 256 x 256 x 4 = 262,144.
    EXPECT_EQ(Shown(first)->pixels->size(), 256u * 256u * 4u);
    EXPECT_EQ(*Shown(first)->pixels, *Shown(again)->pixels) << "the same id, the same picture";
    EXPECT_NE(*Shown(first)->pixels, *Shown(other)->pixels);
    // Two loaders with the same id still make two queries; nothing is shared between them.
    EXPECT_EQ(social->GraphQueries(), (std::vector<std::string> { "10150/picture?type=large", "10150/picture?type=large",
                                          "20240/picture?type=large" }));
}

TEST_F(ProfilePictureTest, AFailedDownloadKeepsTheDefault)
{
    social->SetPictureError("HTTP 500");
    auto* loader = Loader("Avatar");
    loader->Load("10150", 0);
    Run(0.2);
    EXPECT_EQ(Shown(loader)->name, "default");
    EXPECT_TRUE(console.Contains(engine::LogLevel::Warning, "GetPictureCallback error = HTTP 500"));
}

TEST_F(ProfilePictureTest, AnIdThatWouldReachAnotherGraphPathIsRefused)
{
    // Every id here holds a slash, a question mark or a space, which a plain id does not.
    for (const char* id : { "me/friends?fields=id,name&x=", "10150?redirect=0", "../me", "10 150" }) {
        auto* loader = Loader(id);
        loader->Load(id, 0);
        Run(0.2);
        EXPECT_EQ(Shown(loader)->name, "default") << id;
    }
    // Checked after the loop, so it proves that none of the four ids got as far as a query.
    EXPECT_TRUE(social->GraphQueries().empty());
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "not a plain social id"));
}

}
