#include "host/PluginLibrary.h"

#include <dlfcn.h>

#include <string>

#include "base/Exception.h"

namespace vantrel::hosting {
namespace {

std::string LoaderError() {
    const char* reason = dlerror();
    return reason == nullptr ? std::string("unknown reason") : std::string(reason);
}

}  // namespace

void PluginLibrary::Closer::operator()(void* handle) const { dlclose(handle); }

PluginLibrary::PluginLibrary(const std::filesystem::path& path) : _path(path), _entryPoint(nullptr) {
    dlerror();
    _handle.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!_handle) {
        BOOST_THROW_EXCEPTION(base::Exception("cannot load plug-in " + path.string(), LoaderError()));
    }
    dlerror();
    void* symbol = dlsym(_handle.get(), host_api::kEntryPointName);
    if (symbol == nullptr) {
        BOOST_THROW_EXCEPTION(
            base::Exception("plug-in " + path.string() + " has no " + host_api::kEntryPointName, LoaderError()));
    }
    _entryPoint = reinterpret_cast<host_api::EntryPointFunction>(symbol);
}

}  // namespace vantrel::hosting
