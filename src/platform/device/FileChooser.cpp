/*
 * Asks the person to pick a file, through the desktop portal over D-Bus or through a dialog
 * program, and passes one answer to a receiver. Choose starts the first way that is possible, and
 * Poll must then be called repeatedly: it runs the portal's GLib context or reads the program's
 * output. A portal that fails hands over to the programs, which are tried in order until one gives
 * a result. Every ending goes through Finish, which clears the state and then calls the receiver.
 */
#include "platform/device/FileChooser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/device/GioLibrary.h"
#include "platform/log/Log.h"

extern char** environ;

namespace zt {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooserInterface = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Whether a session bus can be reached without GLib starting one (it would run dbus-launch on X11).
bool HaveSessionBus() {
    if (Set("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With the error code passed, a path that cannot be examined gives false where the other
    // overload would throw.
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// GIO's functions; only called once Choose found the library loaded.
const GioLibrary& G() {
    return *GioLibrary::Get();
}

// Text without a line break is taken whole, since find then gives npos. A carriage return before
// the break is dropped too.
std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

// One portal request: a private connection to the session bus, the subscription to the request's Response, and
// the GLib context on which both deliver. Callbacks only record what happened; Poll acts on it after the context
// has been run, so nothing is destroyed from inside one of GLib's own callbacks.
struct FileChooser::Portal {
    // What an OpenFile call left behind when its reply came; it may outlive the request it was made for.
    struct Call {
        // Null once the request is gone. OnCallDone checks it and frees the Call in either case.
        Portal* portal = nullptr;
    };

    GMainContext* context = G().g_main_context_new();
    GDBusConnection* bus = nullptr;
    GCancellable* cancellable = G().g_cancellable_new();
    guint subscription = 0;
    std::string requestPath;
    Call* call = nullptr;
    bool failed = false;    // the portal could not take the request: the next way is tried
    bool answered = false;  // Response came
    // Poll reads any value but 0 as cancelled, so the starting value cannot pass for a choice.
    guint32 response = 2;
    std::string uri;

    // The order matters. The Call is detached first, because cancelling queues its completion,
    // which the loop below may run. The loop does not block and is limited to ten rounds. The
    // subscription is dropped while bus is still held, as its callback carries a bare pointer to
    // this object.
    ~Portal() {
        if (call) call->portal = nullptr;
        G().g_cancellable_cancel(cancellable);
        if (subscription) G().g_dbus_connection_signal_unsubscribe(bus, subscription);
        // The call's reply may still be queued on the context: let it find its request gone.
        for (int i = 0; i < 10 && G().g_main_context_iteration(context, FALSE); ++i) {
        }
        if (bus) {
            G().g_dbus_connection_close_sync(bus, nullptr, nullptr);
            G().g_object_unref(bus);
        }
        G().g_object_unref(cancellable);
        G().g_main_context_unref(context);
    }

    // Needs bus to be set. It replaces an earlier subscription, so one request path is listened to
    // at a time.
    void Subscribe(const std::string& path) {
        if (subscription) G().g_dbus_connection_signal_unsubscribe(bus, subscription);
        requestPath = path;
        // A subscription delivers on the context that is the thread's default when it is made: ours, whoever calls.
        G().g_main_context_push_thread_default(context);
        subscription = G().g_dbus_connection_signal_subscribe(bus, kPortalName, kRequestInterface, "Response",
                                                              path.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                              &Portal::OnResponse, this, nullptr);
        G().g_main_context_pop_thread_default(context);
    }

    static void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, gpointer data) {
        auto* self = static_cast<Portal*>(data);
        // The type is checked before unpacking, because g_variant_get needs a value that matches
        // its format. After the first accepted Response, further ones are ignored.
        if (self->answered || !G().g_variant_is_of_type(parameters, reinterpret_cast<const GVariantType*>("(ua{sv})")))
            return;
        GVariant* results = nullptr;
        // The "@" form hands out a reference of our own to the dictionary, which is released
        // below.
        G().g_variant_get(parameters, "(u@a{sv})", &self->response, &results);
        const gchar** uris = nullptr;
        // The "^a&s" form allocates the array but borrows the strings from results. So the address
        // is copied first, only the array is freed, and results is released last.
        if (results && G().g_variant_lookup(results, "uris", "^a&s", &uris)) {
            if (uris && uris[0]) self->uri = uris[0];
            G().g_free(uris);
        }
        if (results) G().g_variant_unref(results);
        self->answered = true;
    }

    // Runs once for the OpenFile call, be it answered, timed out or cancelled. It may run from the
    // destructor's loop, so the connection is taken from source and not from the Portal.
    static void OnCallDone(GObject* source, GAsyncResult* result, gpointer data) {
        auto* call = static_cast<Call*>(data);
        GError* error = nullptr;
        GVariant* reply = G().g_dbus_connection_call_finish(reinterpret_cast<GDBusConnection*>(source), result, &error);
        Portal* self = call->portal;
        delete call;
        // The Call has just been deleted; a pointer left here would be written through by the
        // destructor.
        if (self) self->call = nullptr;
        if (!reply) {
            if (self) {
                Log::Info(std::string("FileChooser: no desktop portal (") + (error ? error->message : "?") + ")");
                self->failed = true;
            }
            if (error) G().g_error_free(error);
            return;
        }
        if (self && G().g_variant_is_of_type(reply, reinterpret_cast<const GVariantType*>("(o)"))) {
            // The handle is borrowed from reply, so Subscribe has to copy it before reply is
            // released.
            const gchar* handle = nullptr;
            G().g_variant_get(reply, "(&o)", &handle);
            // An older portal answers on a path of its own choosing.
            if (handle && self->requestPath != handle) self->Subscribe(handle);
        }
        G().g_variant_unref(reply);
    }
};

FileChooser::FileChooser() = default;

FileChooser::FileChooser(Backends backends) : backends_(std::move(backends)) {}

FileChooser::~FileChooser() {
    // Dropping the receiver first lets Cancel close an open dialog without calling back while this
    // object is being destroyed.
    receiver_ = nullptr;
    Cancel();
}

// Returns false while a choice is under way, and the new receiver is then not called. True means
// that an answer will go to the receiver, which can happen before this returns: without a display
// and a usable portal, Finish runs right here.
bool FileChooser::Choose(const Request& request, Receiver receiver) {
    if (busy_) return false;
    busy_ = true;
    request_ = request;
    receiver_ = std::move(receiver);
    nextProgram_ = 0;
    if (backends_.portal && HaveSessionBus() && GioLibrary::Get())
        TryPortal();
    else
        TryNextProgram();
    return true;
}

void FileChooser::TryPortal() {
    auto portal = std::make_unique<Portal>();
    // The connection and the call made below deliver on the context that is the thread's default
    // at that time, and Poll runs this one. Each way out of the function has to pop it again.
    G().g_main_context_push_thread_default(portal->context);
    GError* error = nullptr;
    gchar* address = G().g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (address) {
        portal->bus = G().g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        G().g_free(address);
    }
    // Covers both a missing bus address and a failed connection; error holds the reason from
    // whichever step failed.
    if (!portal->bus) {
        G().g_main_context_pop_thread_default(portal->context);
        Log::Info(std::string("FileChooser: no session bus (") + (error ? error->message : "?") + ")");
        if (error) G().g_error_free(error);
        TryNextProgram();
        return;
    }
    // Losing the bus must not end the whole process.
    G().g_dbus_connection_set_exit_on_close(portal->bus, FALSE);

    // The request's object is named after our connection and a token of ours, so its Response can be heard
    // before the call returns.
    static std::atomic<unsigned> counter{0};
    // The process id keeps tokens of different processes apart, the counter those of one process.
    // With process id 4242, the first token ends in "4242_1".
    std::string token = "zentaro" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    std::string sender =
        G().g_dbus_connection_get_unique_name(portal->bus) ? G().g_dbus_connection_get_unique_name(portal->bus) : "";
    // The portal builds the request path from the connection's name without the colon and with
    // underscores for dots: ":1.42" becomes "1_42". If this differed, the early subscription would
    // listen on the wrong path.
    if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
    for (char& c : sender)
        if (c == '.') c = '_';
    portal->Subscribe(std::string(kPortalPath) + "/request/" + sender + "/" + token);

    GVariantBuilder patterns;
    G().g_variant_builder_init(&patterns, reinterpret_cast<const GVariantType*>("a(us)"));
    // In the filter's pairs, 0 marks a file name pattern and 1 a MIME type.
    for (const std::string& pattern : request_.patterns)
        G().g_variant_builder_add(&patterns, "(us)", 0u, pattern.c_str());
    for (const std::string& mime : request_.mimeTypes) G().g_variant_builder_add(&patterns, "(us)", 1u, mime.c_str());
    // A new GVariant is floating, and the first container to take it would own it. The filter goes
    // into two, the list and "current_filter", so a reference of our own is held until both have
    // theirs.
    GVariant* filter = G().g_variant_ref_sink(
        G().g_variant_new("(s@a(us))", request_.filterName.c_str(), G().g_variant_builder_end(&patterns)));
    GVariantBuilder filters;
    G().g_variant_builder_init(&filters, reinterpret_cast<const GVariantType*>("a(sa(us))"));
    G().g_variant_builder_add_value(&filters, filter);
    GVariantBuilder options;
    G().g_variant_builder_init(&options, reinterpret_cast<const GVariantType*>("a{sv}"));
    G().g_variant_builder_add(&options, "{sv}", "handle_token", G().g_variant_new_string(token.c_str()));
    G().g_variant_builder_add(&options, "{sv}", "modal", G().g_variant_new_boolean(TRUE));
    G().g_variant_builder_add(&options, "{sv}", "multiple", G().g_variant_new_boolean(FALSE));
    G().g_variant_builder_add(&options, "{sv}", "filters", G().g_variant_builder_end(&filters));
    G().g_variant_builder_add(&options, "{sv}", "current_filter", filter);
    G().g_variant_unref(filter);

    // Allocated apart from the Portal because the reply may arrive after the request is gone;
    // OnCallDone deletes it.
    portal->call = new Portal::Call{portal.get()};
    // The dialog stays up as long as the person needs; only the call that opens it has a time limit.
    G().g_dbus_connection_call(portal->bus, kPortalName, kPortalPath, kFileChooserInterface, "OpenFile",
                               G().g_variant_new("(ss@a{sv})", request_.parentWindow.c_str(), request_.title.c_str(),
                                                 G().g_variant_builder_end(&options)),
                               reinterpret_cast<const GVariantType*>("(o)"), G_DBUS_CALL_FLAGS_NONE, 30000,
                               portal->cancellable, &Portal::OnCallDone, portal->call);
    G().g_main_context_pop_thread_default(portal->context);
    // The reply and the Response are handled when Poll runs the context, by which time portal_ is
    // in place.
    portal_ = std::move(portal);
}

void FileChooser::Poll() {
    if (!busy_) return;
    if (portal_) {
        // Runs what is ready without blocking, at most 100 rounds a call, so a busy connection
        // cannot hold up the caller. The rest waits for the next Poll.
        for (int i = 0; i < 100 && G().g_main_context_iteration(portal_->context, FALSE); ++i) {
        }
        if (portal_->answered) {
            Answer answer;
            answer.via = Via::Portal;
            if (portal_->response == 0) {
                // An accepted dialog whose address gives no local path is reported as cancelled,
                // so Chosen always comes with a path from here.
                answer.path = PathFromUri(portal_->uri);
                answer.outcome = answer.path.empty() ? Outcome::Cancelled : Outcome::Chosen;
                if (answer.path.empty()) Log::Warning("FileChooser: the portal gave an address that is not a file");
            } else {
                answer.outcome = Outcome::Cancelled;
            }
            Finish(std::move(answer));
        } else if (portal_->failed) {
            // The portal is released before a program starts, since Poll would not reach
            // PollProgram while portal_ is set.
            portal_.reset();
            TryNextProgram();
        }
        return;
    }
    PollProgram();
}

// Ends the choice under way and still answers the receiver, with Cancelled. When idle it does
// nothing.
void FileChooser::Cancel() {
    if (!busy_) return;
    if (portal_ && portal_->bus && !portal_->requestPath.empty()) {
        // Closes the desktop's dialog; nothing waits for the reply.
        G().g_dbus_connection_call(portal_->bus, kPortalName, portal_->requestPath.c_str(), kRequestInterface, "Close",
                                   nullptr, nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr, nullptr);
        // Finish closes the connection right after this, so the Close message has to be sent out
        // first.
        G().g_dbus_connection_flush_sync(portal_->bus, nullptr, nullptr);
    }
    if (child_ > 0) {
        kill(child_, SIGTERM);
        // Collects the ended program so that it does not stay behind as a zombie; this blocks
        // until it has exited.
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }
    // The way is read from portal_ while building the argument, before Finish resets it.
    Finish({Outcome::Cancelled, "", portal_ ? Via::Portal : Via::Program});
}

void FileChooser::TryNextProgram() {
    // A dialog program needs a display to show on.
    bool display = Set("DISPLAY") || Set("WAYLAND_DISPLAY");
    // The index moves on before the start is tried and is kept between calls. So a program that
    // cannot start is skipped here, and one that fails later is not run again when PollProgram
    // comes back for the next.
    while (display && nextProgram_ < backends_.programs.size())
        if (StartProgram(backends_.programs[nextProgram_++])) return;
    Finish({Outcome::Unavailable, "", Via::None});
}

// Starts one dialog program with its output going to a pipe. Returns false, with nothing left
// open, when it could not be started.
bool FileChooser::StartProgram(const std::string& program) {
    std::vector<std::string> args{program};
    // Both programs take the X11 window to stay above as a number.
    std::string window = request_.parentWindow.rfind("x11:", 0) == 0 ? request_.parentWindow.substr(4) : "";
    // The handle carries the window in hexadecimal and the programs get it in decimal: "x11:1a"
    // becomes "26". A handle of another kind leaves window empty, and no attach option is passed.
    if (!window.empty()) window = std::to_string(std::strtoull(window.c_str(), nullptr, 16));
    // The test is on the file name alone, so a full path works and a directory of that name does
    // not matter. Any other program gets the second set of options.
    if (std::filesystem::path(program).filename().string().find("kdialog") != std::string::npos) {
        const char* home = std::getenv("HOME");
        if (!window.empty()) args.insert(args.end(), {"--attach", window});
        // The patterns come first and the name after a bar, as in "*.png *.jpg|Images". The dialog
        // starts in the home directory, or in the current one if HOME is unset or empty.
        args.insert(args.end(), {"--title", request_.title, "--getopenfilename", home && *home ? home : ".",
                                 Joined(request_.patterns, " ") + "|" + request_.filterName});
    } else {
        // Here the name comes first: "Images | *.png *.jpg".
        args.insert(args.end(), {"--file-selection", "--title=" + request_.title,
                                 "--file-filter=" + request_.filterName + " | " + Joined(request_.patterns, " ")});
        if (!window.empty()) args.push_back("--attach=" + window);
    }
    int out[2];
    // Close-on-exec keeps both pipe ends out of child processes. The copy made onto standard
    // output below does not carry the flag, so the program keeps just that one.
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must not change or go away before the
    // spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the write end must go, or the pipe would never report its end.
    close(out[1]);
    // posix_spawnp returns the error number itself and does not report through errno, hence
    // strerror(rc).
    if (rc != 0) {
        close(out[0]);
        Log::Info("FileChooser: cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    // Without this, PollProgram's read would block the caller while the dialog is open.
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    child_ = pid;
    childOut_ = out[0];
    childText_.clear();
    return true;
}

void FileChooser::PollProgram() {
    if (child_ <= 0) return;
    char buffer[4096];
    for (;;) {
        ssize_t got = read(childOut_, buffer, sizeof buffer);
        // Output beyond the limit is still read, so the program does not stall on a full pipe, but
        // it is dropped. The size is tested before adding, so the text can reach 65535 + 4096 =
        // 69631 bytes.
        if (got > 0) {
            // A path is one line; a program that writes on and on is not a chooser.
            if (childText_.size() < 64 * 1024) childText_.append(buffer, static_cast<size_t>(got));
            continue;
        }
        // Reached when there is no data now, at the end of the pipe or on an error. None of these
        // ends the choice; the program's exit does.
        break;
    }
    int status = 0;
    pid_t done = waitpid(child_, &status, WNOHANG);
    // Zero means that the program is still running. A negative result goes on and becomes code -1
    // below.
    if (done == 0) return;
    child_ = -1;
    // Picks up what the program wrote between the last read and its exit, which may be the path
    // itself.
    for (ssize_t got; (got = read(childOut_, buffer, sizeof buffer)) > 0;)
        if (childText_.size() < 64 * 1024) childText_.append(buffer, static_cast<size_t>(got));
    close(childOut_);
    childOut_ = -1;
    // A program ended by a signal has no exit code and gets -1, so the next one is tried.
    int code = done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string path = FirstLine(childText_);
    // Success needs both exit code 0 and a path; code 0 with no text counts as cancelled below.
    if (code == 0 && !path.empty()) return Finish({Outcome::Chosen, path, Via::Program});
    // Both programs exit 1 when the dialog is closed without a file; anything else means it could not be shown.
    if (code == 0 || code == 1) return Finish({Outcome::Cancelled, "", Via::Program});
    TryNextProgram();
}

void FileChooser::Finish(Answer answer) {
    busy_ = false;
    portal_.reset();
    // Still open here when Cancel ended the program; PollProgram closes the pipe itself.
    if (childOut_ >= 0) {
        close(childOut_);
        childOut_ = -1;
    }
    // The receiver is moved out and the state is cleared before the call, so it may call Choose
    // again from inside. Its new receiver is then not overwritten, and busy_ does not turn it
    // away.
    Receiver receiver = std::move(receiver_);
    receiver_ = nullptr;
    if (receiver) receiver(answer);
}

// Turns a file address into a local path, decoding escapes such as %20 to a space, and gives an
// empty string if that fails. It calls GIO, so the library must be loaded, as it is on the
// portal's way.
std::string FileChooser::PathFromUri(const std::string& uri) {
    GError* error = nullptr;
    gchar* hostname = nullptr;
    gchar* path = G().g_filename_from_uri(uri.c_str(), &hostname, &error);
    if (error) G().g_error_free(error);
    std::string out;
    // An address naming another host is refused, because its path would be looked up on this
    // machine.
    bool local = !hostname || !*hostname || std::string(hostname) == "localhost";
    if (path && local && path[0] == '/') out = path;
    G().g_free(path);
    G().g_free(hostname);
    return out;
}

}  // namespace zt
