/*
 * Tests how the app hands links to an outside program and how it shows short messages over its
 * scenes. Links are first checked against a table of accepted and refused forms, then a small
 * script stands in for the opener and records the arguments it receives. The toast test runs a
 * real App with two empty scenes and advances its clock by fixed amounts, checking which message
 * is up, where taps land and that the overlay outlives a scene change.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/device/LinkOpener.h"
#include "platform/device/Toast.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "support/TempFolder.h"

namespace zt {
namespace {

TEST(LinkOpener, AcceptsOnlyPlainWebMailAndPhoneLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The rows fix these rules: the scheme may be in capitals, a web link needs a host before any
    // port or path, a mail link needs something after the colon, and spaces, line breaks and raw
    // non-ASCII bytes are refused.
    const Case cases[] = {
        {"https://zentaro.in/terms", true},
        {"HTTPS://zentaro.in/", true},
        {"http://127.0.0.1:8080/checkout?order=1&x=2", true},
        {"https://wa.me/919000000000?text=Hi%20there", true},
        {"mailto:support@zentaro.in", true},
        {"tel:+919000000000", true},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-https://x.y", false},
        {"https://a.b/ c", false},
        {"https://a.b/\n", false},
        {"https://a.b/$(reboot)", true},  // harmless: no shell ever sees it
        {"https://a.b/\xc3\xa9", false},  // raw UTF-8 must be percent-encoded
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkOpener::IsAllowed(c.url), c.allowed) << c.url;
    // Length is limited too: these 5012 characters are well formed but refused.
    EXPECT_FALSE(LinkOpener::IsAllowed("https://a.b/" + std::string(5000, 'x')));
}

TEST(LinkOpener, StartsTheOpenerWithTheLinkAsOneArgument) {
    // A stand-in opener records its arguments, one per line.
    test::TempFolder folder("zt-link");
    const std::filesystem::path& dir = folder.Path();
    ASSERT_FALSE(dir.empty());
    auto script = dir / "fake-open";
    auto out = dir / "args.txt";
    {
        // The block closes the script before it is run, so its text is fully written by then.
        std::ofstream s(script);
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string() << "'; done\n";
    }
    chmod(script.c_str(), 0755);
    LinkOpener opener(script.string());
    // A shell would split this at the semicolon and the ampersand and run touch. Arriving whole as
    // one line shows that no shell took part.
    const std::string tricky = "https://a.b/x;touch$IFS" + (dir / "pwned").string() + "&y='1'";
    EXPECT_TRUE(opener.Open(tricky));
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // Waits for the script to end, so args.txt is complete before it is read.
    opener.Reap(true);
    EXPECT_EQ(opener.Running(), 0u);
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), tricky + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));

    LinkOpener missing("zt-no-such-opener-program");
    EXPECT_FALSE(missing.Open("https://zentaro.in/"));
}

// Adds no nodes, so the button made by the test is the only thing under the toast.
struct Blank : Scene {
    void Build(Node&) override {}
};

TEST(Toast, ShowsInTurnOverEveryScene_NeverTakesTaps) {
    App app;
    app.Scenes().Register(0, "A", [] { return std::make_unique<Blank>(); });
    app.Scenes().Register(1, "B", [] { return std::make_unique<Blank>(); });
    app.Scenes().LoadSceneImmediately(0);
    Node* layer = app.Scenes().Root()->CreateChild("layer");
    layer->Stretch();
    Node* buttonNode = layer->CreateChild("button");
    buttonNode->SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 0});
    buttonNode->anchoredPosition = {0, 250};
    buttonNode->sizeDelta = {1000, 200};
    buttonNode->AddComponent<Image>();
    int clicks = 0;
    Connection c = buttonNode->AddComponent<Button>()->onClick.Connect([&] { ++clicks; });

    Toast::Show("Something went Wrong.");
    Toast::Show("Second");
    Toast& toast = Toast::Instance(app);
    EXPECT_EQ(toast.CurrentText(), "Something went Wrong.");
    // Counts only waiting messages; the one on screen is not included.
    EXPECT_EQ(toast.Queued(), 1u);
    app.RunFor(0.5);
    // Drawn over the scene's button, but taps go through to it.
    Node* pill = toast.node()->Find("Pill");
    ASSERT_TRUE(pill && pill->ActiveInHierarchy());
    EXPECT_EQ(app.Events().Tap(pill), buttonNode);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pill->GetComponentInChildren<Label>()->text, "Something went Wrong.");

    app.Scenes().LoadScene(1);  // survives a scene load
    // The clock now stands at 2.7 s, by which the first message has given way to the second; at
    // 5.3 s both are over.
    app.RunFor(2.2);
    EXPECT_EQ(toast.CurrentText(), "Second");
    app.RunFor(2.6);
    EXPECT_FALSE(toast.Showing());
    // The pill is hidden, not destroyed, so the pointer found before the scene change still works.
    EXPECT_FALSE(pill->ActiveSelf());
    EXPECT_EQ(&Toast::Instance(app), &toast) << "one overlay";
}

}  // namespace
}  // namespace zt
