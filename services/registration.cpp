/*
 * Registers one unit with the SOAP registries. The unit's namespace references are resolved first,
 * in table order, and every later step names its namespace by index into that list. The steps are
 * then fed to the invokable registry (interfaces, then each method followed by its parameters) and
 * to the remotable type registry, each kind in the unit's own order.
 */
#include "services/registration.h"

#include "platform/soap/registries.h"
#include "services/namespaces.h"

#include <vector>

namespace morva::services {

// For example ns "urn:a" and itemName "item" give [Namespace="urn:a", ArrayItemName="item"];
// itemName alone gives [ArrayItemName="item"] with no leading comma.
std::string paramOptions(const std::string& ns, std::string_view itemName)
{
    std::string options;
    if (!ns.empty())
        options.append("Namespace=\"").append(ns).append("\"");
    if (!itemName.empty())
        options.append(options.empty() ? "" : ", ").append("ArrayItemName=\"").append(itemName).append("\"");
    return options.empty() ? options : "[" + options + "]";
}

void registerUnit(const UnitTable& unit, Namespaces& namespaces)
{
    // Resolved in table order so that ns[i] matches a step's namespace index i; each value() call
    // may read a vendor setting the first time.
    std::vector<std::string> ns;
    ns.reserve(unit.namespaces.size());
    for (const NamespaceRef& ref : unit.namespaces)
        ns.push_back(namespaces.value(ref));
    // kNoNamespace yields an empty namespace; any other index goes through at(), so an index past
    // the table throws std::out_of_range.
    const auto nsAt = [&ns](std::uint8_t index) {
        return index == kNoNamespace ? std::string() : ns.at(index);
    };

    soap::InvokableRegistry& invokable = soap::invRegistry();
    for (const InterfaceStep& s : unit.interfaceSteps) {
        invokable.registerInterface(*s.iface, nsAt(s.ns), std::string(s.encoding));
        // The action is the interface's namespace plus the suffix, for example "urn:a/" and "Get"
        // give "urn:a/Get"; without an action an empty string is registered.
        invokable.registerDefaultSoapAction(
            *s.iface, s.hasAction ? nsAt(s.ns).append(s.actionSuffix) : std::string());
        if (s.document)
            invokable.registerInvokeOptions(*s.iface, soap::ioDocument);
    }
    for (const MethodStep& m : unit.methodSteps) {
        // The method entry is registered before its parameter entries, with an empty second
        // argument for both.
        invokable.registerMethodInfo(*m.iface, m.operation, {}, m.options, m.flags);
        for (const ParamStep& p : m.params)
            invokable.registerParamInfo(*m.iface, m.operation, p.name, {},
                                        paramOptions(nsAt(p.ns), p.itemName), p.flags);
    }

    soap::RemotableTypeRegistry& remotable = soap::remTypeRegistry();
    for (const TypeStep& t : unit.typeSteps) {
        switch (t.kind) {
        case TypeStepKind::Class:
            remotable.registerXSClass(*t.type, nsAt(t.ns), std::string(t.type->name),
                                      std::string(t.externalName));
            break;
        case TypeStepKind::Type:
            remotable.registerXSInfo(*t.type, nsAt(t.ns), std::string(t.type->name),
                                     std::string(t.externalName));
            break;
        // Property-name steps carry no namespace; the external name holds the option text built by
        // soapgen.
        case TypeStepKind::PropName:
            remotable.registerExternalPropName(*t.type, t.property, t.externalName);
            break;
        }
    }
}

} // namespace morva::services
