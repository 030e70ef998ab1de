#pragma once
// The remotable-type registry: which class or type stands for which XML type. Several classes
// may share one XML name and namespace (a type class and its element class, two units declaring
// the same contract type); lookups by XML name return all of them in registration order.
#include "platform/soap/type_info.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace soap {

class Sequence;

enum class MultiRefOption : std::uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };

// A class entry (data classes) or a type entry (arrays, enumerations, text aliases).
struct TypeEntry {
    const TypeInfo* type;
    std::string ns;
    std::string name;
    std::string externalName; // empty when the XML name is the name
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::ocDefault;
    unsigned sequence = 0;

    const std::string& xmlName() const { return externalName.empty() ? name : externalName; }
};

struct PropNameEntry {
    const TypeInfo* cls;
    std::string internalName;
    std::string externalName; // e.g. [ArrayItemName="Table1"]
    unsigned sequence;
};

class RemotableTypeRegistry {
public:
    explicit RemotableTypeRegistry(Sequence& sequence);

    // Registering the same class or type again updates its entry. Throws std::invalid_argument
    // when the kind does not fit (a class through registerXSInfo or the reverse).
    void registerXSClass(const TypeInfo& cls, std::string ns, std::string name,
                         std::string externalName, bool scalar = false,
                         MultiRefOption multiRef = MultiRefOption::ocDefault);
    void registerXSInfo(const TypeInfo& type, std::string ns, std::string name,
                        std::string externalName);
    void registerExternalPropName(const TypeInfo& cls, std::string_view internalName,
                                  std::string_view externalName);

    const std::vector<TypeEntry>& classes() const { return m_classes; }
    const std::vector<TypeEntry>& types() const { return m_types; }
    const std::vector<PropNameEntry>& propNames() const { return m_propNames; }

    const TypeEntry* entry(const TypeInfo& type) const; // class or type entry
    // Class and type entries under that XML name in that namespace, in registration order.
    std::vector<const TypeEntry*> byXmlName(std::string_view ns, std::string_view xmlName) const;
    std::vector<const TypeEntry*> inNamespace(std::string_view ns) const;
    std::vector<const PropNameEntry*> propNamesOf(const TypeInfo& cls) const;

private:
    Sequence& m_sequence;
    std::vector<TypeEntry> m_classes;
    std::vector<TypeEntry> m_types;
    // Where each registered descriptor's entry is: classes positive, types negative (~index).
    std::unordered_map<const TypeInfo*, long> m_index;
    std::vector<PropNameEntry> m_propNames;
};

} // namespace soap
