#include "kyc/DocumentUploadPopover.h"

#include "core/APIEndpoints.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "core/models/SimpleBaseModel.h"
#include "kyc/KycAlerts.h"
#include "kyc/KycPatterns.h"
#include "platform/art/Theme.h"
#include "platform/device/FileDrop.h"
#include "platform/device/ImageFile.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/log/Log.h"
#include "screens/FormAlerts.h"
#include "screens/MoneyRefresh.h"
#include "ui/AlertSlider.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

namespace {

using C = Theme::Colors;
constexpr float kW = ui::kContentWidth;
// Shared by the preview and the file chooser, which take up the same area of the page.
constexpr float kPreviewHeight = 640;

Button* MakeSource(Node* parent, const std::string& name, const std::string& caption, Icon icon, Vec2 position) {
    Image* tile = ui::MakePanel(parent, name, C::Surface, position, {kW / 2 - 12, 300}, Theme::Radius::Large);
    Button* button = ui::MakeTappable(tile->node());
    ui::MakePanel(tile->node(), "IconBack", C::Primary.WithAlpha(0.12f), {0, 40}, {140, 140}, 70,
                  ui::Hits::PassThrough);
    ui::MakeIcon(tile->node(), "Icon", icon, {0, 40}, 80, C::Primary);
    ui::MakeLabel(tile->node(), "Caption", caption, Theme::Fonts::Body, C::TextPrimary, {0, -90}, {kW / 2 - 60, 60},
                  {.weight = ui::Weight::Bold, .shrinkToFit = true});
    return button;
}

}  // namespace

void DocumentUploadPopover::Build(const ui::PopoverFrame& frame, const Texts& texts) {
    texts_ = texts;
    ui::Present(this, frame, wiring_);
    Node* content = frame.body;
    float top = frame.height / 2;
    input =
        ui::MakeTextField(content, texts.prefix + "DocumentField", texts.fieldPlaceholder, {0, top - 120}, {kW, 120});
    input->inputField->characterLimit = 100;

    ui::MakeLabel(content, texts.prefix + "PictureTitle", "Photo of the document", Theme::Fonts::Body, C::TextPrimary,
                  {0, top - 280}, {kW, 60}, {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    Node* sources = ui::MakeNode(content, texts.prefix + "Sources", {0, top - 500}, {kW, 300});
    Button* camera =
        MakeSource(sources, texts.prefix + "CameraButton", "Take a photo", Icon::Profile, {-kW / 4 - 6, 0});
    Button* gallery =
        MakeSource(sources, texts.prefix + "GalleryButton", "Choose a picture", Icon::Share, {kW / 4 + 6, 0});
    buttons = {camera, gallery};
    wiring_ += camera->onClick.Connect([this] { CameraPickerClicked(); });
    wiring_ += gallery->onClick.Connect([this] { ImagePickerClicked(); });

    Image* previewFrame =
        ui::MakePanel(content, texts.prefix + "Preview", C::SurfaceDark, {0, top - 330 - kPreviewHeight / 2},
                      {kW, kPreviewHeight}, Theme::Radius::Large);
    preview = previewFrame->node();
    backdropImage =
        ui::MakeImage(preview, texts.prefix + "PreviewImage", nullptr, {0, 0}, {kW - 40, kPreviewHeight - 40});
    backdropImage->preserveAspect = true;
    Button* clear = ui::MakeButton(preview, texts.prefix + "ClearImageButton", "Remove",
                                   {kW / 2 - 130, kPreviewHeight / 2 - 60}, {220, 80}, ui::ButtonKind::Dark);
    wiring_ += clear->onClick.Connect([this] { ClearImageBtnPressed(); });
    preview->SetActive(false);

    // The in-app file chooser: a typed path, checked before it is taken.
    Image* box = ui::MakePanel(content, texts.prefix + "FileChooser", C::Surface, {0, top - 330 - kPreviewHeight / 2},
                               {kW, kPreviewHeight}, Theme::Radius::Large);
    chooser = box->node();
    ui::MakeLabel(chooser, "Title", "Choose a picture file", Theme::Fonts::Body, C::TextPrimary, {0, 230},
                  {kW - 80, 60}, {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    ui::MakeLabel(chooser, "Hint", "Type the full path of a PNG or JPEG picture, at most 5 MB, or drop it here",
                  Theme::Fonts::Caption, C::TextSecondary, {0, 170}, {kW - 80, 50},
                  {.align = TextAlign::Left, .shrinkToFit = true});
    pathField = ui::MakeTextField(chooser, texts.prefix + "PicturePathField", "/home/you/Pictures/document.jpg",
                                  {0, 60}, {kW - 80, 120});
    pathField->inputField->characterLimit = 4096;
    screens::ClearErrorOnEdit(pathField, wiring_);
    screens::ClearErrorOnEdit(input, wiring_);
    Button* use =
        ui::MakeButton(chooser, texts.prefix + "UsePictureButton", "Use this picture", {180, -170}, {480, 120});
    Button* cancel = ui::MakeButton(chooser, texts.prefix + "CancelPictureButton", "Cancel", {-260, -170}, {320, 120},
                                    ui::ButtonKind::Secondary);
    wiring_ += use->onClick.Connect([this] { OnChooserUse(); });
    wiring_ += pathField->inputField->onSubmit.Connect([this](const std::string&) { OnChooserUse(); });
    wiring_ += cancel->onClick.Connect([this] { OnChooserCancel(); });
    chooser->SetActive(false);

    submitButton = ui::MakePrimaryButton(content, texts.prefix + "SubmitButton", "Submit", {0, -top + 140}, {kW, 140});
    wiring_ += submitButton->OnButtonPressed.Connect([this] { onSubmitButtonPressed(); });
    if (App* app = App::Current()) {
        fileDrop_ = std::make_unique<FileDrop>(*app);
        wiring_ += fileDrop_->onDropped.Connect([this](const std::string& path) { OnFileDropped(path); });
    }
    PrepareForScene();
}

bool DocumentUploadPopover::PickerBusy() const {
    return (chooser && chooser->ActiveSelf()) || desktopChooser_.Busy();
}

void DocumentUploadPopover::CameraPickerClicked() {
    // No camera facility on the desktop: a picture file taken with one is chosen instead.
    DeviceHooks::ShowToast("No camera here: choose a picture file");
    PickPicture();
}

void DocumentUploadPopover::ImagePickerClicked() {
    fileType = "image/*";
    PickPicture();
}

void DocumentUploadPopover::PickPicture() {
    if (PickerBusy()) return;
    FileChooser::Request request;
    request.title = texts_.title + ": choose a picture";
    request.parentWindow = FileChooser::FocusedWindow();
    if (!desktopChooser_.Choose(request, [this](const FileChooser::Answer& answer) { OnDesktopAnswer(answer); }))
        return;
    if (desktopChooser_.Busy()) node()->StartRoutine(PollDesktopChooser());
}

Task<void> DocumentUploadPopover::PollDesktopChooser() {
    // The dialog may stay up for minutes: it is looked at ten times a second, and the answer comes from Poll.
    while (desktopChooser_.Busy()) {
        desktopChooser_.Poll();
        if (!desktopChooser_.Busy()) break;
        co_await WaitRealtime(0.1);
    }
}

void DocumentUploadPopover::OnDesktopAnswer(const FileChooser::Answer& answer) {
    switch (answer.outcome) {
        case FileChooser::Outcome::Unavailable:
            // No desktop dialog: the typed path is the last way.
            return OpenChooser();
        case FileChooser::Outcome::Cancelled:
            if (imagePath.empty()) DeviceHooks::ShowToast("Something Went Wrong");
            return;
        case FileChooser::Outcome::Chosen:
            break;
    }
    std::string error;
    // A file the dialog let through but that cannot be sent: the typed chooser shows it with the reason.
    if (!TakePicture(answer.path, error)) OpenChooser(answer.path, error);
}

void DocumentUploadPopover::OnFileDropped(const std::string& path) {
    // Only the screen on top takes a drop, and not while it is sending.
    auto* popovers = PopoverViewController::Instance();
    if (!node()->ActiveInHierarchy() || !popovers || popovers->Stack().empty() || popovers->Stack().back() != this ||
        submitButton->Busy() || !submitButton->button->Interactable() ||
        (AlertSlider::Instance() && AlertSlider::Instance()->Showing()))
        return;
    std::string error;
    if (TakePicture(path, error)) {
        desktopChooser_.Cancel();
        chooser->SetActive(false);
        pathField->HideError();
    } else if (chooser->ActiveSelf()) {
        pathField->SetText(path);
        pathField->ShowError(error);
    } else {
        DeviceHooks::ShowToast(error);
    }
}

void DocumentUploadPopover::OpenChooser(const std::string& path, const std::string& error) {
    if (chooser->ActiveSelf()) return;
    pathField->SetText(path);
    chooser->SetActive(true);
    if (error.empty()) {
        pathField->HideError();
        pathField->Focus();
    } else {
        // Focusing the field would take the reason away (a focused field hides its error): it stays to be read. A
        // field shown for the first time clears its error as it starts, so the reason is put there once it has.
        pathField->ShowError(error);
        node()->StartRoutine(ShowChooserError(path, error));
    }
}

Task<void> DocumentUploadPopover::ShowChooserError(std::string path, std::string error) {
    co_await NextFrame();
    if (chooser->ActiveSelf() && pathField->text() == path) pathField->ShowError(error);
}

// Leaves imagePath and the preview as they were, and shows the toast only when no picture is held.
void DocumentUploadPopover::OnChooserCancel() {
    chooser->SetActive(false);
    pathField->HideError();
    if (imagePath.empty()) DeviceHooks::ShowToast("Something Went Wrong");
}

void DocumentUploadPopover::OnChooserUse() {
    std::string error;
    if (!TakePicture(pathField->text(), error)) {
        pathField->ShowError(error);
        return;
    }
    chooser->SetActive(false);
}

bool DocumentUploadPopover::TakePicture(const std::string& path, std::string& error) {
    ImageFile picked;
    if (!ImageFile::Check(path, ImageFile::kDefaultMaxBytes, picked, error)) return false;
    backdropImage->sprite = picked.preview;
    ApplyImage(picked.path.string());
    return true;
}

// Records the path and swaps the sources for the preview. The caller sets the sprite first, so the
// preview appears with its picture.
void DocumentUploadPopover::ApplyImage(const std::string& path) {
    imagePath = path;
    for (Button* button : buttons) button->node()->Parent()->SetActive(false);
    preview->SetActive(true);
}

// The exact reverse of ApplyImage, also dropping the sprite. Besides the Remove button, it serves
// a file that fails its second check and the reset in Hide.
void DocumentUploadPopover::ClearImageBtnPressed() {
    for (Button* button : buttons) button->node()->Parent()->SetActive(true);
    preview->SetActive(false);
    backdropImage->sprite = nullptr;
    imagePath.clear();
}

// Checks run from the field to the photo to the file, and each failure ends the press with its own
// message. A valid number with no picture, for example, gives the noPhotoToast text and starts no
// request.
void DocumentUploadPopover::onSubmitButtonPressed() {
    if (submitButton->Busy()) return;
    input->HideError();
    if (!ValidateInput()) return;
    if (imagePath.empty()) return DeviceHooks::ShowToast(texts_.noPhotoToast);
    // The file may have changed since it was chosen: it is checked again, and nothing is sent if it now fails.
    ImageFile picked;
    std::string error;
    if (!ImageFile::Check(imagePath, ImageFile::kDefaultMaxBytes, picked, error)) {
        // Dropping the picture brings the sources back, so the user can choose another file at
        // once.
        ClearImageBtnPressed();
        return DeviceHooks::ShowToast(error);
    }
    // Disabled before the routine starts, so a further press can't send the form twice. Both
    // outcome alerts enable it again when closed.
    submitButton->SetInteractable(false);
    node()->StartRoutine(Submit());
}

Task<void> DocumentUploadPopover::Submit() {
    TextPairs fields = FormFields();
    for (const auto& [name, value] : fields)
        if (name == "documentNumber") Log::AddSecret(value);
    TextPairs files;
    files.emplace_back("documentImage", imagePath);
    auto answer = co_await APIServices::Instance().PostForm<SimpleBaseModel>(APIEndpoints::submitKYC, std::move(fields),
                                                                             std::move(files), true);
    if (KycAlerts::NotifyFailure(
            answer, "KYC Submission Failed.\n", [this] { submitButton->SetInteractable(true); }, alertClose_))
        co_return;
    screens::Notify(
        "KYC Submitted.\nYour KYC will be processed in 24 Hours.",
        [this] {
            submitButton->SetInteractable(true);
            MoneyRefresh::UserAndWallet();
            if (auto* popovers = PopoverViewController::Instance(); popovers && node()->ActiveSelf())
                popovers->GoBack(true);
        },
        alertClose_);
}

void DocumentUploadPopover::Hide() {
    desktopChooser_.Cancel();
    imagePath.clear();
    fileType.clear();
    ClearImageBtnPressed();
    chooser->SetActive(false);
    pathField->SetText("");
    pathField->HideError();
    input->SetText("");
    input->HideError();
    submitButton->SetInteractable(true);
    SlideOut();
}

AadharKYCPopoverView* AadharKYCPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "AadharKYCPopoverView", "Upload Aadhaar");
    auto* view = frame.root->AddComponent<AadharKYCPopoverView>();
    view->Build(frame, {"Aadhaar", "Upload Aadhaar", "12-digit Aadhaar number", "Please Select Your AADHAR Photo."});
    view->input->inputField->keyboardType = KeyboardType::NumberPad;
    view->input->inputField->characterLimit = 12;
    return view;
}

bool AadharKYCPopoverView::ValidateInput() {
    const std::string number = input->text();
    // The comma operator shows the error and then yields false, which makes onSubmitButtonPressed
    // stop. The other two screens use the same form.
    if (number.empty()) return input->ShowError("Please Enter Aadhar Number"), false;
    if (!KycPatterns::HasAadhaarLength(number)) return input->ShowError("AADHAR Number should be 12 Digit"), false;
    return true;
}

TextPairs AadharKYCPopoverView::FormFields() const {
    return {{"documentType", "Aadhaar"}, {"documentNumber", input->text()}};
}

PanCardKYCPopoverView* PanCardKYCPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "PanCardKYCPopoverView", "Upload PAN card");
    auto* view = frame.root->AddComponent<PanCardKYCPopoverView>();
    view->Build(frame, {"Pan", "Upload PAN card", "PAN (ABCPE1234F)", "Please Select Your Pancard Photo."});
    view->input->inputField->characterLimit = 10;
    return view;
}

bool PanCardKYCPopoverView::validatePanNumber(const std::string& pan) {
    return KycPatterns::IsPan(pan);
}

bool PanCardKYCPopoverView::ValidateInput() {
    // Empty input is caught first so that it gets its own message instead of the one for a
    // malformed PAN.
    const std::string pan = input->text();
    if (pan.empty()) return input->ShowError("Please Enter Pancard Number"), false;
    if (!validatePanNumber(pan)) return input->ShowError("Enter a Valid Pancard Number"), false;
    return true;
}

// The field name "documentNumber" is also what Submit looks for when it registers secrets, so
// renaming it here alone would leave the PAN unregistered.
TextPairs PanCardKYCPopoverView::FormFields() const {
    return {{"documentType", "Pancard"}, {"documentNumber", input->text()}};
}

DLKYCPopoverView* DLKYCPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "DLKYCPopoverView", "Upload driving licence");
    auto* view = frame.root->AddComponent<DLKYCPopoverView>();
    view->Build(frame, {"DL", "Upload driving licence", "Your name as on the licence",
                        "Please Select Your Driving License Photo."});
    view->input->inputField->contentType = ContentType::Name;
    return view;
}

// A name has no fixed pattern to match, so the check is just that something was entered.
bool DLKYCPopoverView::ValidateInput() {
    if (input->text().empty()) return input->ShowError("Please Enter your name."), false;
    return true;
}

// Sends the holder's name in "fullName" where the other two screens send a number.
TextPairs DLKYCPopoverView::FormFields() const {
    return {{"documentType", "Driving License"}, {"fullName", input->text()}};
}

}  // namespace zt
