#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/host/JavaBridge.h"
#include "engine/host/JavaRegistry.h"

namespace testutil {

// An in-process Java side for one test: installed in the bridge while the
// object lives, the previous backend put back afterwards.
class ScopedJavaBackend {
public:
    ScopedJavaBackend() {
        auto registry = std::make_unique<engine::JavaRegistry>();
        registry_ = registry.get();
        previous_ = engine::JavaBridge::instance().setBackend(std::move(registry));
    }
    ~ScopedJavaBackend() { engine::JavaBridge::instance().setBackend(std::move(previous_)); }
    ScopedJavaBackend(const ScopedJavaBackend&) = delete;
    ScopedJavaBackend& operator=(const ScopedJavaBackend&) = delete;

    // Valid while the registry is the bridge's backend.
    engine::JavaRegistry& registry() { return *registry_; }

private:
    engine::JavaRegistry* registry_ = nullptr;
    std::unique_ptr<engine::JavaBackend> previous_;
};

}  // namespace testutil
