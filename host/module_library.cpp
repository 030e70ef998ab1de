/*
 * Loads the module library with dlopen using RTLD_NOW, so unresolved symbols fail at load time,
 * and resolves its three exports into the public function pointers. A missing library or export
 * throws std::runtime_error; in the export case the handle is closed first. The destructor calls
 * LibExit unless exit() already did, then unloads the library.
 */
#include "host/module_library.h"

#include <QCoreApplication>
#include <QFile>
#include <dlfcn.h>
#include <stdexcept>
#include <string>

ModuleLibrary::ModuleLibrary(const QString& path)
{
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error("morva-host: cannot load the module library: " + std::string(dlerror()));
    dbSync = reinterpret_cast<DBSyncFn>(symbol("DBSync"));
    show = reinterpret_cast<ShowFn>(symbol("Ex_F_AfericaoTemperaturaVeicular"));
    libExit = reinterpret_cast<LibExitFn>(symbol("LibExit"));
}

ModuleLibrary::~ModuleLibrary()
{
    if (libExit && !m_exited)
        libExit();
    dlclose(m_handle);
}

QString ModuleLibrary::besideHost()
{
    return QCoreApplication::applicationDirPath() + "/libmorva_afericao.so";
}

void ModuleLibrary::exit()
{
    m_exited = true;
    libExit();
}

void* ModuleLibrary::symbol(const char* name)
{
    void* p = dlsym(m_handle, name);
    if (!p) {
        dlclose(m_handle);
        throw std::runtime_error(std::string("morva-host: the module library has no export ") + name);
    }
    return p;
}
