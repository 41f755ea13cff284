#pragma once

#include "engine/Math.h"

#include <string>

namespace qb {

// The account screens' shared look: the anchors their builders use most and the felt,
// gold and cream of the card table.
namespace look {
inline constexpr engine::Vector2 Centre { 0.5f, 0.5f };
inline constexpr engine::Vector2 Top { 0.5f, 1 };
inline constexpr engine::Color Felt { 0.13f, 0.33f, 0.24f, 1 };
inline constexpr engine::Color Gold { 0.93f, 0.73f, 0.25f, 1 };
inline constexpr engine::Color Cream { 0.98f, 0.95f, 0.86f, 1 };
inline constexpr engine::Color Faint { 0.4f, 0.4f, 0.45f, 1 };
inline constexpr engine::Color Ribbon { 0.78f, 0.16f, 0.2f, 1 };
}

// The text without the white space at either end.
std::string TrimmedText(const std::string& text);

}
