#pragma once
// DecisionPopup asks a yes-or-no question: the button reads "Okay" and runs the yes action; the backdrop's
// "Cancel" runs the no action; either closes the popup. Owned by its node under the scene's UI. Main thread only.
#include <functional>
#include <string>

#include "rummy/PopupMessage.h"

namespace Rummy {

class DecisionPopup : public PopupMessage {
  public:
    static DecisionPopup* Create(zt::Node* parent);

    void Show(const std::string& message, std::function<void()> onYesAction, std::function<void()> onNoAction);
    void OnYes();
    void OnNo();
    void OnClose() override { OnYes(); }

    zt::Button* noButton = nullptr;

  private:
    std::function<void()> onYesAction_;
    std::function<void()> onNoAction_;
    zt::Connection noConnection_;
};

}  // namespace Rummy
