/*
 * Waits for a match over one socket connection. Connecting registers the handlers for the server's
 * two answers and then starts the connection. Each answer is checked or shortened before its
 * signal is raised, and a found match is also stored in the encrypted preferences.
 */
#include "net/MultiplayerManager.h"

#include <utility>

#include "core/Constants.h"
#include "core/Debug.h"
#include "core/Preferences.h"
#include "net/SocketPayload.h"
#include "platform/store/PrefsStore.h"

namespace zt {

namespace {
constexpr std::size_t kMaxIdentifierLength = 128;
constexpr std::size_t kMaxMessageLength = 200;
constexpr const char* kDefaultRefusal = "The contest could not be joined.";
}  // namespace

MultiplayerManager::MultiplayerManager() : socket("MultiplayerManager") {}

MultiplayerManager::~MultiplayerManager() = default;

void MultiplayerManager::OnDestroy() {
    socket.Close();
}

// Rejects empty text, more than 128 characters, and anything outside ASCII letters, digits, '-'
// and '_', so a slash or dot cannot alter a path built from the id.
bool MultiplayerManager::IsPlainIdentifier(std::string_view matchId) {
    if (matchId.empty() || matchId.size() > kMaxIdentifierLength) return false;
    for (char c : matchId) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

void MultiplayerManager::ConnectServer(std::string url, std::string contestId) {
    serverUrlLink = std::move(url);
    SocketIOClient* client = socket.OpenAsPlayer(serverUrlLink, "contestId", std::move(contestId));
    // Without a client there is nothing to register on, and neither signal is raised.
    if (!client) return;
    client->On("match_found", [this](const std::string& json) {
        auto map = SocketPayload::ReadTextMap(json);
        auto matchId = map ? SocketPayload::Text(*map, "matchId") : std::nullopt;
        if (!matchId || !IsPlainIdentifier(*matchId)) {
            Debug::LogWarning("MultiplayerManager: dropped a malformed \"match_found\" payload");
            return;
        }
        // Stored before the signal, so a subscriber that reads the preference finds the new id.
        Preferences::Encrypted().SetString(Constants::KMatchId, *matchId);
        // Raised last: a subscriber may disconnect or destroy this component from inside.
        onMatchFound.Emit(*matchId);
    });
    client->On("match_refused", [this](const std::string& json) {
        auto map = SocketPayload::ReadTextMap(json);
        std::string message = map ? SocketPayload::Text(*map, "message").value_or("") : "";
        // Shown to the player: a bounded line of text, never a page of whatever the server sent.
        if (message.size() > kMaxMessageLength) {
            // `cut` indexes the first byte to be dropped. If that is a UTF-8 continuation byte, it
            // steps back to the character's lead byte: a two-byte character at 199 and 200 moves
            // the cut to 199.
            std::size_t cut = kMaxMessageLength;
            while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;  // whole characters
            message.resize(cut);
        }
        // Covers an unreadable payload and a missing message as well as an empty one, so
        // subscribers always get some text.
        if (message.empty()) message = kDefaultRefusal;
        Debug::LogWarning("MultiplayerManager: the server refused the request: " + message);
        onMatchRefused.Emit(message);
    });
    // Connects only after both handlers are registered, so an early answer finds its handler.
    socket.Connect();
}

void MultiplayerManager::Disconnect() {
    socket.Disconnect();
}

}  // namespace zt
