/*
 * Keeps callable functions in a map keyed by class path, name and signature together, so overloads
 * with different signatures are separate entries. The bridge asks hasStaticMethod() and later
 * callStaticVoid(), which looks the key up afresh.
 */
#include "engine/host/JavaRegistry.h"

namespace engine {

void JavaRegistry::registerStatic(const std::string& classPath, const std::string& name,
                                  const std::string& signature, Method method) {
    // Registering the same key again replaces the function.
    methods_[Key{classPath, name, signature}] = std::move(method);
}

bool JavaRegistry::hasStaticMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature) {
    return methods_.count(Key{classPath, name, signature}) != 0;
}

bool JavaRegistry::callStaticVoid(const std::string& classPath, const std::string& name,
                                  const std::string& signature, const std::vector<JavaArg>& args) {
    auto it = methods_.find(Key{classPath, name, signature});
    // An empty function counts as present in hasStaticMethod() but fails here, since invoking it
    // would throw.
    if (it == methods_.end() || !it->second) return false;
    // A copy: the method may re-register itself while it runs.
    Method method = it->second;
    method(args);
    return true;
}

}  // namespace engine
