#pragma once
// FileChooser asks the desktop for one picture file, in the desktop's own dialog. It tries, in order:
//   1. the XDG desktop portal (org.freedesktop.portal.FileChooser on the session bus), which shows the dialog of
//      whatever desktop runs (GNOME, KDE and the others each provide it), also from inside a sandbox;
//   2. a dialog program started without a shell, when there is no portal: zenity (GTK's chooser), then kdialog;
// and answers Unavailable when neither is there, so the caller offers its typed path instead.
//
// The portal is spoken to over D-Bus with GLib's GDBus: the dialog's answer is a signal that may come minutes
// later, so nothing here blocks; Poll(), called every frame or so by the owner while Busy(), dispatches the bus's
// callbacks on a GLib context of this object's own and collects a dialog program that has ended. The answer is
// given from inside Poll (or Cancel), on the calling thread. One request at a time; main thread only.
#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt {

class FileChooser {
  public:
    enum class Outcome {
        Chosen,       // `path` is the file the person chose
        Cancelled,    // the dialog was shown and closed without a file
        Unavailable,  // no dialog could be shown
    };
    enum class Via { None, Portal, Program };
    struct Answer {
        Outcome outcome = Outcome::Unavailable;
        std::string path;
        Via via = Via::None;
    };
    using Receiver = std::function<void(const Answer&)>;

    // Where a dialog may come from; tests narrow it.
    struct Backends {
        bool portal = true;
        // Dialog programs, tried in order; each is a name on PATH or a path. Only tried with a display.
        std::vector<std::string> programs = {"zenity", "kdialog"};
    };
    struct Request {
        std::string title = "Choose a picture";
        std::string filterName = "Pictures";
        std::vector<std::string> patterns = {"*.png", "*.jpg", "*.jpeg", "*.PNG", "*.JPG", "*.JPEG"};
        std::vector<std::string> mimeTypes = {"image/png", "image/jpeg"};
        // The window the dialog belongs to, as the portal names it ("x11:1a00007"); "" for none. The dialog
        // programs are attached to the same X11 window.
        std::string parentWindow;
    };

    FileChooser();
    explicit FileChooser(Backends backends);
    ~FileChooser();
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    // Starts a dialog; false (and no answer) when one is already open.
    bool Choose(const Request& request, Receiver receiver);
    void Poll();
    // Closes the open dialog, if any; its answer is Cancelled.
    void Cancel();
    [[nodiscard]] bool Busy() const { return busy_; }
    void SetBackends(Backends backends) { backends_ = std::move(backends); }
    [[nodiscard]] const Backends& GetBackends() const { return backends_; }

    // The client's window with the keyboard focus, as the portal names a parent ("x11:<id>"); "" when there is
    // none or it is not an X11 window (Wayland has no id to hand on without a portal of its own).
    [[nodiscard]] static std::string FocusedWindow();

    // A file:// address as the portal gives it, as a local path; "" for anything else (another scheme, a host
    // other than this one, a bad escape, a path that is not absolute).
    [[nodiscard]] static std::string PathFromUri(const std::string& uri);

  private:
    struct Portal;
    void TryPortal();
    void PortalAnswered(int response, std::string uri);
    void TryNextProgram();
    bool StartProgram(const std::string& program);
    void PollProgram();
    void Finish(Answer answer);

    Backends backends_;
    Request request_;
    Receiver receiver_;
    bool busy_ = false;
    size_t nextProgram_ = 0;
    std::unique_ptr<Portal> portal_;
    pid_t child_ = -1;
    int childOut_ = -1;
    std::string childText_;
};

}  // namespace zt
