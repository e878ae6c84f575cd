#pragma once
// FullscreenTextMessage is a large text across the table ("<name> Won") that never catches input: ShowText sets
// the text, opens the window and (re)starts the one timer that closes it. Owned by its node. Main thread only.
#include <string>

#include "platform/engine/Routine.h"
#include "rummy/WindowBehaviour.h"

namespace zt {
class Label;
class Node;
}  // namespace zt

namespace Rummy {

class FullscreenTextMessage : public WindowBehaviour {
  public:
    static FullscreenTextMessage* Create(zt::Node* parent);
    FullscreenTextMessage() { catchesInput_ = false; }

    void ShowText(const std::string& message, float seconds);

    zt::Label* text = nullptr;

  private:
    zt::RoutineHandle timer_;
};

}  // namespace Rummy
