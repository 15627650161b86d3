/*
 * Looks up static Java methods through a replaceable backend and calls them with checked
 * arguments. getStaticMethodInfo() fills a MethodInfo, which callStaticVoidMethod() then takes;
 * the backend is consulted in both steps. argumentKinds() serves both as well, first to refuse
 * signatures the bridge cannot call, then to compare the arguments with the signature.
 */
#include "engine/host/JavaBridge.h"

#include "engine/base/Log.h"

namespace engine {

JavaBridge& JavaBridge::instance() {
    static JavaBridge bridge;
    return bridge;
}

// After the swap the parameter holds the previous backend, so ownership passes to the caller, who
// gets null if there was none.
std::unique_ptr<JavaBackend> JavaBridge::setBackend(std::unique_ptr<JavaBackend> backend) {
    std::swap(backend, backend_);
    return backend;
}

bool JavaBridge::getStaticMethodInfo(MethodInfo& info, const char* classPath, const char* name,
                                     const char* signature) {
    info = MethodInfo{};
    if (!classPath || !name || !signature) return false;
    info.classPath = classPath;
    info.name = name;
    info.signature = signature;
    // The signature is parsed first, so the backend is not asked about one that could not be
    // called.
    info.found = backend_ && argumentKinds(signature) != "?" &&
                 backend_->hasStaticMethod(info.classPath, info.name, info.signature);
    return info.found;
}

namespace {

bool argumentsMatch(const std::string& kinds, const std::vector<JavaArg>& args) {
    if (kinds.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        bool isInt = std::holds_alternative<int>(args[i]);
        if ((kinds[i] == 'I') != isInt) return false;
    }
    return true;
}

}  // namespace

bool JavaBridge::callStaticVoidMethod(const MethodInfo& info, const std::vector<JavaArg>& args) {
    // The backend may have been taken away since the lookup, so found alone is not enough.
    if (!info.found || !backend_) return false;
    if (!argumentsMatch(argumentKinds(info.signature), args)) {
        log("java bridge: arguments do not match %s.%s%s", info.classPath.c_str(),
            info.name.c_str(), info.signature.c_str());
        return false;
    }
    return backend_->callStaticVoid(info.classPath, info.name, info.signature, args);
}

// "(ILjava/lang/String;)V" gives "IS", and "()V" gives an empty string, which means no arguments
// rather than failure. Any return type but V gives "?".
std::string JavaBridge::argumentKinds(const std::string& signature) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.size() < 3 || signature[0] != '(') return "?";
    size_t close = signature.find(')');
    if (close == std::string::npos || signature.substr(close + 1) != "V") return "?";
    std::string kinds;
    for (size_t i = 1; i < close;) {
        if (signature[i] == 'I') {
            kinds += 'I';
            ++i;
        } else if (signature.compare(i, kString.size(), kString) == 0) {
            kinds += 'S';
            i += kString.size();
        } else {
            return "?";
        }
    }
    return kinds;
}

}  // namespace engine
