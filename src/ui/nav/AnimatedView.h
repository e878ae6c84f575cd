#pragma once
// AnimatedView names one of the views a transition manager switches between: the name it is asked for by and the
// rectangle that slides. A plain record; the node belongs to the scene.
#include <string>

namespace zt {

class Node;

struct AnimatedView {
    std::string ViewName;
    Node* rectTransform = nullptr;
};

}  // namespace zt
