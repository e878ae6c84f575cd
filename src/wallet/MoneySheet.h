#pragma once
// What the deposit and withdrawal sheets share inside their frame: the caption-and-figure rows, and the watch on
// the payment settings they compute with, which are asked for again when a sheet opens without them. Main thread.
#include <functional>
#include <string>

#include "core/models/PaymentSettingsData.h"
#include "platform/engine/Signal.h"

namespace zt {

class Label;
class Node;

namespace MoneySheet {

struct ValueRow {
    Label* caption = nullptr;
    Label* value = nullptr;
};
enum class Emphasis { Plain, Strong };
// A row across a sheet: the caption on the left, the figure on the right, its centre `y` from the sheet's centre.
ValueRow MakeValueRow(Node* sheet, const std::string& name, const std::string& caption, float y,
                      Emphasis emphasis = Emphasis::Plain);

}  // namespace MoneySheet

// The payment percentages a sheet computes with. Start() subscribes once and takes what the context holds;
// `onChange` runs with every new set. Without any, Have() is false and RefreshIfMissing asks the server again.
class PaymentSettingsWatch {
  public:
    void Start(std::function<void(const PaymentSettingsData&)> onChange);
    void RefreshIfMissing() const;
    [[nodiscard]] bool Have() const { return have_; }
    [[nodiscard]] bool Started() const { return started_; }

  private:
    Connection changed_;
    bool have_ = false;
    bool started_ = false;
};

}  // namespace zt
