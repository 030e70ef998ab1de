#pragma once
// The values of the namespaces the units name by role. The WCF ones are public standards; the
// vendor ones are installation settings (environment first, then the settings file):
//   soap/defaultContractNamespace  MORVA_SOAP_DEFAULT_NAMESPACE  http://tempuri.org/
//   soap/ravexServiceAddress       MORVA_SOAP_RAVEX_ADDRESS      http://sivira.ravex.example/SiviraFullWebService.asmx
//   soap/safeTraceNamespace        MORVA_SOAP_SAFETRACE_NAMESPACE http://ws.safetrace.example/
//   soap/pamCardNamespace          MORVA_SOAP_PAMCARD_NAMESPACE  http://webservice.pamcard.example
// The vendor defaults are placeholders until the services' published contracts are at hand.
#include "services/unit_table.h"

#include <array>
#include <optional>
#include <string>

namespace morva::services {

inline constexpr std::string_view kDataContractPrefix = "http://schemas.datacontract.org/2004/07/";
inline constexpr std::string_view kWcfArraysNamespace = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr std::string_view kWcfMessageNamespace = "http://schemas.microsoft.com/Message";

// Resolves namespaces, reading each vendor setting once.
class Namespaces {
public:
    std::string value(const NamespaceRef& ref);

private:
    std::array<std::optional<std::string>, 4> m_vendor; // the four vendor roles, read on first use
};

} // namespace morva::services
