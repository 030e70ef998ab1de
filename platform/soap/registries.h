#pragma once
// The run time's two registries, created on first use and released by releaseRegistries(),
// which the library that filled them calls when it unloads: entries refer to that library's
// type information. The host reads them in between.
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_type_registry.h"

namespace soap {

// One count shared by both registries, so the order across them can be told.
class Sequence {
public:
    unsigned next() { return ++m_last; }

private:
    unsigned m_last = 0;
};

InvokableRegistry& invRegistry();
RemotableTypeRegistry& remTypeRegistry();
bool registriesExist();
void releaseRegistries();

} // namespace soap
