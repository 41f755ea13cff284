#pragma once

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

#include <string>

namespace engine::test {

// An empty engine with a 1920 x 1080 screen and a main camera at the origin showing
// 10 world units from bottom to top (108 pixels a unit).
class WorldTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Screen::SetSize(1920, 1080);
        auto* object = Transform::CreateObject("Main Camera");
        object->Owner()->SetTag("MainCamera");
        camera = object->Owner()->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
    }

    // A card-sized placeholder sprite with a collider, at a world position and sorting order.
    static SpriteRenderer* MakeCard(std::string name, Vector3 position, int order, GameObject* parent = nullptr)
    {
        auto* transform = Transform::CreateObject(std::move(name), parent);
        transform->SetPosition(position);
        auto* sprite = transform->Owner()->AddComponent<SpriteRenderer>();
        sprite->SetSize({ 2.5f, 3.5f });
        sprite->SetSortingOrder(order);
        transform->Owner()->AddComponent<BoxCollider2D>()->SetSize({ 2.5f, 3.5f });
        return sprite;
    }

    Camera* camera { nullptr };
};

}
