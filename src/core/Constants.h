#pragma once
// Constants is the client's configuration and vocabulary: product and operator texts, the server and web addresses,
// the names of stored preferences and of the keys screens pass to each other, the Ludo timing constants and two
// small enumerations. Addresses are settings of a deployment; a development build may point them at another server
// once, at start-up (the command line's --server), before anything reads them.
#include <string>

namespace zt {

struct Constants {
    // --- configuration ---
    static inline std::string GameName = "Zentaro";
    static inline std::string CompanyName = "Zentaro Games Private Limited";
    static inline std::string SupportNumber = "https://wa.me/919000000000";
    static inline std::string contactWA = "https://wa.me/919000000000";
    static inline std::string ContactEmail = "support@zentaro.in";
    static inline std::string AboutUrl = "https://zentaro.in/";
    static inline std::string HelpURL = "mailto:support@zentaro.in";
    // The operator's server, an https address fixed when the client is built (the CMake setting
    // ZT_DEFAULT_SERVER_URL); a development build is pointed at its development server with --server.
    static std::string ServerURL;
    static std::string SocketURL;
    static inline std::string PrivacyPolicyURL = "https://zentaro.in/privacy";
    static inline std::string TermsConditionURL = "https://zentaro.in/terms";
    static inline std::string SiteURL = "https://zentaro.in/";
    // The page fetched to tell whether the internet is reachable.
    static inline std::string InternetProbeURL = "https://www.google.com/";

    // Points both the REST and the Socket.IO address at `url` (a trailing "/" is dropped).
    static void UseServer(std::string url);

    // --- name keys ---
    static constexpr const char* KUserToken = "KUserToken";
    static constexpr const char* KRefreshToken = "KRefreshToken";
    static constexpr const char* KUpdatePath = "KUpdatePath";
    static constexpr const char* KPlayerColorSelect = "KPlayerColorSelect";
    static constexpr const char* KModeSelect = "KModeSelect";
    static constexpr const char* KDepositAmount = "KDepositAmount";
    static constexpr const char* KWithdrawAmount = "KWithdrawAmount";
    static constexpr const char* KPaymentAccount = "KPaymentAccount";
    static constexpr const char* KSoundtoggle = "KSoundtoggle";
    static constexpr const char* KMusictoggle = "KMusictoggle";
    static constexpr const char* KMatchId = "KMatchId";
    // Only ever a popover-argument key, so sharing the text of KMatchId (a preference key) is harmless.
    static constexpr const char* KContestId = "KMatchId";
    static constexpr const char* KGameMode = "KGameMode";
    static constexpr const char* KSelectedGame = "KSelectedGame";
    static constexpr const char* KLastTID = "KLastTID";
    static constexpr const char* KTwoPlayer = "2 Player";
    static constexpr const char* KFourPlayer = "4 Player";

    // --- Ludo timing and motion (seconds unless said otherwise) ---
    static constexpr float TurboModeTime = 300;
    static constexpr float FourPTurboModeTime = 420;
    static constexpr float TSectionColorChange = 0.5f;
    static constexpr float TTurnTimeout = 15;
    static constexpr float TurnTimeout = 10;
    static constexpr float TTokenMoveDuration = 0.15f;
    static constexpr float TTokenMoveOffset = 0.2f;
    static constexpr float TTokenJumpPower = 40;
    static constexpr float TTokenRemoveOffset = 0.05f;
    static constexpr float TTokenEffectTimeout = 1.2f;
    static constexpr float TTokenRemoveEffectTimeout = 0.1f;
    static constexpr float THandMovement = 0.4f;
    static constexpr int TotalNumberMoved = 30;

    enum class GameMode { Classic = 0, Turbo = 1, Timer = 2 };
    enum class PlayerCounts { TwoPlayer = 2, FourPlayer = 4 };

    // "Classic", "Turbo" or "Timer" (exact) to the mode; nothing for any other text.
    static bool ParseGameMode(const std::string& text, GameMode& mode);
    static const char* GameModeName(GameMode mode);
};

// The scenes, by load number.
enum class Scenes { Initialization = 0, Login = 1, MainMenu = 2, GameScene = 3, GameOver = 4, Rummy = 5 };
const char* SceneName(Scenes scene);

}  // namespace zt
