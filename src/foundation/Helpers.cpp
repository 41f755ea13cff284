/*
 * Holds helpers for showing and destroying objects, reading result codes from replies, writing
 * amounts and converting positions through the main camera. Shortened amounts travel as a Decimal,
 * an integer with a power-of-ten scale, so dividing an integer amount by its unit only moves the
 * scale. The integer and double versions both end in WriteShortened, which rounds and places the
 * point. The position conversions get their camera from RequireCamera, which throws when there is
 * none.
 */
#include "foundation/Helpers.h"

#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qb {

namespace {

constexpr std::array<int64_t, 19> PowersOfTen = [] {
    std::array<int64_t, 19> powers {};
    int64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        // Skips the multiplication after the last entry, 10^18, since 10^19 does not fit in
        // int64_t and the overflow would stop the compile-time evaluation.
        if (power <= std::numeric_limits<int64_t>::max() / 10)
            power *= 10;
    }
    return powers;
}();

std::string GroupThousands(std::string_view digits)
{
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" gets one with 6
        // and with 3 left, giving "1,234,567". The test on i keeps "123" from starting with a
        // comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// An exact decimal: mantissa * 10^-scale. A negative scale stands for trailing zeros.
struct Decimal {
    int64_t mantissa { 0 };
    int scale { 0 };

    void Normalize()
    {
        // Stopping at scale 0 keeps the zeros of whole numbers and ends the loop for a zero
        // mantissa. 1500 with scale 3 becomes 15 with scale 1.
        while (scale > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
        }
    }
};

// Banker's rounding of value / 10^digits, for a non-negative value.
int64_t DivideRoundingToEven(int64_t value, int digits)
{
    if (digits > 18)
        return 0; // value < 2^63 < 10^19 / 2: always below half
    const int64_t divisor = PowersOfTen[static_cast<size_t>(digits)];
    int64_t quotient = value / divisor;
    const int64_t remainder = value % divisor;
    const int64_t rest = divisor - remainder; // compare remainder with divisor / 2 without overflow
    // An exact half goes to the even neighbour: 125 / 10 gives 12 and 135 / 10 gives 14.
    if (remainder > rest || (remainder == rest && quotient % 2 != 0))
        ++quotient;
    return quotient;
}

// The shortened number: rounded to two decimals (kept, trailing zeros included) when it
// has more, written as it stands otherwise.
std::string WriteShortened(Decimal value, const char* unit)
{
    value.Normalize();
    const bool negative = value.mantissa < 0;
    int64_t magnitude = negative ? -value.mantissa : value.mantissa;
    int scale = value.scale;
    // Zeros that rounding produces are not stripped again: 1,999,999 in millions gives "2.00M",
    // while 2,000,000 was normalised to 2 and gives "2M".
    if (scale > 2) {
        magnitude = DivideRoundingToEven(magnitude, scale - 2);
        scale = 2;
    }
    std::string digits = std::to_string(magnitude);
    if (scale < 0)
        digits.append(static_cast<size_t>(-scale), '0');
    else if (scale > 0) {
        // Pads with zeros so that a digit stands before the point: 5 with scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= static_cast<size_t>(scale))
            digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    }
    return (negative ? "-" : "") + digits + unit;
}

std::string Shortened(int64_t amount, int unitExponent, const char* unit)
{
    return WriteShortened(Decimal { amount, unitExponent }, unit);
}

// A double as a decimal of at most 15 significant digits.
Decimal ToDecimal(double value)
{
    char buffer[32];
    // Needs a finite value, because the text of an infinity or NaN has no exponent to find. 1500
    // prints as "1.50000000000000e+03", is read as 150000000000000 with scale 11 and normalises to
    // 1500 with scale 0.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    // "d.dddddddddddddde±x": the sign, 15 digits and the exponent.
    std::string text = buffer;
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    const size_t exponentAt = text.find('e');
    const int exponent = std::stoi(text.substr(exponentAt + 1));
    std::string digits = text.substr(0, 1) + text.substr(2, exponentAt - 2);
    Decimal decimal { std::stoll(digits), 14 - exponent };
    if (negative)
        decimal.mantissa = -decimal.mantissa;
    decimal.Normalize();
    return decimal;
}

}

void Helpers::SetActive(const engine::Component* component, bool active)
{
    if (component)
        SetActive(component->Owner(), active);
}

void Helpers::SetActive(engine::GameObject* object, bool active)
{
    if (object)
        object->SetActive(active);
}

void Helpers::DestroyChildren(engine::GameObject* parent)
{
    // The children are collected first, so the walk by index does not depend on what destroying
    // does to the child list.
    std::vector<engine::GameObject*> children;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        children.push_back(parent->Child(i));
    for (auto* child : children)
        engine::Destroy(child);
}

void Helpers::DestroyChildren(const engine::Component* parent) { DestroyChildren(parent->Owner()); }

bool Helpers::IsSuccess(const nlohmann::json& reply)
{
    // A reply without "result" makes at() throw, so it is reported as an exception and not as
    // false.
    const auto result = JsonExtensions::ReadInteger(reply.at("result"), "result",
        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return result == Results::Success;
}

int32_t Helpers::GetResult(const nlohmann::json& reply) { return JsonExtensions::GetInt(reply, "result", 1); }

std::string Helpers::ToCurrency(int64_t amount)
{
    const bool negative = amount < 0;
    // Negated as unsigned because the lowest int64_t has no positive counterpart; -2^63 correctly
    // becomes 2^63.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    return (negative ? "-" : "") + GroupThousands(std::to_string(magnitude));
}

std::string Helpers::ToCurrencyWithK(int64_t amount)
{
    // Negative amounts also end here and are written in full, whatever their size.
    if (amount < 1'000)
        return ToCurrency(amount);
    if (amount < 1'000'000)
        return Shortened(amount, 3, "K");
    if (amount < 1'000'000'000)
        return Shortened(amount, 6, "M");
    if (amount < 1'000'000'000'000)
        return Shortened(amount, 9, "B");
    if (amount < 1'000'000'000'000'000)
        return Shortened(amount, 12, "T");
    // No larger unit follows, so the number before the letter may grow: the highest int64_t gives
    // "9223.37Q".
    return Shortened(amount, 15, "Q");
}

std::string Helpers::ToCurrencyWithK(double amount)
{
    if (!std::isfinite(amount))
        return "0";
    auto divided = [amount](int exponent) {
        Decimal value = ToDecimal(amount);
        // Raising the scale divides by 10^exponent without touching the digits: 2,500,000 with 6
        // added reads as 2.5.
        value.scale += exponent;
        return value;
    };
    if (amount >= 1e15)
        return WriteShortened(divided(15), "Q");
    if (amount >= 1e12)
        return WriteShortened(divided(12), "T");
    if (amount >= 1e9)
        return WriteShortened(divided(9), "B");
    if (amount >= 1e6)
        return WriteShortened(divided(6), "M");
    if (amount >= 1e3)
        return WriteShortened(ToDecimal(amount / 1'000), "K");
    // All negative values come this way too; 400 characters hold the longest double, 309 digits
    // and a sign.
    char buffer[400];
    // round takes halves away from zero, so 2.5 gives "3"; the format alone would normally give
    // "2".
    std::snprintf(buffer, sizeof buffer, "%.0f", std::round(amount));
    std::string digits = buffer;
    const bool negative = digits[0] == '-';
    if (negative)
        digits.erase(0, 1);
    // Tested after the sign is removed, so -0.4 reads "0" and not "-0".
    if (digits == "0")
        return "0";
    return (negative ? "-" : "") + GroupThousands(digits);
}

std::string Helpers::ToCurrencyWithM(int64_t amount)
{
    // There is no thousands step: 950,000 stays "950,000" and 1,250,000 becomes "1.25M". Billions
    // are the last unit, so two trillion read "2000B".
    if (amount < 1'000'000)
        return ToCurrency(amount);
    if (amount < 1'000'000'000)
        return Shortened(amount, 6, "M");
    return Shortened(amount, 9, "B");
}

namespace {

engine::Camera& RequireCamera()
{
    engine::Camera* camera = Helpers::Camera();
    if (!camera)
        throw std::runtime_error("No main camera in the scene");
    return *camera;
}

}

engine::Camera* Helpers::Camera()
{
    static engine::Handle<engine::Camera> cached;
    // The main camera is looked up only while the handle tests false, so a call that found none is
    // followed by a new try.
    if (!cached)
        cached = engine::Camera::Main();
    return cached.Get();
}

engine::Vector2 Helpers::GetScreenPosFromWorld(const engine::Transform* transform)
{
    return RequireCamera().WorldToScreenPoint(transform->Position()).XY();
}

engine::Vector3 Helpers::ScreenToWorldPoint(engine::Vector3 screenPoint)
{
    return RequireCamera().ScreenToWorldPoint(screenPoint);
}

engine::Vector2 Helpers::GetWorldPositionOfCanvasElement(const engine::RectTransform* rect)
{
    // The element's position is taken as screen coordinates, which the camera then maps into the
    // world.
    return RequireCamera().ScreenToWorldPoint(rect->Position().XY()).XY();
}

}
