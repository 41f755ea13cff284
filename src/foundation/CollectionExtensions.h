#pragma once

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class ListExtensions final {
public:
    template <typename T>
    static T Shift(std::vector<T>& source)
    {
        if (source.empty())
            throw std::out_of_range("source");
        T first = std::move(source.front());
        source.erase(source.begin());
        return first;
    }

    // Sets the item at index unless the index is -1; returns the index either way.
    template <typename T, typename Value>
    static int ReplaceItemAt(std::vector<T>& source, int index, Value&& value)
    {
        if (index != -1)
            source.at(static_cast<size_t>(index)) = std::forward<Value>(value);
        return index;
    }
};

class DictionaryExtensions final {
public:
    // A new dictionary with the same pairs; values are copied as they are (shared pointers stay shared).
    template <typename Map>
    static Map DeepCopy(const Map& source) { return Map(source.begin(), source.end()); }
};

class RandomExtensions final {
public:
    // Fisher-Yates from the end; next(n) draws an integer in [0, n).
    template <typename Next, typename T>
    static void Shuffle(Next&& next, std::vector<T>& items)
    {
        size_t n = items.size();
        while (n > 1) {
            const auto k = static_cast<size_t>(next(static_cast<int>(n)));
            --n;
            std::swap(items[n], items[k]);
        }
    }

    template <typename T>
    static void Shuffle(std::mt19937& generator, std::vector<T>& items)
    {
        Shuffle([&generator](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); }, items);
    }
};

class MathExtensions final {
public:
    // 0 is "0", 1 to 7 are Roman numerals, anything else the empty text.
    static std::string ToRomanLetter(int32_t value)
    {
        static constexpr const char* Letters[] = { "0", "I", "II", "III", "IV", "V", "VI", "VII" };
        return value >= 0 && value <= 7 ? Letters[value] : "";
    }
};

}
