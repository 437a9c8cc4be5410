#pragma once
#include <filesystem>
#include <memory>

#include "host_api/EntryPointSignature.h"

namespace vantrel::hosting {

/// A loaded plug-in library and its entry point. Loaded with every symbol resolved at once and
/// kept local; unloaded when destroyed, so entry points must not be used after that.
class PluginLibrary {
public:
    /// Throws std::runtime_error naming the path and the loader's reason when the library cannot be
    /// loaded or has no xSDKExport.
    explicit PluginLibrary(const std::filesystem::path& path);

    host_api::EntryPointFunction EntryPoint() const { return _entryPoint; }
    const std::filesystem::path& Path() const { return _path; }

private:
    struct Closer {
        void operator()(void* handle) const;
    };

    std::filesystem::path _path;
    std::unique_ptr<void, Closer> _handle;
    host_api::EntryPointFunction _entryPoint;
};

}  // namespace vantrel::hosting
