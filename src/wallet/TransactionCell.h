#pragma once
// TransactionCell is one row of the transactions page: title, local date and time, the amount with the sign of
// its direction, the status, and a picture by type and status. Refunds and bonuses are money coming in and read
// so; an entry fee has its own picture (not the withdrawal's bank). Owned by its node in the list; main thread only.
#include <string>
#include <vector>

#include "core/models/TransactionData.h"
#include "platform/art/IconArt.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zt {

class Image;
class Label;
class Node;

class TransactionCell : public Component {
  public:
    enum class TransactionType {
        Pending = 0,
        Failed = 1,
        Deposit = 2,
        Withdrawal = 3,
        Winnings = 4,
        Fees = 5,
        Refund = 6,
        Bonus = 7
    };
    struct TransactionIcon {
        TransactionType type;
        Icon icon;
        Color color;
    };

    static TransactionCell* Create(Node* parent, int index);

    // Redraws the row from `data`.
    void UpdateUI();
    void SetData(const TransactionData& value) {
        data = value;
        UpdateUI();
    }

    // What a row shows for a transaction, without a window.
    struct Look {
        std::string amount;
        TransactionType picture;
    };
    [[nodiscard]] static Look LookOf(const TransactionData& data);
    // `createdAt` in the device's local time: "24 Dec 2026, 07:05 PM".
    [[nodiscard]] static std::string LocalDate(const TransactionData& data);

    Label* title = nullptr;
    Label* date = nullptr;
    Label* amount = nullptr;
    Label* status = nullptr;
    Image* icon = nullptr;
    Image* iconBack = nullptr;
    std::vector<TransactionIcon> icons;
    TransactionData data;
    TransactionType shownType = TransactionType::Pending;
};

}  // namespace zt
