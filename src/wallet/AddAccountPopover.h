#pragma once
// The two sheets that register a withdrawal account, on one base: AddBankAccPopoverView (name, account number
// typed twice, IFSC) and AddUPIAccPopoverView (name, UPI address). Every field shows its own error and nothing is
// sent unless all pass; the add button is busy while the request is out and usable again after any outcome,
// including no answer at all. A success closes the sheet with dataUpdated, so the withdrawal page lists the new
// account. The sheets reset when they start to hide. Owned by their nodes; main thread only.
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {
namespace ui {
struct PopoverFrame;
}

class AdvancedInputField;
class Node;
class PrimaryButton;

class AddAccountPopover : public PopoverView {
  public:
    using PopoverView::Show;
    void Show() override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }
    void OnAddButtonPressed();

    static constexpr const char* kNoAnswer = "The account could not be added.\nTry again later.";

    AdvancedInputField* nameInputField = nullptr;
    PrimaryButton* addAccountButton = nullptr;

  protected:
    // Puts the sheet in `frame` with the name field; subclasses add their fields below it. Returns the panel.
    Node* BuildFrame(const ui::PopoverFrame& frame, const std::string& nameField);
    AdvancedInputField* AddField(Node* card, const std::string& name, const std::string& placeholder, float y);
    void AddButton(Node* card, float y);
    // Checks every field (each shows its own error); true when all pass.
    virtual bool Validate() = 0;
    virtual std::string Body() const = 0;
    virtual std::string SuccessToast() const = 0;
    // How a refusal is shown: the server's message in an alert (bank) or a toast (UPI).
    virtual void ShowRefusal(const std::string& message) = 0;

    std::vector<AdvancedInputField*> fields_;
    ConnectionBag wiring_;

  private:
    Task<void> Send();
};

class AddBankAccPopoverView : public AddAccountPopover {
  public:
    static AddBankAccPopoverView* Create(Node* canvas);

    AdvancedInputField* bankaccountInputField = nullptr;
    AdvancedInputField* confirmBankaccountInputField = nullptr;
    AdvancedInputField* ifscInputField = nullptr;

  protected:
    bool Validate() override;
    std::string Body() const override;
    std::string SuccessToast() const override { return "Bank Account Added Successfully."; }
    void ShowRefusal(const std::string& message) override;
};

class AddUPIAccPopoverView : public AddAccountPopover {
  public:
    static AddUPIAccPopoverView* Create(Node* canvas);

    AdvancedInputField* upiInputField = nullptr;

  protected:
    bool Validate() override;
    std::string Body() const override;
    std::string SuccessToast() const override { return "UPI ID Added Successfully."; }
    void ShowRefusal(const std::string& message) override;
};

}  // namespace zt
