#include "platform/device/GioLibrary.h"

#include <dlfcn.h>

#include <memory>
#include <string>

#include "platform/log/Log.h"

namespace zt {

const GioLibrary* GioLibrary::Get() {
    static const std::unique_ptr<GioLibrary> loaded = []() -> std::unique_ptr<GioLibrary> {
        const char* library = "libgio-2.0.so.0";
        // Kept open for the rest of the run: GLib keeps state (types, worker threads) that must not be unloaded.
        void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            Log::Warning(std::string("FileChooser: cannot load ") + library + ": " + (why ? why : "unknown error") +
                         "; the desktop portal is not used");
            return nullptr;
        }
        auto gio = std::make_unique<GioLibrary>();
        bool complete = true;
        // dlsym on GIO's handle also finds what glib and gobject, which it loads, define.
#define ZT_GIO_FIND(name)                                                  \
    gio->name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
    complete = complete && gio->name != nullptr;
        ZT_GIO_FUNCTIONS(ZT_GIO_FIND)
#undef ZT_GIO_FIND
        if (!complete) {
            Log::Warning(std::string("FileChooser: ") + library +
                         " lacks a function the portal needs; the desktop "
                         "portal is not used");
            return nullptr;
        }
        return gio;
    }();
    return loaded.get();
}

}  // namespace zt
