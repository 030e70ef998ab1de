#include "host/tools_library.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>

int runTool(const char* command, const QStringList& args)
{
    // No QCoreApplication exists yet (the command makes its own), so the host's folder comes
    // from the kernel rather than from Qt.
    std::error_code error;
    const std::filesystem::path library =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / "libmorva_tools.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "morva-host: cannot load the screens library: %s\n", dlerror());
        return 1;
    }
    using ToolFn = int (*)(const char*, const QStringList&);
    const auto tool = reinterpret_cast<ToolFn>(dlsym(handle, "MorvaTool"));
    if (!tool) {
        std::fprintf(stderr, "morva-host: the screens library has no export MorvaTool\n");
        return 1;
    }
    // Left loaded: the command's objects are gone, but its static ones end with the process.
    return tool(command, args);
}
