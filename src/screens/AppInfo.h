#pragma once
// The installed application's own version, compared with the server's at start-up. The program may set it once at
// start-up (tests set it to try the update branches); main thread only.
#include <string>

namespace zt {

struct AppInfo {
    static std::string& Version() {
        static std::string version = "1.0.0";
        return version;
    }
};

}  // namespace zt
