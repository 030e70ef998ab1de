#include "services/namespaces.h"

#include "platform/config/settings.h"

namespace morva::services {
namespace {

struct VendorSetting {
    const char* key;
    const char* env;
    const char* defaultValue;
};

// In NamespaceRole order from DefaultContract.
constexpr VendorSetting kVendorSettings[] = {
    {"soap/defaultContractNamespace", "MORVA_SOAP_DEFAULT_NAMESPACE", "http://tempuri.org/"},
    {"soap/ravexServiceAddress", "MORVA_SOAP_RAVEX_ADDRESS",
     "http://sivira.ravex.example/SiviraFullWebService.asmx"},
    {"soap/safeTraceNamespace", "MORVA_SOAP_SAFETRACE_NAMESPACE", "http://ws.safetrace.example/"},
    {"soap/pamCardNamespace", "MORVA_SOAP_PAMCARD_NAMESPACE", "http://webservice.pamcard.example"},
};

} // namespace

std::string Namespaces::value(const NamespaceRef& ref)
{
    switch (ref.role) {
    case NamespaceRole::Literal: return std::string(ref.text);
    case NamespaceRole::DataContract: return std::string(kDataContractPrefix).append(ref.text);
    case NamespaceRole::WcfArrays: return std::string(kWcfArraysNamespace);
    case NamespaceRole::WcfMessage: return std::string(kWcfMessageNamespace);
    case NamespaceRole::DefaultContract:
    case NamespaceRole::Ravex:
    case NamespaceRole::SafeTrace:
    case NamespaceRole::PamCard: break;
    }
    const std::size_t i = std::size_t(ref.role) - std::size_t(NamespaceRole::DefaultContract);
    Q_ASSERT(i < m_vendor.size());
    if (!m_vendor[i]) {
        const VendorSetting& s = kVendorSettings[i];
        m_vendor[i] = config::value(s.key, s.env, s.defaultValue).toStdString();
    }
    return *m_vendor[i];
}

} // namespace morva::services
