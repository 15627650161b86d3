// The native entry points of the Android-facing library. The host's renderer
// thread is the game's thread: it initialises and draws frames. Every other
// entry checks where it runs: on the game's thread it acts at once, from any
// other thread (the host's UI thread, its service callbacks) its work is
// handed to the next frame through the main-thread queue.
#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/host/JavaBridge.h"
#include "engine/host/jni/JniJavaBackend.h"
#include "engine/storage/KeyValueStore.h"
#include "game/app/GameApplication.h"
#include "game/data/PlatformBridge.h"
#include "host/android/AndroidLifecycle.h"
#include "host/android/HostAudio.h"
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

// Hands a touch at a surface pixel to the dispatcher, on the game's thread.
void giveTouch(void (engine::TouchDispatcher::*phase)(engine::Vec2), float x, float y) {
    MainThreadQueue::instance().runOrPost([phase, x, y] {
        engine::Director& director = engine::Director::instance();
        (director.touchDispatcher().*phase)(director.frameToDesign(engine::Vec2(x, y)));
    });
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JavaBridge::instance().setBackend(engine::makeJniJavaBackend(vm));
    HostAudio::install(vm);
    return JNI_VERSION_1_4;
}

// Where the profile lives (the app's private files folder); before the first init.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppActivity_nativeSetDataDir(JNIEnv* env, jclass,
                                                                          jstring dir) {
    std::string path = toUtf8(env, dir);
    if (path.empty()) return;
    MainThreadQueue::instance().runOrPost(
        [path] { engine::KeyValueStore::setSharedPath(path + "/profile.sqlite"); });
}

// Called with the host's GL context current, each time its surface is created.
// The thread it runs on is the game's thread from now on.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                    jint height) {
    if (!MainThreadQueue::instance().adoptCurrentThread())
        engine::log("android: the renderer runs on a new thread; the game follows it");
    AndroidLifecycle::instance().init(width, height);
}

// Only on the game's thread: elsewhere no GL context is current.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeRender(JNIEnv*, jclass) {
    if (!MainThreadQueue::instance().onGameThread()) {
        static bool said = false;
        if (!said) engine::log("android: nativeRender off the renderer's thread; not drawn");
        said = true;
        return;
    }
    AndroidLifecycle::instance().render();
    HostAudio::pump(engine::Director::instance().getAnimationInterval());
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnPause(JNIEnv*, jclass) {
    MainThreadQueue::instance().runOrPost([] {
        if (GameApplication* app = AndroidLifecycle::instance().application())
            app->applicationDidEnterBackground();
    });
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeOnResume(JNIEnv*, jclass) {
    MainThreadQueue::instance().runOrPost([] {
        if (GameApplication* app = AndroidLifecycle::instance().application())
            app->applicationWillEnterForeground();
    });
}

// The single touch, in the surface's pixels from its top-left corner. The
// game follows one touch; the pointer id is the host's and not used.
JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint,
                                                                            jfloat x, jfloat y) {
    giveTouch(&engine::TouchDispatcher::touchBegan, x, y);
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeTouchesMove(JNIEnv*, jclass, jint,
                                                                           jfloat x, jfloat y) {
    giveTouch(&engine::TouchDispatcher::touchMoved, x, y);
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint,
                                                                          jfloat x, jfloat y) {
    giveTouch(&engine::TouchDispatcher::touchEnded, x, y);
}

JNIEXPORT void JNICALL Java_com_quillfen_cpp_AppRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint,
                                                                             jfloat x, jfloat y) {
    giveTouch(&engine::TouchDispatcher::touchCancelled, x, y);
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
