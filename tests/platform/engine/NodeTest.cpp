#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt {
namespace {

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(Node, RectTransformPlacesByAnchorsPivotAndOffsets) {
    App app;  // canvas 1080 x 1920
    Node root("root");
    root.Stretch();
    ExpectNear(root.WorldPosition(), {540, 960});
    ExpectNear(root.Size(), {1080, 1920});

    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 size, world;
    };
    const Case cases[] = {
        // centred fixed box
        {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {200, 100}, {540, 960}},
        // top-left corner, pivot at its own top-left, 20 px in
        {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80}, {300, 80}, {20, 1900}},
        // bottom bar stretched across, 150 high
        {{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 150}, {1080, 150}, {540, 0}},
        // stretched with 40 px margins
        {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-80, -80}, {1000, 1840}, {540, 960}},
    };
    for (const auto& c : cases) {
        Node* n = root.CreateChild("n");
        n->SetAnchors(c.anchorMin, c.anchorMax, c.pivot);
        n->anchoredPosition = c.anchored;
        n->sizeDelta = c.sizeDelta;
        ExpectNear(n->Size(), c.size);
        ExpectNear(n->WorldPosition(), c.world);
    }
}

TEST(Node, ScaleRotationAndWorldPositionRoundTrip) {
    App app;
    Node root("root");
    root.Stretch();
    Node* parent = root.CreateChild("parent");
    parent->localScale = {2, 2, 1};
    parent->localEulerAngles = {0, 0, 90};
    Node* child = parent->CreateChild("child");
    child->anchoredPosition = {10, 0};
    // rotated 90 degrees and doubled: 10 px right becomes 20 px up
    ExpectNear(child->WorldPosition(), {540, 980});
    child->SetWorldPosition({500, 900});
    ExpectNear(child->WorldPosition(), {500, 900});
    EXPECT_TRUE(child->ContainsWorldPoint({500, 900}));
    // flipped half way about y: the drawing has no width, and hits fail outside the thin line
    child->localEulerAngles = {0, 90, 0};
    EXPECT_NEAR(child->LossyScale().x, 0.f, 1e-3f);
}

TEST(Node, SiblingOrderFindAndActivity) {
    App app;
    Node root("root");
    Node* a = root.CreateChild("a");
    Node* b = root.CreateChild("b");
    Node* c = root.CreateChild("c");
    c->SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), c);
    EXPECT_EQ(a->SiblingIndex(), 1);
    b->SetSiblingIndex(0);
    EXPECT_EQ(root.Child(0), b);
    Node* deep = a->CreateChild("x")->CreateChild("y");
    EXPECT_EQ(root.Find("a/x/y"), deep);
    EXPECT_EQ(root.FindDeep("y"), deep);
    EXPECT_EQ(root.Find("a/nope"), nullptr);
    a->SetActive(false);
    EXPECT_FALSE(deep->ActiveInHierarchy());
    EXPECT_TRUE(deep->ActiveSelf());
}

struct Probe : Component {
    int* log;
    explicit Probe(int* l) : log(l) {}
    void Start() override { *log += 1; }
    void Update(float) override { *log += 10; }
    void OnDestroy() override { *log += 1000; }
};

TEST(Node, ComponentsStartUpdateOnlyWhenAskedAndDestroyAtFrameEnd) {
    App app;
    Node root("root");
    int log = 0;
    Node* n = root.CreateChild("n");
    auto* probe = n->AddComponent<Probe>(&log);
    app.Step(0.016);
    EXPECT_EQ(log, 1);  // started, no update without opting in
    probe->SetUpdateEnabled(true);
    app.Step(0.016);
    EXPECT_EQ(log, 11);
    n->Destroy();
    EXPECT_EQ(root.ChildCount(), 1u);  // still there until the frame ends
    EXPECT_FALSE(n->ActiveInHierarchy());
    app.Step(0.016);
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(log, 1011);  // no update after Destroy, OnDestroy once
}

struct Holder : Component {
    Probe* childProbe = nullptr;
    int* seen;
    explicit Holder(int* s) : seen(s) {}
    void OnDestroy() override { *seen = childProbe->log ? 1 : 0; }  // the child is still in memory here
};

TEST(Node, OnDestroyMayStillReachItsSubtree) {
    App app;
    int log = 0, seen = -1;
    {
        Node root("root");
        Node* parent = root.CreateChild("parent");
        auto* holder = parent->AddComponent<Holder>(&seen);
        holder->childProbe = parent->CreateChild("child")->AddComponent<Probe>(&log);
        parent->DestroyImmediate();
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(log, 1000);  // the child's OnDestroy ran too
}

}  // namespace
}  // namespace zt
