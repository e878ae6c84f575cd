#pragma once
// CoinDisplayBox shows the total balance wherever a screen places it, in the client's one money format ("₹600.00").
// It follows the wallet context. Owned by its node; main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Label;
struct WalletData;

class CoinDisplayBox : public Component {
  public:
    void Start() override;
    void Show(const WalletData& data);

    Label* label = nullptr;

  private:
    Connection changed_;
};

}  // namespace zt
