// The payment hand-off: one answer per transaction to the callback of that transaction, the Android bridge's
// call shapes, and the checkout address a payload may name.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>
#include <vector>

#include "platform/device/AndroidPhonePePlatform.h"
#include "platform/device/CheckoutOrder.h"
#include "platform/device/DesktopPhonePePlatform.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/net/http/HttpClient.h"
#include "wallet/PhonePeHelper.h"

namespace zt {
namespace {

class FakePlatform : public IPhonePePlatform {
  public:
    void InitializePhonePe(const std::string& environment, const std::string&, const std::string&) override {
        environments.push_back(environment);
    }
    void StartTransaction(const std::string& payload, const std::string&) override { payloads.push_back(payload); }
    void Answer(const std::string& result) { Deliver(result); }
    std::vector<std::string> environments, payloads;
};

std::string Base64(const std::string& text) {
    if (sodium_init() < 0) return "";
    std::string out(sodium_base64_encoded_len(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    out.pop_back();  // the terminating zero
    return out;
}

struct PhonePeTest : ::testing::Test {
    App app;
    FakePlatform* fake = nullptr;
    PhonePeHelper& Helper() {
        auto& helper = PhonePeHelper::Instance();
        if (!fake) {
            auto platform = std::make_unique<FakePlatform>();
            fake = platform.get();
            helper.UsePlatform(std::move(platform));
        }
        return helper;
    }
};

TEST_F(PhonePeTest, OnlyTheLatestTransactionHearsTheOneAnswer) {
    auto& helper = Helper();
    EXPECT_EQ(helper.node()->Name(), "PhonePeManager");
    std::vector<std::string> first, second;
    helper.StartTransaction("p1", "c1", [&](const std::string& r) { first.push_back(r); });
    helper.StartTransaction("p2", "c2", [&](const std::string& r) { second.push_back(r); });
    fake->Answer("PAYMENT_SUCCESS");
    fake->Answer("PAYMENT_SUCCESS");  // a stray second answer reaches nobody
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"PAYMENT_SUCCESS"});
    EXPECT_FALSE(helper.HasCallback());
    EXPECT_EQ(fake->payloads, (std::vector<std::string>{"p1", "p2"}));

    helper.StartTransaction("p3", "c3", [&](const std::string& r) { first.push_back(r); });
    helper.ClearCallback();  // the sheet went away
    fake->Answer("PAYMENT_ERROR");
    EXPECT_TRUE(first.empty());

    helper.InitializePhonePe(PhonePeHelper::ENVIRONMENT::PRODUCTION, "ZENTAROONLINE", "com.velmora.zentaro.open");
    EXPECT_EQ(fake->environments, std::vector<std::string>{"PRODUCTION"});
}

TEST_F(PhonePeTest, ASecondHelperRemovesItselfAndTheFirstKeepsWorking) {
    auto& helper = Helper();
    Node* other = app.PersistentRoot().CreateChild("Another");
    other->AddComponent<PhonePeHelper>();
    app.Step(0.01);
    EXPECT_EQ(&PhonePeHelper::Instance(), &helper);
    EXPECT_EQ(app.PersistentRoot().FindDeep("Another"), nullptr);
    std::string got;
    helper.StartTransaction("p", "c", [&](const std::string& r) { got = r; });
    fake->Answer("ok");
    EXPECT_EQ(got, "ok");
}

TEST(AndroidPhonePePlatform, CallsTheBridgeWithTheSdkWords) {
    App app;
    AndroidPhonePePlatform android;
    std::vector<std::string> calls;
    android.callStatic = [&](const std::string& cls, const std::string& method, const std::vector<std::string>& args) {
        std::string line = cls + "." + method;
        for (const auto& a : args) line += " " + a;
        calls.push_back(line);
        return true;
    };
    android.InitializePhonePe("PRODUCTION", "ZENTAROONLINE", "scheme");
    android.InitializePhonePe("SANDBOX", "M", "scheme");
    android.InitializePhonePe("OTHER", "M", "scheme");
    android.StartTransaction("payload", "sum");
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "com.velmora.phonepeupi.PhonePeHelper.initializePhonePe RELEASE ZENTAROONLINE",
                         "com.velmora.phonepeupi.PhonePeHelper.initializePhonePe SANDBOX M",
                         "com.velmora.phonepeupi.PhonePeHelper.initializePhonePe OTHER M",
                         "com.velmora.phonepeupi.PhonePeHelper.startTransaction payload sum /pg/v1/pay",
                     }));

    // Without the bridge a transaction fails at once (on the next frame), never pretends to start.
    AndroidPhonePePlatform missing;
    std::string answer;
    missing.SetReceiver([&](const std::string& r) { answer = r; });
    missing.StartTransaction("payload", "sum");
    EXPECT_EQ(answer, "");
    app.Step(0.01);
    EXPECT_EQ(answer, "PAYMENT_ERROR");
}

TEST(CheckoutOrder, TakesOnlyAPageOnTheClientsServer) {
    auto payload = [](const std::string& url) {
        return Base64(R"({"merchantTransactionId":"ZT1","sandboxCheckoutUrl":")" + url + R"("})");
    };
    auto order = CheckoutOrder::Read(payload("http://127.0.0.1:8080/sandbox/checkout/ZT1"), "http://127.0.0.1:8080/");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->transactionId, "ZT1");
    EXPECT_EQ(order->checkoutUrl, "http://127.0.0.1:8080/sandbox/checkout/ZT1");
    // Scheme and host name carry no case: the page is taken, as written, whichever way either side spells them.
    struct Same {
        const char* page;
        const char* server;
        const char* kept;
    };
    const Same same[] = {
        {"HTTP://LocalHost:8080/sandbox/checkout/ZT1/", "http://localhost:8080",
         "HTTP://LocalHost:8080/sandbox/checkout/ZT1"},
        {"https://pay.example/sandbox/checkout/ZT1", "HTTPS://PAY.Example/api/",
         "https://pay.example/sandbox/checkout/ZT1"},
    };
    for (const Same& s : same) {
        auto taken = CheckoutOrder::Read(payload(s.page), s.server);
        ASSERT_TRUE(taken) << s.page;
        EXPECT_EQ(taken->checkoutUrl, s.kept);
    }
    const char* refused[] = {
        "http://evil.example/sandbox/checkout/ZT1",
        "http://127.0.0.1:8081/x",
        "https://127.0.0.1:8080/x",
        "file:///etc/passwd",
        "http://127.0.0.1:8080@evil.example/x",
        "http://127.0.0.1:8080/a b",
    };
    for (const char* url : refused) EXPECT_FALSE(CheckoutOrder::Read(payload(url), "http://127.0.0.1:8080/")) << url;
    EXPECT_FALSE(CheckoutOrder::Read("not base64!", "http://127.0.0.1:8080/"));
    EXPECT_FALSE(CheckoutOrder::Read(Base64("[1,2]"), "http://127.0.0.1:8080/"));
}

TEST(DesktopPhonePePlatform, APayloadForAnotherServerFailsOnTheNextFrame) {
    App app;
    HttpClient http;
    std::vector<std::string> opened;
    DesktopPhonePePlatform desktop(
        http, [] { return std::string("http://127.0.0.1:9/"); },
        [&](const std::string& url, LinkOpener::ExitWatch) {
            opened.push_back(url);
            return false;
        });
    std::string answer;
    desktop.SetReceiver([&](const std::string& r) { answer = r; });
    desktop.StartTransaction(Base64(R"({"merchantTransactionId":"ZT9","redirectUrl":"http://evil.example/p/ZT9"})"),
                             "");
    EXPECT_EQ(answer, "");
    app.Step(0.01);
    EXPECT_EQ(answer, "PAYMENT_ERROR");
    EXPECT_TRUE(opened.empty()) << "nothing is opened for a page elsewhere";
    EXPECT_FALSE(desktop.Watching());
}

}  // namespace
}  // namespace zt
