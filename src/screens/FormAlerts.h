#pragma once
// What the money and verification forms share about telling the user: a field's error line goes as soon as the
// field is edited, and a one-button outcome alert runs its close action however it is closed, so a busy button is
// never left busy. Main thread only.
#include <functional>
#include <string>

namespace zt {

class AdvancedInputField;
class AlertSlider;
class Connection;
class ConnectionBag;

namespace screens {

// Makes a field's error line go as soon as the user edits the field (a stale error must not sit under a fixed
// value). The connection goes into `wiring`.
void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring);

// A one-button "OK" alert whose every close, by its button or by a tap on its backdrop, runs `onClose` once.
// `keep` holds the backdrop's connection.
AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep);

}  // namespace screens
}  // namespace zt
