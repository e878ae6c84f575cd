#pragma once
// The lobby's own marks in the program's log that the start-up benchmark times, beside its "Scene loaded" lines:
// "HomeCounts" when the home page shows the contest counts it got from the server.
#include <string>

namespace zt::bench {

// The name of the mark `line` carries, if it carries one.
inline bool ReadLobbyMark(const std::string& line, std::string* name) {
    if (line.find("Home page: contest counts shown") == std::string::npos) return false;
    *name = "HomeCounts";
    return true;
}

}  // namespace zt::bench
