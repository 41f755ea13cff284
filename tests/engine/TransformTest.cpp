/*
 * Checks how world position, turn and size come out of local values through a chain of parents,
 * and how world setters are turned back into local values. The tests build objects with
 * CreateObject, write one side and read the other. The last one looks at the flat XY matrix that a
 * turned card leaves.
 */
#include "engine/Transform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class TransformTest : public qb::test::EngineTest {};

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TransformTest, AChildComposesItsParentsTranslationRotationAndScale)
{
    auto* parent = Transform::CreateObject("Hand");
    parent->SetLocalPosition({ 10, 0, 0 });
    parent->SetLocalEulerAngles({ 0, 0, 90 });
    parent->SetLocalScale({ 2, 2, 2 });
    auto* child = Transform::CreateObject("Card", parent);
    child->SetLocalPosition({ 1, 0, 0 });
    child->SetLocalEulerAngles({ 0, 0, 30 });

    ExpectNear(child->Position(), { 10, 2, 0 });   // (1, 0) doubled and turned a quarter
    // Turns about the same axis add up, 90 + 30 = 120, and the child's own scale of 1 leaves the
    // parent's 2.
    ExpectNear(child->EulerAngles(), { 0, 0, 120 });
    ExpectNear(child->LossyScale(), { 2, 2, 2 });
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({ 0.5f, -3, 1 })), { 0.5f, -3, 1 });
}

TEST_F(TransformTest, WorldSettersPlaceTheObjectThroughItsParent)
{
    auto* parent = Transform::CreateObject("Pile");
    parent->SetLocalPosition({ -4, 3, 0 });
    parent->SetLocalEulerAngles({ 0, 0, 45 });
    parent->SetLocalScale({ 0.5f, 0.5f, 1 });
    auto* child = Transform::CreateObject("Card", parent);

    child->SetPosition({ 1, 2, 0 });
    ExpectNear(child->Position(), { 1, 2, 0 });
    child->SetEulerAngles({ 0, 0, 10 });
    ExpectNear(child->EulerAngles(), { 0, 0, 10 });
    // The local turn makes up for the parent's: 10 - 45 = -35, read back within a full circle as
    // 325.
    ExpectNear(child->LocalEulerAngles(), { 0, 0, 325 });
}

TEST_F(TransformTest, AnObjectWithoutATransformPassesItsParentsPlaceOn)
{
    auto* root = Transform::CreateObject("Table");
    root->SetLocalPosition({ 3, 4, 0 });
    // This object has no Transform, so the card has to look past it to the root.
    auto* plain = GameObject::Create("Group", root->Owner());
    auto* card = Transform::CreateObject("Card", plain);
    EXPECT_EQ(card->ParentTransform(), root);
    ExpectNear(card->Position(), { 3, 4, 0 });
}

TEST_F(TransformTest, HalfATurnAboutYMirrorsTheCardAndAQuarterTurnShowsItsEdge)
{
    auto* card = Transform::CreateObject("Card");
    card->SetLocalEulerAngles({ 0, 180, 0 });
    Affine2D front = card->LocalToWorld().XY();
    EXPECT_NEAR(front.a, -1, 1e-5f);
    EXPECT_NEAR(front.d, 1, 1e-5f);
    card->SetLocalEulerAngles({ 0, 90, 0 });
    // Edge-on, the x axis projects to almost nothing and the matrix has no usable inverse, yet the
    // angles still read back.
    EXPECT_FALSE(card->LocalToWorld().XY().Invertible());
    ExpectNear(card->EulerAngles(), { 0, 90, 0 });
}

}
}
