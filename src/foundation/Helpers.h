#pragma once

#include "engine/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Component;
class GameObject;
class RectTransform;
class Transform;
}

namespace qb {

class Helpers final {
public:
    // Shows or hides the whole object that carries the component; a missing one is skipped.
    static void SetActive(const engine::Component* component, bool active);
    static void SetActive(engine::GameObject* object, bool active);

    // Destroys every direct child with its own children; memory goes at the end of the frame.
    static void DestroyChildren(engine::GameObject* parent);
    static void DestroyChildren(const engine::Component* parent);

    // The scene's main camera, looked up on first use and again once it is destroyed.
    // The conversions below throw (a missing-object error) when the scene has none.
    static engine::Camera* Camera();
    static engine::Vector2 GetScreenPosFromWorld(const engine::Transform* transform);
    static engine::Vector2 GetScreenPosition(const engine::Transform* transform) { return GetScreenPosFromWorld(transform); }
    // z of the screen point is the distance from the camera.
    static engine::Vector3 ScreenToWorldPoint(engine::Vector3 screenPoint);
    // The world point under the rectangle's own screen position, on the world's plane.
    static engine::Vector2 GetWorldPositionOfCanvasElement(const engine::RectTransform* rect);

    static engine::Vector3 AppendX(engine::Vector3 vector, float x) { return { vector.x + x, vector.y, vector.z }; }

    // Reply results. IsSuccess needs "result" and throws without it; GetResult counts a
    // missing "result" as the failure code 1.
    static bool IsSuccess(const nlohmann::json& reply);
    static int32_t GetResult(const nlohmann::json& reply);

    // Amount texts, in the invariant culture: comma between groups of thousands, point before decimals.
    static std::string ToCurrency(int64_t amount);
    static std::string ToCurrencyWithK(int64_t amount);
    static std::string ToCurrencyWithK(double amount);
    static std::string ToCurrencyWithM(int64_t amount);

    template <typename T>
    static std::vector<T> Slice(const std::vector<T>& items) { return items; }

    template <typename T>
    static T Pop(std::vector<T>& items)
    {
        if (items.empty())
            throw std::out_of_range("List is empty.");
        T first = std::move(items.front());
        items.erase(items.begin());
        return first;
    }

    // The items' text forms joined by the delimiter, for log lines; empty for no items.
    template <typename T>
    static std::string Entries(const std::vector<T>& items, std::string_view delimiter)
    {
        std::ostringstream out;
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out << delimiter;
            out << items[i];
        }
        return out.str();
    }
};

}
