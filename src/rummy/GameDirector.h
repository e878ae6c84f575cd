#pragma once
// GameDirector starts a game at the Rummy table: it loads the match named by the stored match id, connects to the
// Rummy game server, counts down the wait for the other player (sending player_ready after 2 s, giving up after
// 30 s with match_cancelled and a 3-2-1 return to the main menu), and when the server deals it fades the loading
// cover away and hands the deal to the round controller. When the match cannot be loaded it says so on the cover
// and offers the way back to the main menu. When the server calls the match off (a matched player never came; every
// fee refunded), it shows the called-off notice with its one way back to the main menu, and the table hears nothing
// of the game after it. A scene-wide instance of the Rummy scene (`Rummy.GameDirector`);
// it runs by itself when the scene starts. Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "core/models/Match.h"
#include "core/models/PlayerCardsReponce.h"
#include "net/RummySocketEvents.h"
#include "net/SocketPayload.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {
class Button;
class CanvasGroup;
class Label;
class Node;
class RummySocketServer;
}  // namespace zt

namespace Rummy {

class GameManager;

class GameDirector : public zt::Component {
  public:
    static constexpr int kWaitSeconds = 30;
    static constexpr int kReadyAt = 28;  // the counter's value when player_ready goes out (2 s in)

    static GameDirector* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The deal arrived while waiting.
    void onMatchStart(const zt::PlayerCardsReponce& data);
    // `match_called_off`: `players` says how many seats the match had ("2" names the one opponent).
    void OnMatchCalledOff(const zt::TextMap& data);

    zt::Node* loadingScreen = nullptr;
    zt::CanvasGroup* loadingGroup = nullptr;
    zt::Label* loadingLabel = nullptr;
    zt::Label* failToStartLabel = nullptr;
    zt::Button* backToMenuButton = nullptr;
    GameManager* gameManager = nullptr;

    // Hooks for tests; the defaults read the match from the REST server and use the persistent connection.
    std::function<zt::Task<std::optional<zt::Match>>(std::string matchId)> loadMatch;
    std::function<void(zt::RummySocketEvents)> sendEvent;
    // Set to false to keep the director from starting by itself.
    bool autoStart = true;

    zt::Task<void> Run();
    [[nodiscard]] bool Waiting() const { return waitingConnectionRoutine.Running(); }
    [[nodiscard]] bool LoadFailed() const { return loadFailed_; }
    [[nodiscard]] bool CalledOff() const { return calledOff_; }

  private:
    zt::Task<void> WaitingConnection();
    zt::Task<void> StartMatch(zt::PlayerCardsReponce data);
    void Send(zt::RummySocketEvents event);
    void WatchLine(zt::RummySocketServer& socket, const std::string& matchId);
    void ShowLoadFailure(const std::string& why);

    zt::RoutineHandle waitingConnectionRoutine;
    zt::Connection dealConnection_;
    zt::Connection calledOffConnection_;
    zt::Connection back_;
    zt::ConnectionBag lineWatch_;  // the connection overlay's feed (ConnectionOverlay)
    zt::RummySocketServer* connection_ = nullptr;
    bool loadFailed_ = false;
    bool calledOff_ = false;
};

}  // namespace Rummy
