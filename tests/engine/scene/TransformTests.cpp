/*
 * Checks transform maths on small parent chains: world values, Euler angles, reparenting,
 * degenerate scales and change counting. The tests set local values on nodes in the freshly reset
 * scene, then read world values back, or go the other way. Comparisons allow a tolerance because
 * rotations leave float rounding behind.
 */
#include <cmath>

#include "SceneTestKit.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    // EXPECT rather than ASSERT, so one failure still reports the other axes.
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

class TransformTest : public SceneTest {};

TEST_F(TransformTest, WorldValuesThroughParents) {
    Node* p = Node::Create("p");
    p->transform().setLocalPosition({10, 0, 0});
    p->transform().setLocalEulerAngles({0, 0, 90});
    p->transform().setLocalScale({2, 2, 2});
    Node* c = Node::Create("c", p);
    c->transform().setLocalPosition({1, 0, 0});
    // Scale, rotate, then translate: (1,0,0) doubles to (2,0,0), turns to (0,2,0), and the
    // parent's position makes it (10,2,0).
    ExpectNear(c->transform().position(), {10, 2, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
    ExpectNear(c->transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
    c->transform().setPosition({10, 4, 0});
    // The same steps undone: (10,4,0) less the parent's position is (0,4,0), turned back (4,0,0),
    // halved (2,0,0).
    ExpectNear(c->transform().localPosition(), {2, 0, 0});
    // Moving the parent moves the cached world position of the child.
    p->transform().setLocalPosition({0, 0, 0});
    ExpectNear(c->transform().position(), {0, 4, 0});
}

TEST_F(TransformTest, EulerAnglesReadBackInRange) {
    Node* n = Node::Create("n");
    struct Case {
        Vector3 in, out;
    } cases[] = {{{0, 0, -90}, {0, 0, 270}}, {{30, 45, 60}, {30, 45, 60}}, {{0, 370, 0}, {0, 10, 0}}};
    for (auto& k : cases) {
        n->transform().setLocalEulerAngles(k.in);
        ExpectNear(n->transform().localEulerAngles(), k.out, 1e-3f);
    }
}

TEST_F(TransformTest, ReparentKeepsWorldPositionOrLocalValues) {
    Node* a = Node::Create("a");
    a->transform().setLocalPosition({5, 5, 0});
    a->transform().setLocalEulerAngles({0, 0, 45});
    Node* b = Node::Create("b");
    b->transform().setLocalPosition({-3, 2, 1});
    b->transform().setLocalScale({2, 3, 1});
    Node* n = Node::Create("n", a);
    n->transform().setLocalPosition({1, 1, 1});
    Vector3 world = n->transform().position();
    Quaternion rot = n->transform().rotation();
    n->SetParent(b, true);
    // World scale is not compared: a node turned 45 degrees under a (2,3,1) scale would need shear
    // to keep it.
    ExpectNear(n->transform().position(), world);
    EXPECT_TRUE(n->transform().rotation().Approximately(rot, 1e-4f));
    n->SetParent(a, false);
    // Keeping local values leaves the numbers the first move computed in b's space, although the
    // node now hangs under a and has moved in the world.
    ExpectNear(n->transform().localPosition(), b->transform().InverseTransformPoint(world));
}

TEST_F(TransformTest, ZeroAndNegativeScalesStayFinite) {
    Node* p = Node::Create("p");
    Node* c = Node::Create("c", p);
    c->transform().setLocalPosition({1, 2, 3});
    p->transform().setLocalScale({0, 1, -1});
    ExpectNear(c->transform().position(), {0, 2, -3});
    // The parent's x scale is 0, so a plain inverse would divide by zero; the result has no true
    // x, and only finiteness is asked.
    EXPECT_TRUE(Finite(c->transform().InverseTransformPoint({4, 5, 6})));
    Node* other = Node::Create("other");
    c->SetParent(other, true);
    EXPECT_TRUE(Finite(c->transform().localScale()));
    EXPECT_TRUE(Finite(c->transform().localPosition()));
    c->SetParent(p, true);  // into a flattened parent and back
    EXPECT_TRUE(Finite(c->transform().localPosition()));
    EXPECT_TRUE(Finite(c->transform().localScale()));
    p->transform().setLocalScale({-2, 1, 1});
    c->transform().setLocalPosition({1, 0, 0});
    c->transform().setLocalScale({1, 1, -1});
    ExpectNear(c->transform().position(), {-2, 0, 0});
    Vector3 w = c->transform().position();
    c->SetParent(other, true);
    ExpectNear(c->transform().position(), w);
    // (1,1,-1) under (-2,1,1) multiplies to (-2,1,-1), and both signs must survive the move to an
    // unscaled parent.
    ExpectNear(c->transform().lossyScale(), {-2, 1, -1});
}

TEST_F(TransformTest, ChangesAreCountedForRedraw) {
    Node* n = Node::Create("n");
    Frame();
    // Taken after a full frame, so whatever creation and the first frame count is already in the
    // baseline.
    uint64_t stamp = SceneManager::instance().changeStamp();
    n->transform().setLocalPosition(n->transform().localPosition());
    EXPECT_EQ(SceneManager::instance().changeStamp(), stamp);  // no change, no redraw
    n->transform().setLocalPosition({1, 0, 0});
    EXPECT_GT(SceneManager::instance().changeStamp(), stamp);
    EXPECT_TRUE(n->transform().hasChanged);
}
