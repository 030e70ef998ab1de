/*
 * Turns a NamespaceRef into namespace text. Literal and data-contract roles are built from the
 * reference's text, the WCF roles are fixed constants, and the four vendor roles are read from
 * configuration on first use and cached per Namespaces object.
 */
#include "services/namespaces.h"

#include "platform/config/settings.h"

#include <iterator>

namespace morva::services {
namespace {

struct VendorSetting {
    const char* key;
    const char* env;
    const char* defaultValue;
};

struct Vendor {
    NamespaceRole role;
    VendorSetting setting;
};

// A row's position here is also its cache slot in m_vendor, so the order must match the array of
// four optionals.
constexpr Vendor kVendors[] = {
    {NamespaceRole::DefaultContract,
     {"soap/defaultContractNamespace", "MORVA_SOAP_DEFAULT_NAMESPACE", "http://tempuri.org/"}},
    {NamespaceRole::Ravex,
     {"soap/ravexServiceAddress", "MORVA_SOAP_RAVEX_ADDRESS",
      "http://sivira.ravex.example/SiviraFullWebService.asmx"}},
    {NamespaceRole::SafeTrace,
     {"soap/safeTraceNamespace", "MORVA_SOAP_SAFETRACE_NAMESPACE", "http://ws.safetrace.example/"}},
    {NamespaceRole::PamCard,
     {"soap/pamCardNamespace", "MORVA_SOAP_PAMCARD_NAMESPACE", "http://webservice.pamcard.example"}},
};

} // namespace

std::string Namespaces::value(const NamespaceRef& ref)
{
    switch (ref.role) {
    case NamespaceRole::Literal: return std::string(ref.text);
    // The reference's text is appended to the prefix, for example "Billing" gives the prefix
    // followed by "Billing".
    case NamespaceRole::DataContract: return std::string(kDataContractPrefix).append(ref.text);
    case NamespaceRole::WcfArrays: return std::string(kWcfArraysNamespace);
    case NamespaceRole::WcfMessage: return std::string(kWcfMessageNamespace);
    case NamespaceRole::DefaultContract:
    case NamespaceRole::Ravex:
    case NamespaceRole::SafeTrace:
    case NamespaceRole::PamCard: break;
    }
    // Finds the vendor row for the role by linear search; its index selects the cache slot.
    std::size_t i = 0;
    while (kVendors[i].role != ref.role)
        ++i;
    Q_ASSERT(i < m_vendor.size());
    // Reads the setting only once per object, so a value changed after the first call is not seen
    // by this object.
    if (!m_vendor[i]) {
        const VendorSetting& s = kVendors[i].setting;
        m_vendor[i] = config::value(s.key, s.env, s.defaultValue).toStdString();
    }
    return *m_vendor[i];
}

} // namespace morva::services
