#pragma once
// GioLibrary is the part of GIO (GDBus and GVariant, with glib under them) that the file chooser speaks the desktop
// portal with. It is opened with dlopen when a file is first chosen, not at start-up, so a client that never picks a
// file never loads GIO. Get() answers null when the library cannot be loaded (said once); the chooser then goes on
// to its dialog programs. Main thread only.
#include <gio/gio.h>

namespace zt {

#define ZT_GIO_FUNCTIONS(X)                   \
    X(g_cancellable_cancel)                   \
    X(g_cancellable_new)                      \
    X(g_dbus_address_get_for_bus_sync)        \
    X(g_dbus_connection_call)                 \
    X(g_dbus_connection_call_finish)          \
    X(g_dbus_connection_close_sync)           \
    X(g_dbus_connection_flush_sync)           \
    X(g_dbus_connection_get_unique_name)      \
    X(g_dbus_connection_new_for_address_sync) \
    X(g_dbus_connection_set_exit_on_close)    \
    X(g_dbus_connection_signal_subscribe)     \
    X(g_dbus_connection_signal_unsubscribe)   \
    X(g_error_free)                           \
    X(g_filename_from_uri)                    \
    X(g_free)                                 \
    X(g_main_context_iteration)               \
    X(g_main_context_new)                     \
    X(g_main_context_pop_thread_default)      \
    X(g_main_context_push_thread_default)     \
    X(g_main_context_unref)                   \
    X(g_object_unref)                         \
    X(g_variant_builder_add)                  \
    X(g_variant_builder_add_value)            \
    X(g_variant_builder_end)                  \
    X(g_variant_builder_init)                 \
    X(g_variant_get)                          \
    X(g_variant_is_of_type)                   \
    X(g_variant_lookup)                       \
    X(g_variant_new)                          \
    X(g_variant_new_boolean)                  \
    X(g_variant_new_string)                   \
    X(g_variant_ref_sink)                     \
    X(g_variant_unref)

struct GioLibrary {
#define ZT_GIO_POINTER(name) decltype(&::name) name = nullptr;
    ZT_GIO_FUNCTIONS(ZT_GIO_POINTER)
#undef ZT_GIO_POINTER

    // The functions, loaded on the first call; null when the library cannot be loaded or lacks one of them.
    static const GioLibrary* Get();
};

}  // namespace zt
