#include "host/android/HostAudio.h"

#include <jni.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/PcmMixer.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* AUDIO_CLASS = "com/quillfen/cpp/AppAudio";
constexpr const char* WRITE_PCM = "writePcm";
constexpr const char* WRITE_PCM_SIGNATURE = "([SII)V";

JavaVM* machine = nullptr;
engine::PcmMixer* mixer = nullptr;  // owned by the AudioEngine

// The host's writePcm, looked up once; null (and said once) when missing.
struct Target {
    jclass cls = nullptr;  // global reference
    jmethodID method = nullptr;
    bool looked = false;
} target;

bool lookUp(JNIEnv* env) {
    if (target.looked) return target.method != nullptr;
    target.looked = true;
    jclass cls = env->FindClass(AUDIO_CLASS);
    jmethodID method = cls ? env->GetStaticMethodID(cls, WRITE_PCM, WRITE_PCM_SIGNATURE) : nullptr;
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (cls && method) {
        target.cls = static_cast<jclass>(env->NewGlobalRef(cls));
        target.method = method;
    } else {
        engine::log("android: the host has no %s.%s%s; the game is silent", AUDIO_CLASS, WRITE_PCM,
                    WRITE_PCM_SIGNATURE);
    }
    if (cls) env->DeleteLocalRef(cls);
    return target.method != nullptr;
}

// On the game's thread, which the host's GL thread is: already attached.
void toHost(const int16_t* samples, int frames) {
    JNIEnv* env = nullptr;
    if (!machine || machine->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK)
        return;
    if (!lookUp(env)) return;
    const jsize count = jsize(frames) * engine::PcmMixer::CHANNELS;
    jshortArray array = env->NewShortArray(count);
    if (!array) {
        env->ExceptionClear();
        return;
    }
    env->SetShortArrayRegion(array, 0, count, reinterpret_cast<const jshort*>(samples));
    env->CallStaticVoidMethod(target.cls, target.method, array, jint(engine::PcmMixer::RATE),
                              jint(engine::PcmMixer::CHANNELS));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("android: the host's %s.%s raised an exception", AUDIO_CLASS, WRITE_PCM);
    }
    env->DeleteLocalRef(array);
}

}  // namespace

void HostAudio::install(JavaVM_* vm) {
    machine = vm;
    auto backend = std::make_unique<engine::PcmMixer>(toHost);
    mixer = backend.get();
    engine::AudioEngine::instance().setBackend(std::move(backend));
}

void HostAudio::pump(double seconds) {
    if (mixer && engine::AudioEngine::instance().backend() == mixer) mixer->pump(seconds);
}
