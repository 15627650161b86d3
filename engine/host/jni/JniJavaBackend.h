#pragma once

#include <memory>

#include "engine/host/JavaBridge.h"

struct JavaVM_;

namespace engine {

// Java bridge backend making real JNI calls on a Java virtual machine:
// FindClass, GetStaticMethodID, CallStaticVoidMethodA, with strings converted
// from UTF-8. A pending Java exception is logged and cleared, and every local
// reference made for a call is released before it returns. A calling thread
// that is not attached to the machine is attached for the call and detached
// again before it returns.
std::unique_ptr<JavaBackend> makeJniJavaBackend(JavaVM_* vm);

}  // namespace engine
