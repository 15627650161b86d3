// The native entry points of the Android-facing library. The host's renderer
// thread is the game's thread: it initialises, draws frames and pauses; the
// host's service callbacks may come from any thread and are handed to the next
// frame through the main-thread queue.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/JavaBridge.h"
#include "engine/host/jni/JniJavaBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/data/PlatformBridge.h"
#include "host/android/AndroidLifecycle.h"
#include "host/android/MainThreadQueue.h"

namespace {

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

// Called with the host's GL context current, each time its surface is created.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                    jint height) {
    AndroidLifecycle::instance().init(width, height);
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeRender(JNIEnv*, jclass) {
    AndroidLifecycle::instance().render();
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (GameApplication* app = AndroidLifecycle::instance().application())
        app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (GameApplication* app = AndroidLifecycle::instance().application())
        app->applicationWillEnterForeground();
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
