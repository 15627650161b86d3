#include "engine/host/jni/JniJavaBackend.h"

#include <jni.h>

#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The calling thread's JNI environment for one call. A thread that was not
// attached to the machine is attached for the call and detached again when
// the call is over, so that no thread the bridge touched stays attached (a
// native thread that ends attached is a fault the machine may not survive).
class CallEnvironment {
public:
    explicit CallEnvironment(JavaVM* vm) : vm_(vm) {
        if (vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_4) == JNI_OK) return;
        env_ = nullptr;
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attached_ = true;
            return;
        }
        env_ = nullptr;
        log("java bridge: cannot attach this thread to the Java machine");
    }
    ~CallEnvironment() {
        if (attached_) vm_->DetachCurrentThread();
    }
    CallEnvironment(const CallEnvironment&) = delete;
    CallEnvironment& operator=(const CallEnvironment&) = delete;
    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

class JniJavaBackend : public JavaBackend {
public:
    explicit JniJavaBackend(JavaVM* vm) : vm_(vm) {}

    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) override {
        CallEnvironment call(vm_);
        JNIEnv* env = call.get();
        if (!env) return false;
        jclass cls = findClass(env, classPath);
        if (!cls) return false;
        jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
        bool found = method != nullptr;
        if (!found) clearException(env, classPath, name);
        env->DeleteLocalRef(cls);
        return found;
    }

    bool callStaticVoid(const std::string& classPath, const std::string& name,
                        const std::string& signature, const std::vector<JavaArg>& args) override {
        CallEnvironment call(vm_);
        JNIEnv* env = call.get();
        if (!env) return false;
        jclass cls = findClass(env, classPath);
        if (!cls) return false;
        jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
        if (!method) {
            clearException(env, classPath, name);
            env->DeleteLocalRef(cls);
            return false;
        }
        std::vector<jvalue> values(args.size());
        std::vector<jobject> strings;
        bool converted = true;
        for (size_t i = 0; i < args.size(); ++i) {
            if (const int* number = std::get_if<int>(&args[i])) {
                values[i].i = *number;
            } else {
                jstring text = newString(env, std::get<std::string>(args[i]));
                if (!text) converted = false;
                strings.push_back(text);
                values[i].l = text;
            }
        }
        bool ok = false;
        if (converted) {
            env->CallStaticVoidMethodA(cls, method, values.data());
            ok = !clearException(env, classPath, name);
        } else {
            clearException(env, classPath, name);
        }
        for (jobject text : strings)
            if (text) env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
        return ok;
    }

private:
    // The returned class is a local reference that the caller must delete.
    jclass findClass(JNIEnv* env, const std::string& classPath) {
        jclass cls = env->FindClass(classPath.c_str());
        if (!cls) clearException(env, classPath, "");
        return cls;
    }

    // Logs and clears a pending exception; true when there was one.
    static bool clearException(JNIEnv* env, const std::string& classPath, const std::string& name) {
        if (!env->ExceptionCheck()) return false;
        // Cleared before logging, so the thread is usable again whatever follows. With an empty
        // name the message shows the class path alone.
        env->ExceptionClear();
        log("java bridge: exception cleared in %s%s%s", classPath.c_str(), name.empty() ? "" : ".",
            name.c_str());
        return true;
    }

    // A Java string from UTF-8 bytes, decoded by Java itself so that characters
    // outside the basic plane survive (NewStringUTF expects modified UTF-8).
    static jstring newString(JNIEnv* env, const std::string& utf8) {
        // The bytes go through the String(byte[], String) constructor with the charset name
        // "UTF-8". Each step runs only if the one before gave a result, so a failure yields null
        // and leaves its exception for callStaticVoid() to clear.
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(utf8.size()));
        if (!bytes) return nullptr;
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                                reinterpret_cast<const jbyte*>(utf8.data()));
        jclass stringClass = env->FindClass("java/lang/String");
        jmethodID ctor = stringClass
                             ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V")
                             : nullptr;
        // NewStringUTF is fine here because plain ASCII is the same in both encodings.
        jstring charset = ctor ? env->NewStringUTF("UTF-8") : nullptr;
        jstring text = charset
                           ? static_cast<jstring>(env->NewObject(stringClass, ctor, bytes, charset))
                           : nullptr;
        if (charset) env->DeleteLocalRef(charset);
        if (stringClass) env->DeleteLocalRef(stringClass);
        env->DeleteLocalRef(bytes);
        // The caller owns this local reference; the helper references are already released.
        return text;
    }

    JavaVM* vm_;
};

}  // namespace

std::unique_ptr<JavaBackend> makeJniJavaBackend(JavaVM_* vm) {
    // A null machine gives a null backend, which JavaBridge treats as having no host.
    if (!vm) return nullptr;
    return std::make_unique<JniJavaBackend>(vm);
}

}  // namespace engine
