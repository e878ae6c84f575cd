// The match director's set-up failures: no stored match, or a match the server cannot give, leave a clear message
// and a way back to the main menu, and nothing is started.
#include <gtest/gtest.h>

#include <string>

#include "TableFixture.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/Preferences.h"
#include "ludo/GameDirector.h"
#include "ludo/LudoGameScene.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PrefsStore.h"
#include "support/TempFolder.h"

namespace zt::ludo::test {
namespace {

struct DirectorFixture {
    explicit DirectorFixture(const std::string& matchId) {
        DataFolder::SetExplicit(dataDir.Path());
        Preferences::Reset();
        if (!matchId.empty()) Preferences::Encrypted().SetString(Constants::KMatchId, matchId);
        // Nothing listens on port 1: every request fails at once.
        APIServices::Instance().Initialize("http://127.0.0.1:1", "token", "http://127.0.0.1:1");
        app.Scenes().Register(3, "GameScene", [] { return std::make_unique<LudoGameScene>(); });
        app.Scenes().Register(2, "MainMenu", [] { return std::make_unique<EmptyScene>(); });
        app.Scenes().LoadSceneImmediately(3);
        table = app.Scenes().Root()->GetComponentInChildren<LudoTable>();
    }
    ~DirectorFixture() {
        Preferences::Reset();
        DataFolder::SetExplicit({});
    }

    zt::test::TempFolder dataDir{"zt-ludo-director"};
    App app;
    LudoTable* table = nullptr;
};

TEST(LudoGameDirector, SetupFailureShowsAMessageAndTheWayBackToTheMainMenu) {
    struct Case {
        const char* matchId;
        const char* message;
    };
    for (const Case c : {Case{"", "There is no match to join."}, Case{"m42", "The match could not be loaded."}}) {
        SCOPED_TRACE(c.message);
        DirectorFixture f(c.matchId);
        ASSERT_TRUE(f.app.RunUntil([&] { return f.table->ErrorPanel()->ActiveSelf(); }, 20.0));
        Label* message = f.table->ErrorPanel()->Find("Message")->GetComponent<Label>();
        EXPECT_EQ(message->text.rfind(c.message, 0), 0u) << message->text;
        EXPECT_EQ(f.table->Rules(), nullptr);  // no table was set up, no wait started
        auto* director = f.app.Scenes().Root()->GetComponentInChildren<GameDirector>();
        EXPECT_FALSE(director->Waiting());
        f.app.Events().Tap(f.table->ErrorPanel()->Find("MainMenuButton"));
        f.app.Step(1.0 / 60);
        EXPECT_EQ(f.app.Scenes().ActiveIndex(), 2);
    }
}

}  // namespace
}  // namespace zt::ludo::test
