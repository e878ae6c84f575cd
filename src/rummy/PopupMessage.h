#pragma once
// PopupMessage is the table's message window: a text ("Panel/Text") and one button ("Panel/Close/Text"). A
// message shown while another is open waits in a queue; closing runs the message's action and then shows the
// next one. Owned by its node under the scene's UI. Main thread only.
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/Signal.h"
#include "rummy/WindowBehaviour.h"

namespace zt {
class Button;
class Label;
class Node;
}  // namespace zt

namespace Rummy {

class PopupMessage : public WindowBehaviour {
  public:
    static PopupMessage* Create(zt::Node* parent, const std::string& name = "PopupMessage");

    void Show(const std::string& message, const std::string& buttonTxt, std::function<void()> closePopupAction);
    // The close button.
    virtual void OnClose();

    zt::Label* text = nullptr;
    zt::Label* buttonText = nullptr;
    zt::Button* closeButton = nullptr;

  protected:
    static void Build(zt::Node* node, PopupMessage* popup);
    void Open(const std::string& message, const std::string& buttonTxt, std::function<void()> action);
    void CloseAndRun(const std::function<void()>& action);

    std::function<void()> closePopupAction_;

  private:
    struct Queued {
        std::string message;
        std::string buttonTxt;
        std::function<void()> action;
    };
    std::deque<Queued> queue_;
    zt::ConnectionBag connections_;
};

}  // namespace Rummy
