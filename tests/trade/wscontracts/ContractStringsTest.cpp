// The exact strings the registrations carry: namespaces (host from the
// setting, fixed path), GUIDs, encodings as given, action patterns.

#include "trade/wscontracts/WSContracts.h"

#include <gtest/gtest.h>

namespace {

// Each row is checked twice, once with no host set and once with every host set. A namespace is a
// host that a deployment may replace and a path that must survive the replacement. The default and
// configured columns of a row therefore end in the same path.
TEST(ContractStrings, NamespacesTakeTheirHostFromTheSettingAndKeepTheirPath)
{
    struct Row {
        const char* name;
        const char* byDefault;
        const char* configured;   // host as a deployment sets it
        const char* uri;          // what the namespace then is
    };
    const Row rows[] = {
        {"ServiceNamespace", "http://tempuri.org/", "https://platform.test", "https://platform.test/"},
        {"DataContractNamespaceBase", "http://schemas.datacontract.org/2004/07/", "https://dc.test/",
         "https://dc.test/2004/07/"},
        {"SerializationArraysNamespace", "http://schemas.microsoft.com/2003/10/Serialization/Arrays",
         "https://arrays.test", "https://arrays.test/2003/10/Serialization/Arrays"},
        {"MessageNamespace", "http://schemas.microsoft.com/Message", "https://msg.test", "https://msg.test/Message"},
        {"RavexServiceNamespace", "http://ravex.example/sivirafull/Service.asmx", "https://monitor.test",
         "https://monitor.test/sivirafull/Service.asmx"},
        {"PamCardNamespace", "http://pamcard.example", "https://pay.test/", "https://pay.test"},
        {"SafeTraceNamespace", "http://safetrace.example/", "https://trace.test", "https://trace.test/"},
    };
    const soap::NamespaceSettings defaults = wscontracts::namespaceSettings();
    // The lookup compares the key's characters with each row's name, so one table supplies both
    // the settings and the expected results. A key without a row gets nullopt and keeps its
    // default.
    const soap::NamespaceSettings configured = wscontracts::namespaceSettings(
        [&](std::string_view key) -> std::optional<std::string> {
            for (const auto& r : rows)
                if (key == r.name)
                    return r.configured;
            return std::nullopt;
        });
    // The loop below visits only the rows, so a namespace defined without a row would go unnoticed
    // there. Comparing the counts makes such an addition fail until it gets a row.
    EXPECT_EQ(wscontracts::namespaceDefinitions().size(), std::size(rows));
    // Every configured host, with or without a trailing slash, has to be accepted without a
    // reported problem.
    EXPECT_TRUE(configured.problems().empty());
    for (const auto& r : rows) {
        EXPECT_EQ(defaults.uri(r.name), r.byDefault) << r.name;
        EXPECT_EQ(configured.uri(r.name), r.uri) << r.name;
    }
}

TEST(ContractStrings, PortTypesAsRegistered)
{
    // Hosts set, so every URI below shows which part is the setting.
    soap::Registries reg(wscontracts::namespaceSettings([](std::string_view key) -> std::optional<std::string> {
        if (key == "ServiceNamespace")
            return "https://platform.test";
        if (key == "RavexServiceNamespace")
            return "https://monitor.test";
        if (key == "PamCardNamespace")
            return "https://pay.test";
        if (key == "SafeTraceNamespace")
            return "https://trace.test";
        // Any other key keeps its default. The urn: namespaces in the table carry no host, so
        // their expected values contain no test host.
        return std::nullopt;
    }));
    // Registration has to come before the lookups below, which read what it puts into the
    // registries.
    wscontracts::registerAll(reg);
    const std::string svc = "https://platform.test/";
    const std::string ravex = "https://monitor.test/sivirafull/Service.asmx";
    struct Row {
        const char* port;
        const char* guid;
        std::string ns;
        const char* encoding;
        // This is the pattern as it is stored, with %operationName% still in it. An empty string
        // means the port type registers no action text, and its operations then resolve to an
        // empty action too.
        std::string action;
        // True where the port type must carry an invoke option and false where it must carry none.
        // The test checks only that the option is present, not its value.
        bool document;
        std::uint32_t operations;
        const char* operation;     // one operation and its action
        // The expected text after the operation name has replaced the placeholder. For example,
        // "urn:ATMWebSvr#%operationName%" with averbaCTe20 becomes "urn:ATMWebSvr#averbaCTe20".
        std::string soapAction;
    };
    // The three SiviraFullWebService port types share a namespace and an operation named
    // Autenticar, but only the Soap one has an action. That is why an action is looked up by port
    // type and operation together, never by operation alone.
    const Row rows[] = {
        {"ICargas", "{84AE44A1-D31A-3469-0250-07F89224BC94}", svc, "utf-8", svc + "ICargas/%operationName%", true, 101,
         "AdicionarCarga", svc + "ICargas/AdicionarCarga"},
        {"INFe", "{962A44B6-80C1-3A54-84D7-09A893F36BCC}", svc, "utf-8", svc + "INFe/%operationName%", true, 34,
         "BuscarCanhotoPorChaveNFe", svc + "INFe/BuscarCanhotoPorChaveNFe"},
        {"ICTe", "{34419398-8DEB-8BCA-3692-08ABF2F5E622}", svc, "utf-8", svc + "ICTe/%operationName%", true, 42,
         "EnviarCTe", svc + "ICTe/EnviarCTe"},
        {"IMDFe", "{5C66A51F-2581-396D-29FE-2EF0CA825275}", svc, "utf-8", svc + "IMDFe/%operationName%", true, 11,
         "SolicitarEmissaoMDFe", svc + "IMDFe/SolicitarEmissaoMDFe"},
        {"SiviraFullWebServiceSoap", "{E24CA0A5-92F0-51BF-1AA6-0E95E3A55D99}", ravex, "utf-8",
         ravex + "/%operationName%", true, 27, "Autenticar", ravex + "/Autenticar"},
        {"SiviraFullWebServiceHttpGet", "{B967EE7D-5068-8102-A688-E873E4CF59D9}", ravex, "utf-8", "", false, 11,
         "Autenticar", ""},
        {"SiviraFullWebServiceHttpPost", "{6C49A10C-1583-6431-6EDC-3E776CC236E0}", ravex, "utf-8", "", false, 11,
         "Autenticar", ""},
        {"WSTransacional", "{A6A849BF-5D18-B19D-674A-39B261FB9539}", "https://pay.test", "", "", true, 1, "execute", ""},
        {"IQelvoCep", "{FBC15975-7967-BAC4-3087-4AD43087F34B}", "urn:U_Qelvo-IQelvoCep", "utf-8",
         "urn:U_Qelvo-IQelvoCep#%operationName%", false, 9, "ConsultaCep", "urn:U_Qelvo-IQelvoCep#ConsultaCep"},
        {"IQelvo", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}", "urn:U_Qelvo-IQelvo", "utf-8",
         "urn:U_Qelvo-IQelvo#%operationName%", false, 9, "XmlArmazenado", "urn:U_Qelvo-IQelvo#XmlArmazenado"},
        {"LeitorCarnesWS", "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}", "https://trace.test/", "UTF-8", "", true, 1, "xml",
         ""},
        {"InvoiceCareServicesSoap", "{FD8528D2-28B5-6B58-DB7B-2B480F856475}", svc, "utf-8", svc + "%operationName%",
         true, 2, "ObterDadosNFe", svc + "ObterDadosNFe"},
        {"VisiLog_Rotas_PRO_WSSoap", "{9077118E-58D1-808B-0617-66BCB229FBDB}", svc, "utf-8", svc + "%operationName%",
         true, 3, "getRotasPer", svc + "getRotasPer"},
        {"ATMWebSvrPortType", "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}", "urn:ATMWebSvr", "ISO-8859-1",
         "urn:ATMWebSvr#%operationName%", false, 7, "averbaCTe20", "urn:ATMWebSvr#averbaCTe20"},
    };
    for (const auto& r : rows) {
        const soap::InterfaceEntry* e = reg.invokables().find(r.port);
        // This must stop the test rather than just record a failure, because the lines below read
        // through the pointer.
        ASSERT_NE(e, nullptr) << r.port;
        // The comparison is between pointers, so finding by name and finding by GUID must lead to
        // the very same entry and not to two equal ones.
        EXPECT_EQ(reg.invokables().findByGuid(r.guid), e) << r.port;
        EXPECT_EQ(e->guid, r.guid);
        EXPECT_EQ(e->ns, r.ns) << r.port;
        // The encoding is compared with its letter case intact: "UTF-8" and "utf-8" are different
        // expectations here, and WSTransacional must keep an empty one.
        EXPECT_EQ(e->wsdlEncoding, r.encoding) << r.port;
        EXPECT_EQ(e->doc, "");
        EXPECT_EQ(e->extName, "");
        EXPECT_EQ(e->defaultSoapAction, r.action) << r.port;
        EXPECT_EQ(e->invokeOption.has_value(), r.document) << r.port;
        EXPECT_EQ(e->port->operationCount, r.operations) << r.port;
        ASSERT_NE(e->operation(r.operation), nullptr) << r.port << "." << r.operation;
        // The name and the operation go in as separate keys, and the registry does the
        // substitution itself. This covers the resolved action, while the check on
        // defaultSoapAction covers the raw pattern.
        EXPECT_EQ(reg.invokables().soapAction(r.port, r.operation), r.soapAction) << r.port;
    }
    // GUIDs match whatever the letter case.
    EXPECT_EQ(reg.invokables().findByGuid("{7b838219-78e4-eec2-9cdb-e58c0cbe8435}"),
              reg.invokables().find("ATMWebSvrPortType"));
}

TEST(ContractStrings, TypeNamespacesOfThePartnerAndFiscalUnits)
{
    // Only two hosts are set, so the table mixes replaced and default namespaces. A setting that
    // leaked into another namespace would show up in the schemas.datacontract.org or tempuri.org
    // rows.
    soap::Registries reg(wscontracts::namespaceSettings([](std::string_view key) -> std::optional<std::string> {
        if (key == "MessageNamespace")
            return "https://msg.test";
        if (key == "RavexServiceNamespace")
            return "https://monitor.test";
        return std::nullopt;
    }));
    wscontracts::registerAll(reg);
    struct Row {
        // The unit is part of the key because type names repeat across units: StreamBody is
        // registered by WSNFe, WSCTe and WSMDFe, each with an entry of its own.
        const char* unit;
        const char* type;
        const char* uri;
        // Filled where the XML name differs from the registered name, as when
        // ArrayOfRetornoDevolucao2 stands for the XML type ArrayOfRetornoDevolucao. It is empty
        // where no separate XML name is registered.
        const char* extName;
    };
    const Row rows[] = {
        {"WSNFe", "StreamBody", "https://msg.test/Message", ""},
        {"WSCTe", "StreamBody", "https://msg.test/Message", ""},
        {"WSMDFe", "StreamBody", "https://msg.test/Message", ""},
        {"WSCTe", "ArrayOfint", "http://schemas.microsoft.com/2003/10/Serialization/Arrays", ""},
        {"WSNFe", "UnidadeMedida", "http://schemas.datacontract.org/2004/07/Dominio.Enumeradores", ""},
        {"WSCTe", "RetornoOfArrayOfDadosAverbacao_S2VakUsz2", "http://schemas.datacontract.org/2004/07/DUV.WebService",
         "RetornoOfArrayOfDadosAverbacao_S2VakUsz"},
        {"WSIntegracaoRavex", "ArrayOfRetornoDevolucao2", "https://monitor.test/sivirafull/Service.asmx",
         "ArrayOfRetornoDevolucao"},
        {"WSIntegracaoRavex", "sgrRetornaReservasClienteResult", "https://monitor.test/sivirafull/Service.asmx", ""},
        {"WS_PamCard", "responseTO", "http://pamcard.example", ""},
        {"WS_CEP", "CepStructArray", "urn:ActionWebService", ""},
        {"WS_MDE", "NFeStruct", "urn:U_Qelvo", ""},
        {"InvoiceCareServices1", "ObterDadosNFeResult", "http://tempuri.org/", ""},
        {"InvoiceCareServices1", "ObterListagemNFeResult", "http://tempuri.org/", ""},
    };
    for (const auto& r : rows) {
        const soap::TypeEntry* e = reg.remotables().find(r.unit, r.type);
        ASSERT_NE(e, nullptr) << r.unit << "." << r.type;
        EXPECT_EQ(e->uri, r.uri) << r.unit << "." << r.type;
        EXPECT_EQ(e->extName, r.extName) << r.unit << "." << r.type;
        EXPECT_EQ(e->name, r.type);
    }
    // The loop above has already asserted that this entry exists, so it is read here without
    // another check. The type must be an alias over a string and not a class with fields.
    EXPECT_EQ(reg.remotables().find("InvoiceCareServices1", "ObterDadosNFeResult")->type->kind, soap::TypeKind::Alias);
    EXPECT_EQ(reg.remotables().find("InvoiceCareServices1", "ObterDadosNFeResult")->type->itemKind,
              soap::FieldKind::String);
}

} // namespace
