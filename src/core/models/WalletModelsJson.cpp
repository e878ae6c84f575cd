// ReadJson and WriteJson for the wallet models.
#include "core/models/Models.h"
#include "platform/json/JsonReadImpl.h"
#include "platform/json/JsonWriteImpl.h"

// Instantiates the declared ReadJson and WriteJson for one model. Code that sees only the
// declarations fails to link for a type that is instantiated nowhere.
#define ZT_JSON_MODEL(...)                                                           \
    template std::optional<__VA_ARGS__> zt::ReadJson<__VA_ARGS__>(std::string_view); \
    template std::string zt::WriteJson<__VA_ARGS__>(const __VA_ARGS__&);

// The nested BankAccount and Vpa have their own lines beside PaymentAccount, and the envelopes
// theirs beside their payloads, because each is a separate template argument.
ZT_JSON_MODEL(zt::WalletData)
ZT_JSON_MODEL(zt::PaymentSettingsData)
ZT_JSON_MODEL(zt::CoinItem)
ZT_JSON_MODEL(zt::BonusDetails)
ZT_JSON_MODEL(zt::TransactionData)
ZT_JSON_MODEL(zt::PayPageData2)
ZT_JSON_MODEL(zt::BankAccount)
ZT_JSON_MODEL(zt::Vpa)
ZT_JSON_MODEL(zt::PaymentAccount)
ZT_JSON_MODEL(zt::Wallet)
ZT_JSON_MODEL(zt::CoinList)
ZT_JSON_MODEL(zt::Transactions)
ZT_JSON_MODEL(zt::Transaction)
ZT_JSON_MODEL(zt::PaymentAccounts)
ZT_JSON_MODEL(zt::PaymentSettings)
ZT_JSON_MODEL(zt::PayPage2)
