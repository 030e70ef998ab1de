#pragma once
// The module library loaded the way the suite's host loads it: dlopen, its three exports, and
// LibExit before the unloading when the caller has not called it.
#include <QString>
#include <cstdint>

class ModuleLibrary {
public:
    using DBSyncFn = void (*)(std::uint32_t, std::uint32_t, std::uint32_t);
    using ShowFn = void (*)(std::uint32_t, std::uint8_t);
    using LibExitFn = void (*)();

    // Throws std::runtime_error when the library or one of its exports is missing.
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // libmorva_afericao.so in the host's own folder.
    static QString besideHost();

    void exit();

    DBSyncFn dbSync = nullptr;
    ShowFn show = nullptr;
    LibExitFn libExit = nullptr;

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    bool m_exited = false;
};
