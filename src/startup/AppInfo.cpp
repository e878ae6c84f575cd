/*
 * Hands out one process-wide version string by reference, initially "1.0.0".
 */
#include "startup/AppInfo.h"

namespace zt {

std::string& AppInfo::Version() {
    static std::string version = "1.0.0";
    return version;
}

}  // namespace zt
