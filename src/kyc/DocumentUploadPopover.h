#pragma once
// The three manual verification screens share one shape, on this base: a number (or name) field, the picture of
// the document chosen from the camera or the gallery, its preview, and the submit button that sends a multipart
// form to the server. AadharKYCPopoverView, PanCardKYCPopoverView and DLKYCPopoverView differ in their texts,
// their check and their form fields.
//
// The desktop has no camera, so both sources open the desktop's own file chooser (the XDG desktop portal, else
// GTK's or KDE's dialog program); a picture file dropped onto the window is taken as well. Only when no desktop
// dialog can be shown does the in-app chooser open: a typed path. Whatever way a file comes, it is checked before
// it is taken (it must exist, be readable, be a PNG or JPEG picture and be no larger than the server takes); a file
// that fails leaves the screen usable with the reason (under the typed path, or in a toast), and nothing is sent.
// No shell is ever started. Document numbers are never logged. Main thread only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/APIServices.h"
#include "platform/device/FileChooser.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {
namespace ui {
struct PopoverFrame;
}

class AdvancedInputField;
class FileDrop;
class Button;
class Image;
class Node;
class PrimaryButton;
class ScrollRect;

class DocumentUploadPopover : public PopoverView {
  public:
    using PopoverView::Show;
    void Show() override { SlideIn(); }
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }

    void onSubmitButtonPressed();
    void CameraPickerClicked();
    void ImagePickerClicked();
    void ClearImageBtnPressed();
    // The chooser's "Use this picture": checks the typed path and shows the picture, or says what is wrong.
    void OnChooserUse();
    void OnChooserCancel();
    // A file dropped onto the window while this screen is on top.
    void OnFileDropped(const std::string& path);
    // The typed chooser is open, or the desktop's dialog is up.
    [[nodiscard]] bool PickerBusy() const;
    // The desktop's dialog (tests narrow its backends).
    [[nodiscard]] FileChooser& DesktopChooser() { return desktopChooser_; }

    AdvancedInputField* input = nullptr;
    std::vector<Button*> buttons;
    PrimaryButton* submitButton = nullptr;
    Image* backdropImage = nullptr;
    Node* preview = nullptr;
    Node* chooser = nullptr;
    AdvancedInputField* pathField = nullptr;
    std::string imagePath;
    std::string fileType;
    ScrollRect* scrollRect = nullptr;

  protected:
    struct Texts {
        std::string prefix;  // names this screen's nodes apart from its two siblings' ("DL" -> "DLDocumentField")
        std::string title;
        std::string fieldPlaceholder;
        std::string noPhotoToast;
    };
    void Build(const ui::PopoverFrame& frame, const Texts& texts);
    // The field's check; shows the error and returns false when it fails.
    virtual bool ValidateInput() = 0;
    // The form's text fields, in order.
    virtual TextPairs FormFields() const = 0;

  private:
    void PickPicture();
    void OnDesktopAnswer(const FileChooser::Answer& answer);
    Task<void> PollDesktopChooser();
    void OpenChooser(const std::string& path = "", const std::string& error = "");
    Task<void> ShowChooserError(std::string path, std::string error);
    // Checks the file and shows it; false with the reason when it cannot be used.
    bool TakePicture(const std::string& path, std::string& error);
    void ApplyImage(const std::string& path);
    Task<void> Submit();

    Texts texts_;
    FileChooser desktopChooser_;
    std::unique_ptr<FileDrop> fileDrop_;
    Connection alertClose_;
    ConnectionBag wiring_;
};

class AadharKYCPopoverView : public DocumentUploadPopover {
  public:
    static AadharKYCPopoverView* Create(Node* canvas);
    AdvancedInputField*& aadharInput = input;

  protected:
    bool ValidateInput() override;
    TextPairs FormFields() const override;
};

class PanCardKYCPopoverView : public DocumentUploadPopover {
  public:
    static PanCardKYCPopoverView* Create(Node* canvas);
    [[nodiscard]] static bool validatePanNumber(const std::string& pan);
    AdvancedInputField*& pancardInput = input;

  protected:
    bool ValidateInput() override;
    TextPairs FormFields() const override;
};

class DLKYCPopoverView : public DocumentUploadPopover {
  public:
    static DLKYCPopoverView* Create(Node* canvas);
    AdvancedInputField*& nameInput = input;

  protected:
    bool ValidateInput() override;
    TextPairs FormFields() const override;
};

}  // namespace zt
