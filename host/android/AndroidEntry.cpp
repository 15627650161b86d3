// The native entry points of the Android-facing library. The host's renderer
// thread is the game's thread: it initialises, draws frames and pauses; the
// host's service callbacks may come from any thread and are handed to the next
// frame through the main-thread queue.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Notifier.h"
#include "engine/director/Director.h"
#include "engine/host/JavaBridge.h"
#include "engine/host/jni/JniJavaBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/data/PlatformBridge.h"
#include "game/ui/lobby/ScreenFlow.h"
#include "host/android/MainThreadQueue.h"

namespace {

GameApplication* application = nullptr;  // lives for the whole process

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    // String.getBytes("UTF-8") rather than GetStringUTFChars, whose modified
    // UTF-8 differs for characters outside the basic plane.
    jclass cls = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(cls, "getBytes", "(Ljava/lang/String;)[B");
    jstring charset = env->NewStringUTF("UTF-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    std::string out;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("android: a string could not be converted to UTF-8");
    } else if (bytes) {
        jsize n = env->GetArrayLength(bytes);
        out.resize(static_cast<size_t>(n));
        env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(cls);
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JavaBridge::instance().setBackend(engine::makeJniJavaBackend(vm));
    return JNI_VERSION_1_4;
}

// Where the profile lives (the app's private files folder); before the first init.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppActivity_nativeSetDataDir(JNIEnv* env, jclass,
                                                                          jstring dir) {
    std::string path = toUtf8(env, dir);
    if (path.empty()) return;
    engine::KeyValueStore::setSharedPath(path + "/profile.sqlite");
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                    jint height) {
    engine::Director& director = engine::Director::instance();
    if (!application) {
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        application = new GameApplication();
        ScreenFlow::install(*application);
        if (application->run() != 0) engine::log("android: launch failed");
        return;
    }
    // The surface was re-created: the game state stays, the host is told.
    director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    engine::Notifier::instance().post("event_come_to_foreground");
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeRender(JNIEnv*, jclass) {
    MainThreadQueue::instance().drain();
    if (application) engine::Director::instance().drawFrame();
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (application) application->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (application) application->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_pellmor_qz_AdController_adListener(JNIEnv*, jclass, jint code) {
    MainThreadQueue::instance().post([code] { PlatformBridge::adListener(code); });
}

JNIEXPORT void JNICALL Java_com_pellmor_qz_BilingController_cppCall(JNIEnv*, jclass,
                                                                    jint diamonds) {
    MainThreadQueue::instance().post([diamonds] { PlatformBridge::purchaseResult(diamonds); });
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppActivity_BuySuccess(JNIEnv* env, jclass,
                                                                    jstring productId) {
    if (!productId) {
        MainThreadQueue::instance().post([] { PlatformBridge::buySuccess(nullptr); });
        return;
    }
    std::string id = toUtf8(env, productId);
    MainThreadQueue::instance().post([id] { PlatformBridge::buySuccess(id.c_str()); });
}

}  // extern "C"
