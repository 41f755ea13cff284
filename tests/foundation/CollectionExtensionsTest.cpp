#include "foundation/CollectionExtensions.h"
#include "foundation/Helpers.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace qb {
namespace {

TEST(ListHelpersTest, PopShiftAndSlice)
{
    std::vector<int> items { 1, 2, 3 };
    EXPECT_EQ(Helpers::Pop(items), 1);
    EXPECT_EQ(ListExtensions::Shift(items), 2);
    EXPECT_EQ(items, std::vector<int> { 3 });

    std::vector<int> copy = Helpers::Slice(items);
    copy.push_back(4);
    EXPECT_EQ(items.size(), 1u);

    std::vector<int> none;
    try {
        Helpers::Pop(none);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "List is empty.");
    }
    EXPECT_THROW(ListExtensions::Shift(none), std::out_of_range);
}

TEST(ListHelpersTest, Entries)
{
    EXPECT_EQ(Helpers::Entries(std::vector<int> { 1, 2, 3 }, ", "), "1, 2, 3");
    EXPECT_EQ(Helpers::Entries(std::vector<std::string> { "a" }, ", "), "a");
    EXPECT_EQ(Helpers::Entries(std::vector<int> {}, ", "), ""); // empty, not an error
}

TEST(ListHelpersTest, ReplaceItemAt)
{
    std::vector<int> items { 1, 2, 3 };
    EXPECT_EQ(ListExtensions::ReplaceItemAt(items, -1, 9), -1);
    EXPECT_EQ(items, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(ListExtensions::ReplaceItemAt(items, 1, 9), 1);
    EXPECT_EQ(items, (std::vector<int> { 1, 9, 3 }));
    EXPECT_THROW(ListExtensions::ReplaceItemAt(items, 3, 9), std::out_of_range);
}

TEST(DictionaryExtensionsTest, DeepCopySharesValues)
{
    std::map<int, std::shared_ptr<int>> source { { 1, std::make_shared<int>(5) } };
    auto copy = DictionaryExtensions::DeepCopy(source);
    copy[2] = nullptr;
    EXPECT_EQ(source.size(), 1u);
    EXPECT_EQ(copy.at(1), source.at(1));
}

TEST(RandomExtensionsTest, ShuffleFromTheEnd)
{
    std::vector<std::string> items { "a", "b", "c" };
    RandomExtensions::Shuffle([](int) { return 0; }, items);
    EXPECT_EQ(items, (std::vector<std::string> { "b", "c", "a" }));

    std::vector<int> one { 7 };
    RandomExtensions::Shuffle([](int) -> int { throw std::logic_error("not drawn"); }, one);

    std::mt19937 generator(3);
    std::vector<int> many { 1, 2, 3, 4, 5, 6 };
    RandomExtensions::Shuffle(generator, many);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int> { 1, 2, 3, 4, 5, 6 }));
}

TEST(MathExtensionsTest, RomanLetters)
{
    const std::vector<std::pair<int, std::string>> cases { { 0, "0" }, { 1, "I" }, { 4, "IV" }, { 7, "VII" }, { 8, "" },
        { -1, "" } };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(MathExtensions::ToRomanLetter(value), text) << value;
}

}
}
