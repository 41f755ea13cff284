/*
 * Builds card objects in code. Instantiate creates the root with its collider and behaviours,
 * hangs the visible parts under it and hands them to Card in one Parts value. Inside a card the
 * layers follow the sorting orders: back -1, highlights 0, face 1, overlay 3, label 4, sparks 5.
 * Everything but face and back starts inactive. The back, the halos and the overlay share
 * CardManager's flipped sprite, so CardManager must exist before a card is built.
 */
#include "table/cards/CardTemplate.h"

#include "engine/BoxCollider2D.h"
#include "engine/BuildScope.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "table/cards/Card.h"
#include "table/cards/CardDisabler.h"
#include "table/cards/CardManager.h"
#include "table/cards/ShiningCard.h"

#include <array>
#include <string>

namespace qb {

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Transform;

// One colour per meld the hand finds, so neighbouring melds tell apart.
constexpr std::array<Color, 3> MeldColours { Color { 1.0f, 0.8f, 0.15f }, Color { 0.2f, 0.85f, 1.0f }, Color { 0.95f, 0.35f, 0.85f } };

SpriteRenderer* Part(const char* name, GameObject* card, int order)
{
    auto* renderer = Transform::CreateObject(name, card)->Owner()->AddComponent<SpriteRenderer>();
    renderer->SetSize(CardTemplate::FaceSize);
    renderer->SetSortingOrder(order);
    return renderer;
}

// A rim and a halo in the meld's colour around the card, behind its face.
GameObject* Highlight(int meld, GameObject* card)
{
    auto* halo = Part(("Highlight " + std::to_string(meld)).c_str(), card, 0);
    halo->SetSprite(CardManager::Instance()->GetFlippedSprite());
    // The halo measures 3.78 by 5.18, which leaves a rim of 0.15 on each side of the face.
    halo->SetSize({ CardTemplate::FaceSize.x + 0.3f, CardTemplate::FaceSize.y + 0.3f });
    // The index must stay below the three entries of MeldColours, while the loop in Instantiate
    // runs over Parts::highlights; the two sizes have to change together.
    halo->SetColor(MeldColours[meld]);
    halo->GetMaterial().SetFloat("_Glow", 0.8f);
    halo->GetMaterial().SetColor("_GlowColor", MeldColours[meld]);
    halo->Owner()->SetActive(false);
    return halo->Owner();
}

GameObject* Electricity(GameObject* card)
{
    auto* sparks = Transform::CreateObject("Electricity", card)->Owner()->AddComponent<engine::ParticleEmitter>();
    sparks->SetBurst(12);
    sparks->SetRate(50);
    sparks->SetDuration(-1);
    sparks->SetLifetime(0.35f);
    sparks->SetSpeed(4);
    sparks->SetSize(0.35f, 0.05f);
    sparks->SetColor({ 0.55f, 0.85f, 1, 1 }, { 0.9f, 0.95f, 1, 0 });
    sparks->SetSortingOrder(5);
    // Activating the object is enough to start the sparks, which is how the finishing throw
    // switches them on.
    sparks->SetPlayOnEnable(true);
    sparks->Owner()->SetActive(false);
    return sparks->Owner();
}

engine::WorldText* CountLabel(GameObject* card)
{
    auto* label = Transform::CreateObject("Count", card)->Owner()->AddComponent<engine::WorldText>();
    label->SetSize({ 3, 1.4f });
    label->SetFontSize(1.2f);
    label->SetColor(Color::White());
    label->SetSortingOrder(4);
    // The label is read on the card's back, which faces the player turned half round,
    // above the back's emblem where the plain pattern keeps it legible.
    auto* place = Transform::Of(label->Owner());
    place->SetLocalEulerAngles(Card::RotationBack);
    place->SetLocalPosition({ 0, 1.45f, 0 });
    label->Owner()->SetActive(false);
    return label;
}

}

Card* CardTemplate::Instantiate(GameObject* parent, engine::Vector3 position, engine::Vector3 rotation)
{
    engine::BuildScope scope;
    auto* root = Transform::CreateObject("Card", parent);
    root->SetPosition(position);
    root->SetEulerAngles(rotation);
    GameObject* object = root->Owner();
    // The group keeps the part orders local to this card, so overlapping cards do not mix their
    // layers.
    object->AddComponent<engine::SortingGroup>();
    auto* collider = object->AddComponent<engine::BoxCollider2D>();
    // Width 1.6 centred at -1.03 spans x from -1.83 to -0.23, while the face's left edge lies at
    // -1.74.
    collider->SetSize(PartialColliderSize);
    collider->SetOffset(PartialColliderOffset);
    auto* card = object->AddComponent<Card>();
    auto* shine = object->AddComponent<ShiningCard>();

    Card::Parts parts;
    // The face gets its size and order here but no sprite.
    parts.baseRenderer = Part("Face", object, 1);
    parts.backRenderer = Part("Back", object, -1);
    parts.backRenderer->SetSprite(CardManager::Instance()->GetFlippedSprite());
    for (int meld = 0; meld < int(parts.highlights.size()); ++meld)
        parts.highlights[meld] = Highlight(meld, object);
    auto* disabler = Part("Disabler", object, 3);
    disabler->SetSprite(CardManager::Instance()->GetFlippedSprite());
    // Black at 0.3 alpha over the back's shape darkens the card beneath.
    disabler->SetColor({ 0, 0, 0, 0.3f });
    // The overlay takes the taps the card cannot, over the same strip as the card's own collider.
    disabler->Owner()->AddComponent<engine::BoxCollider2D>();
    // CardDisabler looks for its Card among its ancestors, so the overlay must sit under the card
    // object.
    disabler->Owner()->AddComponent<CardDisabler>();
    disabler->Owner()->SetActive(false);
    parts.disabler = disabler->Owner();
    parts.textCount = CountLabel(object);
    parts.electricity = Electricity(object);
    // Handed over only after every part has been filled in.
    card->SetParts(parts);
    shine->SetShiningSprite(parts.baseRenderer);
    return card;
}

// A bare sprite with no Card, collider or sorting group, already at the size of a card on the
// table.
GameObject* CardTemplate::InstantiateBack(GameObject* parent)
{
    engine::BuildScope scope;
    auto* root = Transform::CreateObject("TakenCard", parent);
    auto* back = root->Owner()->AddComponent<SpriteRenderer>();
    back->SetSprite(CardManager::Instance()->GetFlippedSprite());
    back->SetSize(FaceSize);
    back->SetSortingOrder(90);
    root->SetLocalScale(Card::ShrunkScale);
    return root->Owner();
}

}
