#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/JavaBridge.h"

namespace engine {

// In-process stand-in for the Java side: static "methods" registered under
// the class path, name and JNI signature a real host would offer. The
// desktop host fills it with its stand-ins of the advertising, billing and
// social controllers.
class JavaRegistry : public JavaBackend {
public:
    using Method = std::function<void(const std::vector<JavaArg>& args)>;

    void registerStatic(const std::string& classPath, const std::string& name,
                        const std::string& signature, Method method);

    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& signature) override;
    bool callStaticVoid(const std::string& classPath, const std::string& name,
                        const std::string& signature, const std::vector<JavaArg>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};

}  // namespace engine
