#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a static Java call: an int ("I") or a string
// ("Ljava/lang/String;"). Strings cross as UTF-8.
using JavaArg = std::variant<int, std::string>;

// Where static Java methods live. The desktop uses an in-process registry;
// the Android-facing library plugs in a backend that makes real JNI calls.
// A backend must be callable from the game's thread only.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    // True when `classPath` has a static method `name` with that JNI
    // signature. Must not call it.
    virtual bool hasStaticMethod(const std::string& classPath, const std::string& name,
                                 const std::string& signature) = 0;
    // Calls a method hasStaticMethod() found; false when the call failed
    // (an exception was raised and cleared, or the method went away).
    virtual bool callStaticVoid(const std::string& classPath, const std::string& name,
                                const std::string& signature, const std::vector<JavaArg>& args) = 0;
};

// Static method lookup and call by class path, method name and JNI signature.
// With no backend, or when the backend lacks the method, every lookup fails
// and the call does nothing: the game runs the same without a host.
class JavaBridge {
public:
    // A looked-up method; `found` is false when the lookup failed.
    struct MethodInfo {
        bool found = false;
        std::string classPath;
        std::string name;
        std::string signature;
    };

    static JavaBridge& instance();

    // Replaces the backend (null: no host). Returns the previous one.
    std::unique_ptr<JavaBackend> setBackend(std::unique_ptr<JavaBackend> backend);
    JavaBackend* backend() const { return backend_.get(); }

    // Fills `info` and reports whether the method exists.
    bool getStaticMethodInfo(MethodInfo& info, const char* classPath, const char* name,
                             const char* signature);
    // Calls a found method; false (and nothing happens) for a failed lookup,
    // arguments that do not match the signature, or a failed call.
    bool callStaticVoidMethod(const MethodInfo& info, const std::vector<JavaArg>& args);

    // The JNI signature's argument list as one letter per argument ('I' or
    // 'S' for a string), or "?" for a signature the bridge cannot call.
    static std::string argumentKinds(const std::string& signature);

private:
    JavaBridge() = default;
    std::unique_ptr<JavaBackend> backend_;
};

}  // namespace engine
