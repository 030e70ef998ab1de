/*
 * Maps type descriptors to XML names in two lists, one for data classes and one for other types,
 * with one address-keyed index over both. A value of zero or more in the index is a class
 * position, and a negative value is the bitwise complement of a type position. Registering again
 * updates the fields in place and keeps the first sequence number, so lookups sorted by sequence
 * report a descriptor at its first registration. External property names are appended without a
 * duplicate check.
 */
#include "platform/soap/remotable_type_registry.h"

#include "platform/soap/registries.h"

#include <algorithm>
#include <stdexcept>

namespace soap {

RemotableTypeRegistry::RemotableTypeRegistry(Sequence& sequence)
    : m_sequence(sequence)
{
}

void RemotableTypeRegistry::registerXSClass(const TypeInfo& cls, std::string ns, std::string name,
                                            std::string externalName, bool scalar,
                                            MultiRefOption multiRef)
{
    // The kind decides which list a descriptor goes in, so it can never be in both, which the
    // single index could not express.
    if (cls.kind != Kind::Class)
        throw std::invalid_argument(std::string(cls.name) + " is not a data class");
    const auto found = m_index.find(&cls);
    if (found != m_index.end()) {
        TypeEntry& entry = m_classes[std::size_t(found->second)];
        entry.ns = std::move(ns);
        entry.name = std::move(name);
        entry.externalName = std::move(externalName);
        entry.scalar = scalar;
        entry.multiRef = multiRef;
        return;
    }
    // Class positions are stored unchanged, and 0 is a valid one, which is why types use ~index
    // rather than negation.
    m_index.emplace(&cls, long(m_classes.size()));
    m_classes.push_back({&cls, std::move(ns), std::move(name), std::move(externalName), scalar,
                         multiRef, m_sequence.next()});
}

void RemotableTypeRegistry::registerXSInfo(const TypeInfo& type, std::string ns, std::string name,
                                           std::string externalName)
{
    if (type.kind == Kind::Class)
        throw std::invalid_argument(std::string(type.name) + " is a data class");
    const auto found = m_index.find(&type);
    if (found != m_index.end()) {
        TypeEntry& entry = m_types[std::size_t(~found->second)];
        entry.ns = std::move(ns);
        entry.name = std::move(name);
        entry.externalName = std::move(externalName);
        return;
    }
    // ~ maps type position 0 to -1 and 1 to -2, so every type value is negative and never meets a
    // class position; the update above and entry() apply ~ again to get the position back.
    m_index.emplace(&type, ~long(m_types.size()));
    m_types.push_back({&type, std::move(ns), std::move(name), std::move(externalName), false,
                       MultiRefOption::ocDefault, m_sequence.next()});
}

void RemotableTypeRegistry::registerExternalPropName(const TypeInfo& cls,
                                                     std::string_view internalName,
                                                     std::string_view externalName)
{
    m_propNames.push_back(
        {&cls, std::string(internalName), std::string(externalName), m_sequence.next()});
}

const TypeEntry* RemotableTypeRegistry::entry(const TypeInfo& type) const
{
    const auto found = m_index.find(&type);
    if (found == m_index.end())
        return nullptr;
    // The sign of the stored value picks the list, e.g. -3 reads m_types[2] and 2 reads
    // m_classes[2].
    return found->second >= 0 ? &m_classes[std::size_t(found->second)]
                              : &m_types[std::size_t(~found->second)];
}

std::vector<const TypeEntry*> RemotableTypeRegistry::byXmlName(std::string_view ns,
                                                               std::string_view xmlName) const
{
    std::vector<const TypeEntry*> found;
    // Compares the effective XML name: the external name when it is set, otherwise the name.
    for (const auto* list : {&m_classes, &m_types})
        for (const TypeEntry& e : *list)
            if (e.ns == ns && e.xmlName() == xmlName)
                found.push_back(&e);
    // The two lists are scanned one after the other, so the sort by sequence is what mixes classes
    // and types back into registration order.
    std::sort(found.begin(), found.end(),
              [](const TypeEntry* a, const TypeEntry* b) { return a->sequence < b->sequence; });
    return found;
}

std::vector<const TypeEntry*> RemotableTypeRegistry::inNamespace(std::string_view ns) const
{
    std::vector<const TypeEntry*> found;
    for (const auto* list : {&m_classes, &m_types})
        for (const TypeEntry& e : *list)
            if (e.ns == ns)
                found.push_back(&e);
    std::sort(found.begin(), found.end(),
              [](const TypeEntry* a, const TypeEntry* b) { return a->sequence < b->sequence; });
    return found;
}

std::vector<const PropNameEntry*> RemotableTypeRegistry::propNamesOf(const TypeInfo& cls) const
{
    std::vector<const PropNameEntry*> found;
    // Returned in registration order, with duplicates included.
    for (const PropNameEntry& e : m_propNames)
        if (e.cls == &cls)
            found.push_back(&e);
    return found;
}

} // namespace soap
