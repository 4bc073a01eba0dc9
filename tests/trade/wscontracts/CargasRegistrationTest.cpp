// What the cargo unit leaves in a library's registries.

#include "trade/wscontracts/WSCargas.h"
#include "trade/wscontracts/WSContracts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A prefix ending in a slash, to which the tests append the rest of a namespace; kArrays is a
// complete namespace.
const std::string kDataContract = "http://schemas.datacontract.org/2004/07/";
const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";

// Registers the cargo unit alone, so the counts and the log order checked below are its own. A
// first registration returns true; a repeat returns false, as the last test of the file shows.
struct Cargas : ::testing::Test {
    soap::Registries reg{wscontracts::namespaceSettings()};
    void SetUp() override { ASSERT_TRUE(wscontracts::registerCargas(reg)); }
    // Dereferences the lookup without a check, so it relies on SetUp having registered ICargas.
    const soap::InterfaceEntry& port() { return *reg.invokables().find("ICargas"); }
};

TEST_F(Cargas, RegistriesHoldTheUnitsCounts)
{
    // A kind of call missing from the log reads as 0 through operator[], so its expectation fails
    // with a plain count.
    std::map<soap::RegistrationCall, int> calls;
    for (const auto& r : reg.log())
        ++calls[r.call];
    using C = soap::RegistrationCall;
    EXPECT_EQ(calls[C::RegisterInterface], 1);
    EXPECT_EQ(calls[C::RegisterDefaultSOAPAction], 1);
    EXPECT_EQ(calls[C::RegisterInvokeOptions], 1);
    EXPECT_EQ(calls[C::RegisterMethodInfo], 101);
    EXPECT_EQ(calls[C::RegisterParamInfo], 187);
    EXPECT_EQ(calls[C::RegisterXSClass], 468);
    // Enumerations and arrays share this call: 91 + 89 = 180, the two counts found again below in
    // the remotables.
    EXPECT_EQ(calls[C::RegisterXSInfo], 91 + 89);
    EXPECT_EQ(calls[C::RegisterExternalPropName], 117);

    const auto& r = reg.remotables();
    EXPECT_EQ(r.count(soap::TypeKind::Message), 468u);
    EXPECT_EQ(r.count(soap::TypeKind::Enumeration), 91u);
    EXPECT_EQ(r.count(soap::TypeKind::Array), 89u);
    // Sums the value counts of the descriptors themselves, not of the registries, so a value lost
    // from an enumeration shows even though the number of types is unchanged.
    std::uint32_t values = 0;
    const soap::UnitDescriptor& unit = wscontracts::unitWSCargas();
    for (std::uint32_t i = 0; i < unit.typeCount; ++i)
        values += unit.types[i]->valueCount;
    EXPECT_EQ(values, 676u);
    EXPECT_EQ(port().port->operationCount, 101u);
}

// Port types, then operation details in slot order, then types; a numbered
// class before its element class; item names right after their class; nothing twice.
TEST_F(Cargas, RegistrationOrderRules)
{
    auto log = reg.log();
    using C = soap::RegistrationCall;
    // The three calls that belong to types; the other kinds must come before the first of them.
    auto isType = [](C c) { return c == C::RegisterXSClass || c == C::RegisterXSInfo || c == C::RegisterExternalPropName; };
    std::size_t firstType = 0;
    while (firstType < log.size() && !isType(log[firstType].call))
        ++firstType;
    // From the first type call on, a port or operation call would break the order. Together with
    // the scan above, this splits the log into two unmixed parts.
    for (std::size_t i = firstType; i < log.size(); ++i)
        ASSERT_TRUE(isType(log[i].call)) << i;
    ASSERT_EQ(log[0].call, C::RegisterInterface);

    // Picks the method names in log order, to compare them with the slots of the port. The size is
    // asserted first because the loop below indexes up to 100.
    std::vector<std::string> methods;
    for (const auto& r : log)
        if (r.call == C::RegisterMethodInfo)
            methods.push_back(r.detail);
    ASSERT_EQ(methods.size(), 101u);
    for (std::uint32_t i = 0; i < 101; ++i)
        EXPECT_EQ(methods[i], port().port->operations[i].name);

    // Maps each type to its place in the log. It grows as the loop advances, so finding a type in
    // it means that the type was registered earlier.
    std::map<const soap::TypeDescriptor*, std::size_t> at;
    for (std::size_t i = firstType; i < log.size(); ++i) {
        const auto& r = log[i];
        if (r.call == C::RegisterExternalPropName) {
            // i - 1 is a valid index here: log[0] was asserted to be the interface, so the first
            // type call stands at 1 or later. Accepting a previous item name lets several names
            // follow one class, provided they are of the same type.
            const auto& prev = log[i - 1];
            EXPECT_TRUE(prev.type == r.type && (prev.call == C::RegisterXSClass || prev.call == C::RegisterExternalPropName))
                << r.name << "." << r.detail;
            continue;
        }
        // emplace() refuses a key already present, which is how a second registration of the same
        // type is caught.
        EXPECT_TRUE(at.emplace(r.type, i).second) << r.name << " registered twice";
        EXPECT_EQ(r.type->unit, "WSCargas");
        // base is the numbered class of an element class. For Veiculo2 it is Veiculo4, which must
        // already be in the map.
        if (soap::isElementClass(*r.type)) {
            ASSERT_TRUE(at.count(r.type->base)) << r.name << " before its numbered class";
        }
    }
}

TEST_F(Cargas, ICargasPortType)
{
    const auto* byGuid = reg.invokables().findByGuid("{84AE44A1-D31A-3469-0250-07F89224BC94}");
    // Compares addresses: the lookup by GUID must reach the same entry as the one by name, not an
    // equal copy.
    ASSERT_EQ(byGuid, &port());
    EXPECT_EQ(port().ns, "http://tempuri.org/");
    EXPECT_EQ(port().wsdlEncoding, "utf-8");
    EXPECT_EQ(port().doc, "");
    EXPECT_EQ(port().extName, "");
    // The stored action keeps its placeholder; soapAction() puts the operation name in its place
    // when asked, as the lookup below shows.
    EXPECT_EQ(port().defaultSoapAction, "http://tempuri.org/ICargas/%operationName%");
    EXPECT_EQ(port().invokeOption, soap::InvokeOption::ioDocument);
    EXPECT_EQ(reg.invokables().soapAction("ICargas", "AtualizarPLPeObejtoPostalCorreios"),
              "http://tempuri.org/ICargas/AtualizarPLPeObejtoPostalCorreios");
    // The first and last of the 101 slots are pinned, so a shift of the whole table shows here.
    // The order test compares log and port with each other and would not notice it.
    EXPECT_EQ(port().port->operations[0].name, "GerarEncaixeRetira");
    EXPECT_EQ(port().port->operations[100].name, "AtualizarPrevisaoEntrega");

    // Every result: "<Op>Result", opt nil on the method, nil in "DUV.WebService" as a parameter.
    for (std::uint32_t i = 0; i < port().port->operationCount; ++i) {
        // The result is looked up like a parameter, under the operation name plus "Result":
        // FecharCarga gives FecharCargaResult, the name that also stands in the ReturnName
        // attribute.
        const std::string op(port().port->operations[i].name);
        const auto* m = port().methodInfo(op);
        ASSERT_NE(m, nullptr) << op;
        EXPECT_EQ(m->returnAttribute, "[ReturnName=\"" + op + "Result\"]");
        EXPECT_EQ(m->externalName, "");
        EXPECT_EQ(m->flags, 5);
        const auto* p = port().paramInfo(op, op + "Result");
        ASSERT_NE(p, nullptr) << op;
        EXPECT_EQ(p->attribute, "[Namespace=\"" + kDataContract + "DUV.WebService\"]");
        EXPECT_EQ(p->flags, 4);
    }
}

TEST(CargasSettings, ServiceNamespaceHostIsASetting)
{
    // Stands for a settings source that knows one key; nullopt means not set. The value has no
    // closing slash, yet the registered namespace ends in one, and the default action is built on
    // the changed namespace too.
    soap::Registries reg(wscontracts::namespaceSettings([](std::string_view key) -> std::optional<std::string> {
        if (key == "ServiceNamespace")
            return "https://cargas.example.com";
        return std::nullopt;
    }));
    wscontracts::registerAll(reg);
    EXPECT_EQ(reg.invokables().find("ICargas")->ns, "https://cargas.example.com/");
    EXPECT_EQ(reg.invokables().soapAction("ICargas", "AdicionarCarga"), "https://cargas.example.com/ICargas/AdicionarCarga");
}

TEST_F(Cargas, ParametersRegisteredByTheirType)
{
    // A marker apart from the empty string, because an empty attribute is a valid registration:
    // numeroOrgemServico has "" with flags 4, while codigoBooking has no entry at all. Flags are
    // not compared in rows with this marker.
    const std::string none = "(none)";
    struct Row {
        const char* op;
        const char* param;
        std::string attribute;   // "(none)": no registration
        std::uint16_t flags;
    };
    // Expectations hold for an operation and a parameter together, not for a name alone:
    // faixaInicial is registered under AtualizarFaixaTemperatura and absent under
    // CriarFaixaTemperatura.
    const Row rows[] = {
        {"AverbarCarga", "forma", "[Namespace=\"" + kDataContract + "Dominio.Enumeradores\"]", 0},
        {"AverbarCarga", "novoValorMercadoria", none, 0},
        {"AverbarCarga", "numeroOrgemServico", "", 4},
        {"AverbarCarga", "codigoBooking", none, 0},
        {"AtualizarFaixaTemperatura", "faixaInicial", "", 4},
        {"CriarFaixaTemperatura", "faixaInicial", none, 0},
        {"BuscarCargasPorTransportadorV2", "naoRetornarCargasComplementares", "", 4},
        {"InformarSeparacaoMercadoria", "separacaoMercadoriaConfirmada", none, 0},
        {"EncerrarCarga", "ObservacaoEncerramento", "", 4},
        {"AgruparCargas", "ProtocoloCargas", "[Namespace=\"" + kArrays + "\", ArrayItemName=\"int\"]", 4},
        {"AtualizarPLPeObejtoPostalCorreios", "postagensCorreios",
         "[Namespace=\"" + kDataContract + "Dominio.ObjetosDeValor.WebService.Carga\", ArrayItemName=\"PostagemCorreios\"]", 4},
        {"VincularCargas", "protocolos",
         "[Namespace=\"" + kDataContract + "Dominio.ObjetosDeValor.WebService.Carga\", ArrayItemName=\"Protocolos\"]", 4},
        {"GerarEncaixeRetira", "carregamentoIntegracao",
         "[Namespace=\"" + kDataContract + "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira\"]", 4},
    };
    for (const auto& row : rows) {
        const auto* p = port().paramInfo(row.op, row.param);
        if (row.attribute == none) {
            EXPECT_EQ(p, nullptr) << row.op << "." << row.param;
            continue;
        }
        ASSERT_NE(p, nullptr) << row.op << "." << row.param;
        EXPECT_EQ(p->attribute, row.attribute) << row.op << "." << row.param;
        EXPECT_EQ(p->flags, row.flags) << row.op << "." << row.param;
    }
    // Parameterless and integer-only operations register their result element only.
    for (const char* op : {"InformarSeparacaoMercadoria", "BuscarCargasPorTransportador",
                           "BuscarCargasAguardandoConfirmacaoCancelamento", "FecharCarga"}) {
        int n = 0;
        // Adds 0 or 1 for each entry of the port. The loop above showed that the result is
        // registered, so a count of 1 leaves no room for another parameter.
        for (const auto& p : port().params)
            n += p.methodName == op;
        EXPECT_EQ(n, 1) << op;
    }
}

TEST_F(Cargas, SameXmlNameToldApartByNamespace)
{
    struct Row {
        std::string ns;
        const char* xml;
        // The order matters, since whole vectors are compared: a numbered class stands before its
        // element class, as in Veiculo4, Veiculo2. Enumerations and arrays have a single entry
        // here.
        std::vector<std::string> classes;   // registration order
    };
    const Row rows[] = {
        {kDataContract + "Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo", {"Veiculo4", "Veiculo2"}},
        {kDataContract + "Dominio.ObjetosDeValor.WebService.Rest", "Veiculo", {"Veiculo3", "Veiculo"}},
        {kDataContract + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", {"Empresa3", "Empresa"}},
        {kDataContract + "Dominio.ObjetosDeValor", "Empresa", {"Empresa4", "Empresa2"}},
        {kDataContract + "Dominio.ObjetosDeValor.WebService.Carga.Resumo", "Pedido", {"Pedido6", "Pedido2"}},
        {kDataContract + "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", "Pedido", {"Pedido8", "Pedido4"}},
        {kDataContract + "Dominio.ObjetosDeValor.Embarcador.CTe", "NotaFiscal", {"NotaFiscal6", "NotaFiscal3"}},
        {kDataContract + "Dominio.ObjetosDeValor.WebService.Carga", "CargaCancelamento", {"CargaCancelamento4", "CargaCancelamento2"}},
        {kDataContract + "Dominio.Enumeradores", "UnidadeMedida", {"UnidadeMedida2"}},
        {kDataContract + "Dominio.ObjetosDeValor.Embarcador.CTe", "UnidadeMedida", {"UnidadeMedida3", "UnidadeMedida"}},
        {kDataContract + "Dominio.ObjetosDeValor.Enumerador", "OrgaoEmissorRG", {"OrgaoEmissorRG"}},
        {kDataContract + "Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira", "ArrayOfPedido", {"ArrayOfPedido4"}},
        {kArrays, "ArrayOfint", {"ArrayOfint"}},
    };
    for (const auto& row : rows) {
        std::vector<std::string> found;
        for (const auto* e : reg.remotables().findByXml(row.ns, row.xml))
            found.push_back(e->name);
        EXPECT_EQ(found, row.classes) << row.ns << " " << row.xml;
    }
    // extName is filled when the registered name differs from the XML name: UnidadeMedida2 has
    // one, while Veiculo already carries its XML name and leaves it empty.
    EXPECT_EQ(reg.remotables().find("WSCargas", "UnidadeMedida2")->extName, "UnidadeMedida");
    EXPECT_EQ(reg.remotables().find("WSCargas", "Veiculo2")->extName, "Veiculo");
    EXPECT_EQ(reg.remotables().find("WSCargas", "Veiculo")->extName, "");
}

TEST(CargasInit, EachLibrarysRegistriesAreItsOwnAndInitializeOnce)
{
    soap::Registries trade(wscontracts::namespaceSettings());
    soap::Registries cash(wscontracts::namespaceSettings());
    wscontracts::registerAll(trade);
    const auto before = trade.log().size();
    // The unit is already in these registries, so the call reports false. The unchanged log length
    // shows that neither this call nor a second registerAll() adds entries.
    EXPECT_FALSE(wscontracts::registerCargas(trade));
    wscontracts::registerAll(trade);
    EXPECT_EQ(trade.log().size(), before);

    // Filling trade must leave cash empty; registering cash then gives a log of the same length.
    EXPECT_EQ(cash.remotables().size(), 0u);
    wscontracts::registerAll(cash);
    EXPECT_EQ(cash.log().size(), before);
    // Different addresses show that the two registries hold separate entries and not one shared
    // between them.
    EXPECT_NE(trade.invokables().find("ICargas"), cash.invokables().find("ICargas"));
}

} // namespace
