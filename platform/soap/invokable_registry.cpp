/*
 * Records how service interfaces, their operations and their parameters go on the wire, in three
 * lists that only grow. Each interface is kept once, found through a map from its descriptor's
 * address to its list position. Method and parameter records are appended on every call, so
 * repeats stay in the list. Each new record takes the next number from the sequence shared with
 * the type registry, so order can be compared across both. Lookups return pointers into the
 * vectors, which stop being valid once a later registration makes a vector grow.
 */
#include "platform/soap/invokable_registry.h"

#include "platform/soap/registries.h"

#include <stdexcept>

namespace soap {

InvokableRegistry::InvokableRegistry(Sequence& sequence)
    : m_sequence(sequence)
{
}

void InvokableRegistry::registerInterface(const InterfaceInfo& iface, std::string ns,
                                          std::string encoding)
{
    // Registering again changes only ns and encoding; the SOAP action, options and sequence number
    // stay, so the interface keeps its first place in the order.
    const auto found = m_interfaceIndex.find(&iface);
    if (found != m_interfaceIndex.end()) {
        InterfaceEntry& entry = m_interfaces[found->second];
        entry.ns = std::move(ns);
        entry.encoding = std::move(encoding);
        return;
    }
    // The position is taken before push_back, so it equals the new element's index, e.g. the third
    // interface gets 2.
    m_interfaceIndex.emplace(&iface, m_interfaces.size());
    m_interfaces.push_back({&iface, std::move(ns), std::move(encoding), {}, 0, m_sequence.next()});
}

InterfaceEntry& InvokableRegistry::entryFor(const InterfaceInfo& iface)
{
    const auto found = m_interfaceIndex.find(&iface);
    // entryFor never creates an entry, so registerDefaultSoapAction and registerInvokeOptions must
    // follow registerInterface.
    if (found == m_interfaceIndex.end())
        throw std::logic_error("interface " + std::string(iface.name) + " is not registered");
    return m_interfaces[found->second];
}

void InvokableRegistry::registerDefaultSoapAction(const InterfaceInfo& iface, std::string action)
{
    entryFor(iface).defaultSoapAction = std::move(action);
}

void InvokableRegistry::registerInvokeOptions(const InterfaceInfo& iface, std::uint8_t options)
{
    // Options are ORed in, so bits from repeated calls add up and none is ever cleared, not even
    // by registering the interface again.
    entryFor(iface).invokeOptions |= options;
}

void InvokableRegistry::registerMethodInfo(const InterfaceInfo& iface, std::string_view operation,
                                           std::string_view externalName,
                                           std::string_view options, std::uint8_t flags)
{
    // Nothing is checked for duplicates: the same operation registered twice gives two entries,
    // and methodsOf returns both in registration order.
    m_methods.push_back({&iface, std::string(operation), std::string(externalName),
                         std::string(options), flags, m_sequence.next()});
}

void InvokableRegistry::registerParamInfo(const InterfaceInfo& iface, std::string_view operation,
                                          std::string_view param, std::string_view externalName,
                                          std::string_view options, std::uint8_t flags)
{
    m_params.push_back({&iface, std::string(operation), std::string(param),
                        std::string(externalName), std::string(options), flags,
                        m_sequence.next()});
}

const InterfaceEntry* InvokableRegistry::interfaceEntry(const InterfaceInfo& iface) const
{
    const auto found = m_interfaceIndex.find(&iface);
    return found == m_interfaceIndex.end() ? nullptr : &m_interfaces[found->second];
}

const InterfaceEntry* InvokableRegistry::interfaceEntry(std::string_view name) const
{
    // A linear scan, so when two units register interfaces with the same name, the earlier
    // registration is returned.
    for (const InterfaceEntry& e : m_interfaces)
        if (e.iface->name == name)
            return &e;
    return nullptr;
}

std::vector<const InterfaceEntry*> InvokableRegistry::interfacesIn(std::string_view ns) const
{
    std::vector<const InterfaceEntry*> found;
    for (const InterfaceEntry& e : m_interfaces)
        if (e.ns == ns)
            found.push_back(&e);
    return found;
}

std::vector<const MethodEntry*> InvokableRegistry::methodsOf(const InterfaceInfo& iface) const
{
    std::vector<const MethodEntry*> found;
    for (const MethodEntry& e : m_methods)
        if (e.iface == &iface)
            found.push_back(&e);
    return found;
}

std::vector<const ParamEntry*> InvokableRegistry::paramsOf(const InterfaceInfo& iface,
                                                           std::string_view operation) const
{
    std::vector<const ParamEntry*> found;
    for (const ParamEntry& e : m_params)
        if (e.iface == &iface && e.operation == operation)
            found.push_back(&e);
    return found;
}

} // namespace soap
