// Activation, enable and destroy walks call into components that change the very tree being walked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt {
namespace {

struct Tally {
    int enables = 0;
    int disables = 0;
    int destroyed = 0;  // destructors run
};

struct Counted : Component {
    Tally* tally;
    explicit Counted(Tally* t) : tally(t) {}
    ~Counted() override { ++tally->destroyed; }
    void OnEnable() override { ++tally->enables; }
    void OnDisable() override { ++tally->disables; }
};

// A screen that starts hidden, so that showing it runs the activation walk the test is about.
Node* HiddenScreen(Node& root) {
    Node* screen = root.CreateChild("Screen");
    screen->SetActive(false);
    return screen;
}

Node* CountedChild(Node* parent, const std::string& name, Tally* tally) {
    Node* child = parent->CreateChild(name);
    child->AddComponent<Counted>(tally);
    return child;
}

// Builds its rows when it is enabled, the way list screens do; each row counts its own notifications.
struct RowBuilder : Component {
    Tally* rows;
    int perEnable;
    explicit RowBuilder(Tally* r, int n) : rows(r), perEnable(n) {}
    void OnEnable() override {
        for (int i = 0; i < perEnable; ++i) node()->CreateChild("Row")->AddComponent<Counted>(rows);
        // and a row under the parent, beside this node
        if (node()->Parent()) node()->Parent()->CreateChild("Sibling")->AddComponent<Counted>(rows);
    }
};

TEST(NodeWalk, AComponentThatAddsNodesInOnEnableGetsEachNewNodeNotifiedOnce) {
    App app;
    Tally rows, others;
    {
        Node root("root");
        Node* screen = HiddenScreen(root);
        // Enough children that appending reallocates the vectors being walked.
        for (int i = 0; i < 3; ++i) screen->CreateChild("Before")->AddComponent<Counted>(&others);
        Node* list = screen->CreateChild("List");
        list->AddComponent<RowBuilder>(&rows, 40);
        for (int i = 0; i < 3; ++i) list->CreateChild("Old")->AddComponent<Counted>(&others);
        for (int i = 0; i < 3; ++i) screen->CreateChild("After")->AddComponent<Counted>(&others);

        screen->SetActive(true);
        EXPECT_EQ(others.enables, 9);
        EXPECT_EQ(rows.enables, 41);  // each new row enabled once, when it was added
        EXPECT_EQ(list->ChildCount(), 43u);
        EXPECT_EQ(screen->ChildCount(), 8u);

        screen->SetActive(false);
        EXPECT_EQ(rows.disables, 41);
        screen->SetActive(true);  // builds again
        EXPECT_EQ(rows.enables, 41 + 41 + 41);
    }
    EXPECT_EQ(rows.destroyed, 82);
    EXPECT_EQ(others.destroyed, 9);
}

// Destroys whatever it is told to in OnEnable or OnDisable.
struct Wrecker : Component {
    Node* victim = nullptr;
    bool onEnable = true;
    void OnEnable() override {
        if (onEnable && victim) victim->DestroyImmediate();
    }
    void OnDisable() override {
        if (!onEnable && victim) victim->DestroyImmediate();
    }
};

TEST(NodeWalk, DestroyingPartOfTheWalkedTreeIsDeferredToTheEndOfTheFrame) {
    App app;
    Tally tally;
    Node root("root");
    Node* screen = HiddenScreen(root);
    auto* selfWrecker = screen->CreateChild("Self")->AddComponent<Wrecker>();
    selfWrecker->victim = selfWrecker->node();
    auto* parentWrecker = screen->CreateChild("ParentWrecker")->AddComponent<Wrecker>();
    parentWrecker->victim = screen;
    CountedChild(screen, "Sibling", &tally);
    auto* siblingWrecker = screen->CreateChild("SiblingWrecker")->AddComponent<Wrecker>();
    siblingWrecker->victim = CountedChild(screen, "Later", &tally);

    screen->SetActive(true);
    // Nothing was freed under the walk: the nodes wait for the end of the frame, no longer active.
    EXPECT_EQ(tally.destroyed, 0);
    EXPECT_TRUE(screen->DestroyPending());
    EXPECT_EQ(root.ChildCount(), 1u);
    app.Step(0.016);
    EXPECT_EQ(root.ChildCount(), 0u);
    EXPECT_EQ(tally.destroyed, 2);
}

TEST(NodeWalk, ASiblingRemovedDuringTheWalkIsSkipped) {
    App app;
    Tally tally;
    Node root("root");
    Node* screen = HiddenScreen(root);
    auto* mover = screen->CreateChild("Mover")->AddComponent<Wrecker>();
    Node* moved = CountedChild(screen, "Moved", &tally);
    Node* elsewhere = root.CreateChild("Elsewhere");
    elsewhere->SetActive(false);
    struct Reparent : Component {
        Node* what = nullptr;
        Node* to = nullptr;
        void OnEnable() override { what->SetParent(to); }
    };
    auto* reparent = mover->node()->AddComponent<Reparent>();
    reparent->what = moved;
    reparent->to = elsewhere;
    screen->SetActive(true);
    EXPECT_EQ(tally.enables, 0);  // it went under an inactive parent before the walk reached it
    EXPECT_EQ(moved->Parent(), elsewhere);
}

TEST(NodeWalk, WhatOnDestroyAddsToADyingNodeIsFreedWithIt) {
    App app;
    Tally tally;
    struct Mourner : Component {
        Tally* tally;
        explicit Mourner(Tally* t) : tally(t) {}
        void OnDestroy() override {
            node()->CreateChild("Wreath")->AddComponent<Counted>(tally);
            node()->AddComponent<Counted>(tally);
            if (node()->Parent()) node()->Parent()->CreateChild("Flowers")->AddComponent<Counted>(tally);
        }
    };
    {
        Node root("root");
        Node* parent = root.CreateChild("Parent");
        for (int i = 0; i < 5; ++i) parent->CreateChild("Child")->AddComponent<Mourner>(&tally);
        parent->AddComponent<Mourner>(&tally);
        parent->DestroyImmediate();
        EXPECT_EQ(root.ChildCount(), 0u);  // the parent was already out of the tree when its mourner ran
    }
    // The parent's mourner: a wreath and a counter; each child's: those and flowers left on the dying parent.
    EXPECT_EQ(tally.destroyed, 2 + 5 * 3);
}

TEST(NodeWalk, ASceneLoadAskedForDuringTheOldScenesWalkWaitsForTheFrameEnd) {
    App app;
    struct Loader : Component {
        void OnDisable() override { App::Current()->Scenes().LoadSceneImmediately(1); }
    };
    struct Plain : Scene {
        bool withLoader;
        explicit Plain(bool l) : withLoader(l) {}
        void Build(Node& root) override {
            Node* n = root.CreateChild("n");
            if (withLoader) n->AddComponent<Loader>();
        }
    };
    app.Scenes().Register(0, "First", [] { return std::make_unique<Plain>(true); });
    app.Scenes().Register(1, "Second", [] { return std::make_unique<Plain>(false); });
    app.Scenes().LoadSceneImmediately(0);
    app.Scenes().Root()->Child(0)->SetActive(false);  // OnDisable asks for the load inside the walk
    EXPECT_EQ(app.Scenes().ActiveName(), "First");
    app.Step(0.016);
    EXPECT_EQ(app.Scenes().ActiveName(), "Second");
}

TEST(NodeWalk, SetParentNullKeepsTheNodeOwnedAtTheTopOfItsTree) {
    App app;
    Tally tally;
    {
        Node root("root");
        Node* a = root.CreateChild("a");
        Node* b = a->CreateChild("b");
        b->AddComponent<Counted>(&tally);
        b->anchoredPosition = {12, 34};
        b->SetParent(nullptr);
        EXPECT_EQ(b->Parent(), &root);
        EXPECT_EQ(b->anchoredPosition, (Vec2{12, 34}));
        EXPECT_EQ(root.ChildCount(), 2u);
        b->SetParent(nullptr);  // already at the top: nothing happens
        EXPECT_EQ(b->Parent(), &root);
        Node loose("loose");
        loose.SetParent(nullptr);  // a node without a parent stays what it is
        EXPECT_EQ(loose.Parent(), nullptr);
    }
    EXPECT_EQ(tally.destroyed, 1);  // freed with the tree, not leaked

    app.PersistentRoot().CreateChild("keeper")->CreateChild("inner")->SetParent(nullptr);
    EXPECT_EQ(app.PersistentRoot().FindDeep("inner")->Parent(), &app.PersistentRoot());
}

}  // namespace
}  // namespace zt
