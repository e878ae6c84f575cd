// The desktop's file chooser: the XDG desktop portal spoken to over a private session bus (a stand-in portal on
// it answers as the desktop's would), the dialog programs tried in turn when there is no portal, and the portal's
// file addresses read as local paths.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/device/FileChooser.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace zt::test {
namespace {

// Sets an environment variable for the life of the object.
struct ScopedEnv {
    std::string name;
    // Empty means the variable was not set at all, which the destructor restores by unsetting it;
    // a variable set to "" is kept as "" instead.
    std::optional<std::string> saved;
    ScopedEnv(std::string variable, const std::optional<std::string>& value) : name(std::move(variable)) {
        // The old value is copied into a string before the change, because the pointer from getenv
        // may not survive a later setenv of the same variable.
        if (const char* old = std::getenv(name.c_str())) saved = old;
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Polls the chooser (and the stand-in portal's GLib context) until it answers; false after five seconds.
bool RunUntilAnswered(FileChooser& chooser, GMainContext* serviceContext = nullptr) {
    // A steady clock keeps the limit at five seconds even if the system time is changed during the
    // run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (chooser.Busy() && std::chrono::steady_clock::now() < deadline) {
        chooser.Poll();
        if (serviceContext)
            while (g_main_context_iteration(serviceContext, FALSE)) {
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !chooser.Busy();
}

TEST(FileChooser, ReadsThePortalsAddressesAsLocalPaths) {
    // An empty host and "localhost" both count as this machine. A foreign host, another scheme, a
    // broken escape such as "%zz", a relative address and an empty one all give the empty path,
    // which stands for "no local file".
    const std::pair<const char*, const char*> cases[] = {
        {"file:///home/asha/card.png", "/home/asha/card.png"},
        {"file:///home/asha/my%20card.jpg", "/home/asha/my card.jpg"},
        {"file://localhost/tmp/card.png", "/tmp/card.png"},
        {"file://elsewhere.example/tmp/card.png", ""},
        {"https://example.com/card.png", ""},
        {"file:///tmp/bad%zzescape.png", ""},
        {"file:relative.png", ""},
        {"", ""},
    };
    for (auto [uri, path] : cases) EXPECT_EQ(FileChooser::PathFromUri(uri), path) << uri;
}

// A session bus of the test's own, with no services to start, and a stand-in desktop portal on it.
struct PortalOnPrivateBus : ::testing::Test {
    // Declared first, so destroyed last: the bus's configuration and its socket are inside this
    // folder while the other members are in use.
    TempFolder folder{"zt-portal"};
    std::unique_ptr<ChildProcess> daemon;
    std::unique_ptr<ScopedEnv> busAddress;
    // A context of the fixture's own. Nothing registered on it is dispatched until a test passes
    // it to RunUntilAnswered.
    GMainContext* context = nullptr;
    GDBusConnection* service = nullptr;
    // Zero means that no object is registered, as in the tests that never call ServePortal;
    // TearDown then has nothing to unregister.
    guint registration = 0;

    // What the stand-in answers, and what it was asked.
    guint32 response = 0;
    // When empty, the answer carries no "uris" entry at all, as for a dialog that was closed.
    std::string uri;
    std::string askedTitle;
    std::string askedParent;
    // An older portal: the request lives on a path of its own, and the answer comes a little later.
    bool ownRequestPath = false;
    // The "current_filter" option in GVariant's text form. It keeps its earlier value when a call
    // brings no such option.
    std::string askedFilter;

    void SetUp() override {
        std::filesystem::path config = folder / "bus.conf";
        // The configuration names no service folders, so the bus cannot start a real portal on
        // demand: the portal's name has an owner only after ServePortal. The socket goes into the
        // temporary folder, away from the user's own session bus.
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder.Path().string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow own=\"*\"/>"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "</policy></busconfig>";
        ChildOptions options;
        // The daemon writes its address as one line on descriptor 1, which is what ReadFirstLine
        // picks up below.
        options.output = ChildOptions::Output::FirstLine;
        std::string error;
        daemon = ChildProcess::Start(
            {"dbus-daemon", "--nofork", "--print-address=1", "--config-file=" + config.string()}, options, &error);
        // A skip or a failed assertion here still leads to TearDown, which is why that checks each
        // member before releasing it.
        if (!daemon) GTEST_SKIP() << "no dbus-daemon here: " << error;
        auto address = daemon->ReadFirstLine();
        ASSERT_TRUE(address) << "the bus did not start";
        // Set before a test creates its chooser, so that a lookup of the session bus through the
        // environment finds this private one.
        busAddress = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", *address);
        context = g_main_context_new();
        g_main_context_push_thread_default(context);
        GError* failure = nullptr;
        // The message bus flag makes GLib say Hello as it connects, which gives the connection its
        // unique name; the bus would not accept the later RequestName without it.
        service = g_dbus_connection_new_for_address_sync(
            address->c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &failure);
        g_main_context_pop_thread_default(context);
        ASSERT_NE(service, nullptr) << (failure ? failure->message : "");
    }
    // Released from the inside out: the exported object, the connection, its context, the
    // environment variable, and the daemon last, so that the connection is closed while the bus
    // still runs.
    void TearDown() override {
        if (service) {
            if (registration) g_dbus_connection_unregister_object(service, registration);
            g_dbus_connection_close_sync(service, nullptr, nullptr);
            g_object_unref(service);
        }
        if (context) g_main_context_unref(context);
        busAddress.reset();
        if (daemon) daemon->Stop();
    }

    // Owns the portal's name and serves FileChooser.OpenFile: the request's Response comes at once.
    void ServePortal() {
        static const char* kXml =
            "<node><interface name='org.freedesktop.portal.FileChooser'><method name='OpenFile'>"
            "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='a{sv}' direction='in'/>"
            "<arg type='o' direction='out'/></method></interface></node>";
        GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&PortalOnPrivateBus::OnCall, nullptr, nullptr, {}};
        g_main_context_push_thread_default(context);
        // The object is exported before the name is requested, so a caller that can find the name
        // also finds the object. `this` comes back to OnCall as its `data`.
        registration = g_dbus_connection_register_object(service, "/org/freedesktop/portal/desktop",
                                                         info->interfaces[0], &vtable, this, nullptr, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            service, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
            -1, nullptr, nullptr);
        g_main_context_pop_thread_default(context);
        ASSERT_NE(owned, nullptr);
        g_variant_unref(owned);
        // The registration holds its own reference to the interface description, so this one can
        // go.
        g_dbus_node_info_unref(info);
    }

    static void OnCall(GDBusConnection* connection, const gchar* sender, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
        auto* self = static_cast<PortalOnPrivateBus*>(data);
        const gchar* parent = nullptr;
        const gchar* title = nullptr;
        GVariant* options = nullptr;
        // "&s" borrows the strings from `parameters`, while "@a{sv}" hands over a new reference to
        // the options, released further down.
        g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
        self->askedParent = parent;
        self->askedTitle = title;
        // The lookup leaves `token` alone when the option is absent, so "t" remains. A token that
        // is found points into `options`, which must therefore outlive the building of `path`.
        const gchar* token = "t";
        g_variant_lookup(options, "handle_token", "&s", &token);
        GVariant* current = g_variant_lookup_value(options, "current_filter", G_VARIANT_TYPE("(sa(us))"));
        if (current) {
            // FALSE leaves out type annotations, so a filter entry prints as (1, 'image/jpeg'),
            // the form the test searches for.
            gchar* printed = g_variant_print(current, FALSE);
            self->askedFilter = printed;
            g_free(printed);
            g_variant_unref(current);
        }
        // The portal's rule for request paths: the caller's unique name without its colon and with
        // dots as underscores, then the token. Sender ":1.42" with token "t" gives
        // ".../request/1_42/t". A caller can work this out and listen before it calls; with
        // `ownRequestPath` it has to follow the path in the reply.
        std::string name = sender + 1;
        for (char& c : name)
            if (c == '.') c = '_';
        std::string path = self->ownRequestPath ? "/org/freedesktop/portal/desktop/request/older/7"
                                                : "/org/freedesktop/portal/desktop/request/" + name + "/" + token;
        // The reply leaves before the Response signal on the same connection, so the caller learns
        // the request's path first. This call also uses up the invocation.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        if (!self->uri.empty()) {
            const gchar* uris[] = {self->uri.c_str(), nullptr};
            g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, -1));
        }
        // Sinking the floating reference lets the values outlive this function for the delayed
        // case; Emit gives that reference back. The connection is only borrowed, and stays valid
        // until TearDown.
        auto* answer = new PendingResponse{connection, sender, path,
                                           g_variant_ref_sink(g_variant_new("(ua{sv})", self->response, &results))};
        g_variant_unref(options);
        if (!self->ownRequestPath) return PendingResponse::Emit(answer), void();
        // The answer comes after the person has used the dialog: here, a fifth of a second later.
        GSource* later = g_timeout_source_new(200);
        // G_SOURCE_REMOVE matters here: Emit deletes the answer, so the callback must not run a
        // second time.
        g_source_set_callback(
            later,
            [](gpointer data) -> gboolean {
                PendingResponse::Emit(static_cast<PendingResponse*>(data));
                return G_SOURCE_REMOVE;
            },
            answer, nullptr);
        // Attached to the fixture's context, so the timer fires only while RunUntilAnswered
        // iterates it. The context keeps its own reference to the source.
        g_source_attach(later, self->context);
        g_source_unref(later);
    }

    struct PendingResponse {
        GDBusConnection* connection;
        std::string sender;
        std::string path;
        GVariant* parameters;
        // Sends the signal to the asking connection alone, then frees `r`; the pointer must not be
        // used afterwards.
        static void Emit(PendingResponse* r) {
            g_dbus_connection_emit_signal(r->connection, r->sender.c_str(), r->path.c_str(),
                                          "org.freedesktop.portal.Request", "Response", r->parameters, nullptr);
            g_variant_unref(r->parameters);
            delete r;
        }
    };
};

TEST_F(PortalOnPrivateBus, ThePortalShowsTheDialogAndGivesThePath) {
    ServePortal();
    struct Case {
        const char* what;
        guint32 response;
        std::string uri;
        FileChooser::Outcome outcome;
        std::string path;
        bool ownRequestPath = false;
    };
    // Response 0 counts as a choice only when its address is a local file, so the remote file ends
    // as Cancelled just like responses 1 and 2.
    const Case cases[] = {
        {"a file is chosen", 0, "file:///home/asha/Pictures/pan%20card.jpg", FileChooser::Outcome::Chosen,
         "/home/asha/Pictures/pan card.jpg"},
        {"an older portal answers later on a path of its own", 0, "file:///tmp/card.png", FileChooser::Outcome::Chosen,
         "/tmp/card.png", true},
        {"the dialog is closed", 1, "", FileChooser::Outcome::Cancelled, ""},
        {"the dialog ended another way", 2, "", FileChooser::Outcome::Cancelled, ""},
        {"the portal names a remote file", 0, "file://elsewhere.example/card.png", FileChooser::Outcome::Cancelled, ""},
    };
    // No program may stand in for the portal here.
    FileChooser chooser({.portal = true, .programs = {}});
    // The same chooser serves each case in turn, which also checks that it accepts a new request
    // after every kind of answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        response = c.response;
        uri = c.uri;
        ownRequestPath = c.ownRequestPath;
        std::optional<FileChooser::Answer> answer;
        FileChooser::Request request;
        request.title = "Upload PAN card: choose a picture";
        request.parentWindow = "x11:1a00007";
        ASSERT_TRUE(chooser.Choose(request, [&](const FileChooser::Answer& a) { answer = a; }));
        // Refused while the first request is open, and the first callback must still get its
        // answer below.
        EXPECT_FALSE(chooser.Choose(request, [](const FileChooser::Answer&) {})) << "one dialog at a time";
        ASSERT_TRUE(RunUntilAnswered(chooser, context));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome);
        EXPECT_EQ(answer->path, c.path);
        EXPECT_EQ(answer->via, FileChooser::Via::Portal);
    }
    // The asked fields hold what the latest call brought, here that of the last case.
    EXPECT_EQ(askedTitle, "Upload PAN card: choose a picture");
    EXPECT_EQ(askedParent, "x11:1a00007");
    EXPECT_NE(askedFilter.find("'*.png'"), std::string::npos) << askedFilter;
    EXPECT_NE(askedFilter.find("(1, 'image/jpeg')"), std::string::npos) << askedFilter;
}

// A bus without a portal: the dialog programs are tried in turn (each only with a display); without any, the
// chooser says so and the screen falls back to its typed path.
TEST_F(PortalOnPrivateBus, WithoutAPortalTheDialogProgramsAreTriedInTurn) {
    std::filesystem::path bin = folder / "bin";
    std::filesystem::create_directories(bin);
    auto program = [&](const std::string& name, const std::string& body) {
        std::filesystem::path path = bin / name;
        std::ofstream(path) << "#!/bin/sh\necho \"$@\" >> \"" << (folder / "asked").string() << "\"\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    // The exit status decides: 0 with a path printed is a choice, 1 is a closed dialog and ends
    // the search, and 255 with an error text passes the request on to the next program.
    const std::string chooses = program("zenity", "echo /home/asha/card.png\nexit 0\n");
    const std::string closes = program("zenity-closed", "exit 1\n");
    const std::string breaks = program("zenity-broken", "echo 'cannot open display' >&2\nexit 255\n");
    const std::string kde = program("kdialog", "echo /home/asha/kde.jpg\nexit 0\n");
    struct Case {
        const char* what;
        std::vector<std::string> programs;
        std::optional<std::string> display;
        FileChooser::Outcome outcome;
        std::string path;
    };
    // Kdialog stands second in most cases so that its path would show up if the chooser moved on
    // when it should not, as after a closed zenity.
    const Case cases[] = {
        {"zenity chooses", {chooses, kde}, ":7", FileChooser::Outcome::Chosen, "/home/asha/card.png"},
        {"zenity is closed", {closes, kde}, ":7", FileChooser::Outcome::Cancelled, ""},
        {"zenity cannot show, kdialog chooses",
         {breaks, kde},
         ":7",
         FileChooser::Outcome::Chosen,
         "/home/asha/kde.jpg"},
        {"a program that is not installed",
         {(bin / "absent").string(), kde},
         ":7",
         FileChooser::Outcome::Chosen,
         "/home/asha/kde.jpg"},
        {"no display", {chooses, kde}, std::nullopt, FileChooser::Outcome::Unavailable, ""},
        {"no program", {}, ":7", FileChooser::Outcome::Unavailable, ""},
    };
    // Unset for the whole test, so that DISPLAY alone decides whether there is a display, even
    // when the tests run in a Wayland session.
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv display("DISPLAY", c.display);
        // The portal is allowed but ServePortal was not called, so the chooser has to notice that
        // nobody owns the name before it turns to the programs.
        FileChooser chooser({.portal = true, .programs = c.programs});
        std::optional<FileChooser::Answer> answer;
        FileChooser::Request request;
        request.parentWindow = "x11:1a00007";
        ASSERT_TRUE(chooser.Choose(request, [&](const FileChooser::Answer& a) { answer = a; }));
        ASSERT_TRUE(RunUntilAnswered(chooser, context));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, c.outcome);
        EXPECT_EQ(answer->path, c.path);
    }
    std::ifstream asked(folder / "asked");
    std::string first, kdeLine;
    std::getline(asked, first);
    EXPECT_NE(first.find("--file-selection"), std::string::npos) << first;
    EXPECT_NE(first.find("*.png *.jpg *.jpeg"), std::string::npos) << first;
    // 0x1a00007 is 16777216 + 10485760 + 7 = 27262983.
    EXPECT_NE(first.find("--attach=27262983"), std::string::npos) << "the X11 window in decimal: " << first;
    // Later matches overwrite earlier ones, so this ends as the arguments of the last kdialog run.
    for (std::string line; std::getline(asked, line);)
        if (line.find("--getopenfilename") != std::string::npos) kdeLine = line;
    EXPECT_NE(kdeLine.find("|Pictures"), std::string::npos) << kdeLine;
    EXPECT_NE(kdeLine.find("--attach 27262983"), std::string::npos) << kdeLine;
}

// A dialog still open when the screen goes is closed, with a Cancelled answer, and no program is left running.
TEST_F(PortalOnPrivateBus, ADialogOpenWhenCancelledIsClosed) {
    std::filesystem::path slow = folder / "slow-zenity";
    // With exec the sleep takes the shell's place, so the process the chooser started is the one
    // that sleeps and ending it leaves no child behind. Thirty seconds is well beyond the five
    // allowed below, so merely waiting for the program would fail the test.
    std::ofstream(slow) << "#!/bin/sh\nexec sleep 30\n";
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
    ScopedEnv display("DISPLAY", ":7");
    FileChooser chooser({.portal = false, .programs = {slow.string()}});
    std::optional<FileChooser::Answer> answer;
    ASSERT_TRUE(chooser.Choose({}, [&](const FileChooser::Answer& a) { answer = a; }));
    // One poll with the program still running must not produce an answer.
    chooser.Poll();
    EXPECT_TRUE(chooser.Busy());
    auto started = std::chrono::steady_clock::now();
    chooser.Cancel();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // No Poll comes between Cancel and this check: the callback has to run before Cancel returns.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, FileChooser::Outcome::Cancelled);
    EXPECT_FALSE(chooser.Busy());
}

}  // namespace
}  // namespace zt::test
