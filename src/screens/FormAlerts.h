#pragma once
// What the money and verification forms share: a field's error line goes as soon as the field is edited, Enter in
// a field presses the form's button as a tap would, and a one-button outcome alert runs its close action however
// it is closed, so a busy button is never left busy. Main thread only.
#include <functional>
#include <string>

namespace zt {

class AdvancedInputField;
class AlertSlider;
class Connection;
class ConnectionBag;
class PrimaryButton;

namespace screens {

// Makes a field's error line go as soon as the user edits the field (a stale error must not sit under a fixed
// value). The connection goes into `wiring`.
void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring);

// Taps `button` the way a finger would, when a tap could reach it now and it is interactable (a field's Enter).
void PressFromKeyboard(PrimaryButton* button);

// A one-button "OK" alert whose every close, by its button or by a tap on its backdrop, runs `onClose` once.
// `keep` holds the backdrop's connection.
AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep);

}  // namespace screens
}  // namespace zt
