#pragma once
// Preferences opens the two stores in the data folder on first use: the encrypted one (token, match id, last
// transaction, update path) and the plain one (chosen Ludo colour). Process-wide; main thread only. Tests point
// the data folder at a temporary one (DataFolder::SetExplicit) and call Reset() between cases.
#include <string>
#include <string_view>

namespace zt {

class PrefsStore;

class Preferences {
  public:
    static PrefsStore& Encrypted();
    static PrefsStore& Plain();
    // Closes both stores; the next use opens them again from the (possibly changed) data folder.
    static void Reset();
};

}  // namespace zt
