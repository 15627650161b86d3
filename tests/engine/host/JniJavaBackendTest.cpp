// The JNI backend against a stand-in Java machine whose function tables count
// attaches and detaches (a real machine cannot be asked which threads it holds).
#ifdef BRAWLER_HAS_JNI

#include "engine/host/jni/JniJavaBackend.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <thread>

namespace {

struct StandInMachine {
    static inline bool attached = false;
    static inline bool canAttach = true;
    static inline int attaches = 0, detaches = 0;

    JNIInvokeInterface_ invoke{};
    JavaVM vm{};
    JNINativeInterface_ functions{};
    JNIEnv env{};

    StandInMachine() {
        static StandInMachine* self = nullptr;
        self = this;
        invoke.GetEnv = [](JavaVM*, void** penv, jint) -> jint {
            *penv = attached ? &self->env : nullptr;
            return attached ? JNI_OK : JNI_EDETACHED;
        };
        invoke.AttachCurrentThread = [](JavaVM*, void** penv, void*) -> jint {
            if (!canAttach) return JNI_ERR;
            attached = true;
            ++attaches;
            *penv = &self->env;
            return JNI_OK;
        };
        invoke.DetachCurrentThread = [](JavaVM*) -> jint {
            attached = false;
            ++detaches;
            return JNI_OK;
        };
        // No class is found, and no exception is ever pending.
        functions.FindClass = [](JNIEnv*, const char*) -> jclass { return nullptr; };
        functions.ExceptionCheck = [](JNIEnv*) -> jboolean { return JNI_FALSE; };
        vm.functions = &invoke;
        env.functions = &functions;
    }
};

TEST(JniJavaBackendTest, AThreadTheBridgeAttachesIsDetachedAgain) {
    struct Case {
        const char* what;
        bool attachedBefore, canAttach;
        int attaches, detaches;
    };
    const Case cases[] = {
        {"a Java thread stays as it is", true, true, 0, 0},
        {"a native thread is attached for the call only", false, true, 1, 1},
        {"a thread that cannot attach makes no call", false, false, 0, 0},
    };
    StandInMachine machine;
    std::unique_ptr<engine::JavaBackend> backend = engine::makeJniJavaBackend(&machine.vm);
    ASSERT_NE(backend, nullptr);
    for (const Case& c : cases) {
        for (bool call : {false, true}) {
            // Each on a thread of its own, as the host's threads would come.
            std::thread([&] {
                StandInMachine::attached = c.attachedBefore;
                StandInMachine::canAttach = c.canAttach;
                StandInMachine::attaches = StandInMachine::detaches = 0;
                bool result = call ? backend->callStaticVoid("a/B", "c", "()V", {})
                                   : backend->hasStaticMethod("a/B", "c", "()V");
                EXPECT_FALSE(result) << c.what;
                EXPECT_EQ(StandInMachine::attaches, c.attaches) << c.what << " call " << call;
                EXPECT_EQ(StandInMachine::detaches, c.detaches) << c.what << " call " << call;
                EXPECT_EQ(StandInMachine::attached, c.attachedBefore) << c.what << " call " << call;
            }).join();
        }
    }
}

}  // namespace

#endif
