/*
 * Keeps both registries in one object created lazily, so they share one sequence. Releasing
 * destroys both together, and the next accessor call builds new, empty registries whose numbering
 * starts again from one.
 */
#include "platform/soap/registries.h"

#include <memory>

namespace soap {
namespace {

struct Registries {
    Sequence sequence;
    InvokableRegistry invokable {sequence};
    RemotableTypeRegistry remotable {sequence};
};

std::unique_ptr<Registries> registries;

Registries& instance()
{
    if (!registries)
        registries = std::make_unique<Registries>();
    return *registries;
}

} // namespace

InvokableRegistry& invRegistry()
{
    return instance().invokable;
}

RemotableTypeRegistry& remTypeRegistry()
{
    return instance().remotable;
}

bool registriesExist()
{
    return registries != nullptr;
}

void releaseRegistries()
{
    registries.reset();
}

} // namespace soap
