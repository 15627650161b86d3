/*
 * Checks the bridge that finds static Java methods by class, name and signature and calls them
 * with typed arguments. The fixture puts a JavaRegistry with two fake methods behind the singleton
 * bridge, and their handlers store the received arguments in calls. A call needs a MethodInfo
 * filled by a successful lookup, and its arguments must fit the signature.
 */
#include "engine/host/JavaBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/JavaRegistry.h"

namespace {

using engine::JavaArg;
using engine::JavaBridge;
using engine::JavaRegistry;

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto registry = std::make_unique<JavaRegistry>();
        // The handlers capture this fixture, so the registry must not stay installed after the
        // test.
        registry->registerStatic("a/B", "take", "(I)V", [this](const std::vector<JavaArg>& args) {
            calls.push_back(args);
        });
        registry->registerStatic(
            "a/B", "name", "(Ljava/lang/String;I)V",
            [this](const std::vector<JavaArg>& args) { calls.push_back(args); });
        // setBackend takes ownership of the new backend and hands back the old one, which is kept
        // for TearDown.
        previous = bridge.setBackend(std::move(registry));
    }
    void TearDown() override { bridge.setBackend(std::move(previous)); }

    JavaBridge& bridge = JavaBridge::instance();
    std::unique_ptr<engine::JavaBackend> previous;
    std::vector<std::vector<JavaArg>> calls;
};

TEST_F(JavaBridgeTest, FindsAndCallsByClassNameAndSignature) {
    JavaBridge::MethodInfo info;
    ASSERT_TRUE(bridge.getStaticMethodInfo(info, "a/B", "take", "(I)V"));
    EXPECT_TRUE(bridge.callStaticVoidMethod(info, {7}));
    ASSERT_TRUE(bridge.getStaticMethodInfo(info, "a/B", "name", "(Ljava/lang/String;I)V"));
    EXPECT_TRUE(bridge.callStaticVoidMethod(info, {std::string("héllo"), 2}));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<int>(calls[0][0]), 7);
    // The text has a non-ASCII letter and must arrive unchanged, with the arguments in their
    // order.
    EXPECT_EQ(std::get<std::string>(calls[1][0]), "héllo");
    EXPECT_EQ(std::get<int>(calls[1][1]), 2);
}

TEST_F(JavaBridgeTest, FailedLookupsMakeCallsNoOps) {
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
    };
    const Case cases[] = {
        {"a/C", "take", "(I)V"},    // unknown class
        {"a/B", "give", "(I)V"},    // unknown method
        {"a/B", "take", "(J)V"},    // other signature
        {"a/B", "take", "(I)I"},    // non-void: not callable here
        {nullptr, "take", "(I)V"},  // no class path
    };
    for (const Case& c : cases) {
        // A new info for each case, so the refused call cannot depend on an earlier lookup.
        JavaBridge::MethodInfo info;
        EXPECT_FALSE(bridge.getStaticMethodInfo(info, c.cls, c.name, c.sig)) << c.name << c.sig;
        EXPECT_FALSE(bridge.callStaticVoidMethod(info, {1}));
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(JavaBridgeTest, ArgumentsMustMatchTheSignature) {
    JavaBridge::MethodInfo info;
    ASSERT_TRUE(bridge.getStaticMethodInfo(info, "a/B", "take", "(I)V"));
    // A string for an int, then too few and too many arguments: each call is refused before the
    // handler runs.
    EXPECT_FALSE(bridge.callStaticVoidMethod(info, {std::string("7")}));
    EXPECT_FALSE(bridge.callStaticVoidMethod(info, {}));
    EXPECT_FALSE(bridge.callStaticVoidMethod(info, {1, 2}));
    EXPECT_TRUE(calls.empty());
}

TEST_F(JavaBridgeTest, WithoutBackendEveryLookupFails) {
    // The registry is held here meanwhile and put back below, so TearDown finds the bridge as
    // SetUp left it.
    auto registry = bridge.setBackend(nullptr);
    JavaBridge::MethodInfo info;
    EXPECT_FALSE(bridge.getStaticMethodInfo(info, "a/B", "take", "(I)V"));
    bridge.setBackend(std::move(registry));
}

TEST(JavaBridgeSignature, ArgumentKinds) {
    struct Case {
        const char* signature;
        const char* kinds;
    };
    const Case cases[] = {
        {"()V", ""},
        {"(I)V", "I"},
        {"(Ljava/lang/String;)V", "S"},
        {"(ILjava/lang/String;I)V", "ISI"},
        {"(J)V", "?"},
        {"(I)I", "?"},
        {"I)V", "?"},
        {"(Ljava/lang/Str", "?"},
        {"", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JavaBridge::argumentKinds(c.signature), c.kinds) << c.signature;
}

}  // namespace
