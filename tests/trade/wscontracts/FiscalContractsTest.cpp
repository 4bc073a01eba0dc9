// The NF-e, CT-e and MDF-e contracts: their parameter registrations, the XML
// types they share with the cargo contract, and their own differences.

#include "MessageFill.h"

#include "soap/XmlWriter.h"
#include "trade/wscontracts/WSCTe.h"
#include "trade/wscontracts/WSCargas.h"
#include "trade/wscontracts/WSContracts.h"
#include "trade/wscontracts/WSMDFe.h"
#include "trade/wscontracts/WSNFe.h"

#include <gtest/gtest.h>

namespace {

// Written out as literals and not read from the settings, so the expected texts do not depend on
// the code under test. They match the defaults, which the fixture uses because it sets no host.
const std::string kDc = "http://schemas.datacontract.org/2004/07/";
const std::string kArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
const std::string kMessage = "http://schemas.microsoft.com/Message";

// The test framework builds a new fixture for each test, so every test starts with registries that
// were filled just for it.
struct Fiscal : ::testing::Test {
    soap::Registries reg{wscontracts::namespaceSettings()};
    void SetUp() override { wscontracts::registerAll(reg); }
    // The name has to be that of a registered port type, because the result is dereferenced
    // directly.
    const soap::InterfaceEntry& port(const char* name) { return *reg.invokables().find(name); }
    const soap::TypeDescriptor& type(const char* unit, const char* name)
    {
        const soap::TypeEntry* e = reg.remotables().find(unit, name);
        // ASSERT_NE works only in functions that return void, so this uses EXPECT_NE to name the
        // unit and type in the failure message. Callers must pass a registered pair.
        EXPECT_NE(e, nullptr) << unit << "." << name;
        return *e->type;
    }
};

TEST_F(Fiscal, ParametersRegisteredByTheirType)
{
    // Marks a parameter that must have no registration at all. An empty string cannot serve for
    // this, because numeroOS is registered with an empty attribute and flags 4.
    const std::string none = "(none)";
    struct Row {
        const char* port;
        const char* op;
        const char* param;
        std::string attribute;   // "(none)": no registration
        std::uint16_t flags;
    };
    // The table pairs registered and unregistered parameters of the same operation. In
    // EnvioNFeColeta, numeroOS has an entry but taraContainer has none, so a missing entry is an
    // expected result and not a lookup failure.
    const Row rows[] = {
        {"INFe", "EnvioNFeColeta", "taraContainer", none, 0},
        {"INFe", "EnvioNFeColeta", "numeroOS", "", 4},
        {"INFe", "EnvioNFeColeta", "listaLacres", "[Namespace=\"" + kArrays + "\", ArrayItemName=\"string\"]", 4},
        {"INFe", "EnviarImagemCanhoto", "dataEntregaNotaCliente", "", 4},
        {"INFe", "EnviarImagemCanhoto", "canhoto", none, 0},
        {"INFe", "EnviarStreamImagemCanhoto", "imagem", "[Namespace=\"" + kMessage + "\"]", 0},
        {"INFe", "IntegrarNotasFiscais", "TokensXMLNotasFiscais",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.NFe\", ArrayItemName=\"TokenNF\"]", 4},
        {"INFe", "IntegrarNotasFiscaisComAverbacaoeValePedagio", "ValePedagio",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.MDFe\"]", 4},
        {"INFe", "RemoverNotaFiscal", "notaFiscal", "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\"]", 4},
        {"ICTe", "QuitarTituloCTe", "valorAcrescimo", none, 0},
        {"ICTe", "QuitarTituloCTe", "codigoTitulo", none, 0},
        {"ICTe", "QuitarTituloCTe", "dataPagamento", "", 4},
        {"ICTe", "AnularCTe", "valorCTeSustituicao", none, 0},
        {"ICTe", "BuscarCTes", "tipoDocumentoRetorno",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]", 0},
        {"ICTe", "IntegrarDadosCTesAnteriores", "Ctes",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.CTe\", ArrayItemName=\"CTe\"]", 4},
        {"ICTe", "VerificarSituacaoCTe", "chavesCTe", "[Namespace=\"" + kArrays + "\", ArrayItemName=\"string\"]", 4},
        {"ICTe", "EnviarArquivoXMLCTe", "arquivo", "[Namespace=\"" + kMessage + "\"]", 0},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "statusMDFe", "[Namespace=\"" + kDc + "Dominio.Enumeradores\"]", 0},
        {"IMDFe", "AtualizarSituacaoMDFeAquaviario", "dataEvento", none, 0},
        {"IMDFe", "SolicitarEmissaoMDFe", "mdfeManual",
         "[Namespace=\"" + kDc + "Dominio.ObjetosDeValor.WebService.MDFe\"]", 4},
        {"IMDFe", "EnviarArquivoXMLMDFe", "arquivo", "[Namespace=\"" + kMessage + "\"]", 0},
    };
    for (const auto& r : rows) {
        const soap::ParamInfo* p = port(r.port).paramInfo(r.op, r.param);
        // Rows marked this way end here, because there is no entry whose attribute or flags could
        // be read.
        if (r.attribute == none) {
            EXPECT_EQ(p, nullptr) << r.op << "." << r.param;
            continue;
        }
        ASSERT_NE(p, nullptr) << r.op << "." << r.param;
        EXPECT_EQ(p->attribute, r.attribute) << r.op << "." << r.param;
        EXPECT_EQ(p->flags, r.flags) << r.op << "." << r.param;
    }
    // Counts the parameter entries of one operation by adding each comparison as 0 or 1. It
    // catches entries that the table above does not name.
    auto registrations = [&](const char* portName, const char* op) {
        int n = 0;
        for (const auto& p : port(portName).params)
            n += p.methodName == op;
        return n;
    };
    // Six parameters and the operation's own result, which is registered as a parameter too. The
    // canhoto parameter is not among them, since it has no registration.
    EXPECT_EQ(registrations("INFe", "EnviarImagemCanhoto"), 6 + 1);
    // One entry means that only the result is registered for these operations, and none of their
    // inputs.
    for (const char* op : {"InformarCancelamentoNotaFiscal", "SolicitarNotasFiscais", "BuscarCanhotosAvulsos", "BuscarCanhoto"})
        EXPECT_EQ(registrations("INFe", op), 1) << op;

    // Every result: "<Op>Result", opt nil; nil as a parameter in "DUV.WebService".
    for (const char* name : {"INFe", "ICTe", "IMDFe"}) {
        // The loop follows the port type's own operation list, so an operation added to the
        // contract is checked without touching the test.
        for (std::uint32_t i = 0; i < port(name).port->operationCount; ++i) {
            const std::string op(port(name).port->operations[i].name);
            const soap::MethodInfo* m = port(name).methodInfo(op);
            ASSERT_NE(m, nullptr) << op;
            // The name is derived from the operation: EnviarCTe must give
            // [ReturnName="EnviarCTeResult"]. The parameter lookup below uses the same derived
            // name.
            EXPECT_EQ(m->returnAttribute, "[ReturnName=\"" + op + "Result\"]");
            EXPECT_EQ(m->flags, 5);
            const soap::ParamInfo* p = port(name).paramInfo(op, op + "Result");
            ASSERT_NE(p, nullptr) << op;
            EXPECT_EQ(p->attribute, "[Namespace=\"" + kDc + "DUV.WebService\"]") << op;
            // The same result has flags 4 here and 5 on the method, because only the method's
            // entry is also marked as optional.
            EXPECT_EQ(p->flags, 4);
        }
    }
}

// One XML name, several types: the namespace tells them apart; each unit's
// classes are entries of their own, numbered class first.
TEST_F(Fiscal, SameXmlNameToldApartByNamespaceInEachUnit)
{
    struct Row {
        const char* unit;
        std::string ns;
        const char* xml;
        // The order is part of the expectation. Classes come in pairs with the numbered class
        // first, such as NotaFiscal4 and then NotaFiscal2, while the arrays, the enumeration and
        // StreamBody have a single entry.
        std::vector<std::string> classes;
    };
    const Row rows[] = {
        {"WSNFe", kDc + "Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal", {"NotaFiscal4", "NotaFiscal2"}},
        {"WSNFe", kDc + "Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal", {"NotaFiscal3", "NotaFiscal"}},
        {"WSNFe", kDc + "Dominio.ObjetosDeValor.Embarcador.NFe", "ArrayOfNotaFiscal", {"ArrayOfNotaFiscal"}},
        {"WSNFe", kDc + "Dominio.ObjetosDeValor.WebService.Carga", "ArrayOfNotaFiscal", {"ArrayOfNotaFiscal2"}},
        {"WSNFe", kDc + "Dominio.ObjetosDeValor.WebService.Carga", "Protocolos", {"Protocolos4", "Protocolos"}},
        {"WSNFe", kDc + "Dominio.ObjetosDeValor", "Empresa", {"Empresa4", "Empresa2"}},
        {"WSNFe", kDc + "Dominio.Enumeradores", "UnidadeMedida", {"UnidadeMedida"}},
        {"WSNFe", kMessage, "StreamBody", {"StreamBody"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.Embarcador.CTe", "CTe", {"CTe3", "CTe"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTe", {"CTe4", "CTe2"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor", "Motorista", {"Motorista3", "Motorista"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista", {"Motorista4", "Motorista2"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.Embarcador.CTe", "CTeComplementar", {"CTeComplementar4", "CTeComplementar2"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.WebService.CTe", "CTeComplementar", {"CTeComplementar3", "CTeComplementar"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.CTe", "Observacao", {"Observacao4", "Observacao2"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao", {"Observacao3", "Observacao"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor", "ArrayOfMotorista", {"ArrayOfMotorista2"}},
        {"WSCTe", kDc + "Dominio.ObjetosDeValor.Embarcador.Carga", "ArrayOfMotorista", {"ArrayOfMotorista"}},
        {"WSMDFe", kDc + "Dominio.ObjetosDeValor", "Empresa", {"Empresa3", "Empresa"}},
        {"WSMDFe", kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa", {"Empresa4", "Empresa2"}},
        {"WSCargas", kDc + "Dominio.ObjetosDeValor", "Empresa", {"Empresa4", "Empresa2"}},
    };
    for (const auto& r : rows) {
        std::vector<std::string> found;
        // The search by XML name covers every unit, so the hits must be narrowed to the row's
        // unit. "Empresa" in Dominio.ObjetosDeValor alone is found in WSNFe, WSCargas and WSMDFe.
        for (const auto* e : reg.remotables().findByXml(r.ns, r.xml))
            if (e->type->unit == r.unit)
                found.push_back(e->name);
        // Comparing the whole lists checks the order and also rules out an extra or missing class.
        EXPECT_EQ(found, r.classes) << r.unit << " " << r.ns << " " << r.xml;
    }
}

// Copies, twins and the reversed pair are classes of their own unit, yet
// filled alike they write what the cargo class writes.
TEST_F(Fiscal, CopiesAndTwinsWriteWhatTheirCargoCounterpartWrites)
{
    struct Row {
        const char* unit;
        const char* name;
        // The class in WSCargas that must write the same text. Its number often differs from the
        // one in the fiscal unit: WSMDFe's Empresa3 pairs with Empresa4, and its Empresa4 with
        // Empresa3.
        const char* cargo;
    };
    const Row rows[] = {
        {"WSNFe", "Pessoa2", "Pessoa2"},            // copy: its Endereco2 is the NF-e unit's
        {"WSCTe", "Viagem2", "Viagem2"},            // copy: its Porto2 is the CT-e unit's own
        {"WSNFe", "NotaFiscal4", "NotaFiscal5"},    // twins
        {"WSNFe", "NotaFiscal3", "NotaFiscal4"},
        {"WSNFe", "Pedido2", "Pedido7"},
        {"WSCTe", "Empresa2", "Empresa3"},
        {"WSCTe", "CTe3", "CTe3"},
        {"WSCTe", "CTe4", "CTe4"},
        {"WSCTe", "Veiculo2", "Veiculo4"},
        {"WSMDFe", "Empresa3", "Empresa4"},         // the reversed pair
        {"WSMDFe", "Empresa4", "Empresa3"},
        {"WSMDFe", "Veiculo2", "Veiculo4"},
    };
    for (const auto& r : rows) {
        // Both objects are created from their descriptors, so the table can name classes as text
        // and needs no C++ type for each row.
        auto own = soap::Remotable::create(type(r.unit, r.name));
        auto cargo = soap::Remotable::create(type("WSCargas", r.cargo));
        // Both objects are filled by the same function with the same argument, so a difference in
        // the output can come only from the two classes.
        wstest::fillAll(*own, 2);
        wstest::fillAll(*cargo, 2);
        // The text carries XML names and namespaces, not class names. Objects of two different C++
        // classes can therefore be compared directly.
        EXPECT_EQ(soap::writeMessage(reg, *own), soap::writeMessage(reg, *cargo)) << r.unit << "." << r.name;
    }
}

TEST_F(Fiscal, ACopyHoldsTheTypesOfItsOwnUnit)
{
    // CT-e's copy of Viagem2 holds CT-e's own Porto2, whose company is CT-e's Empresa2.
    WSCTe::Viagem2 viagem;
    // Each setter takes ownership of the object it is given, so the chain is built from the inside
    // out. The CNPJ has to be set before the company is moved into the port, as the local pointer
    // is empty afterwards.
    auto porto = std::make_unique<WSCTe::Porto2>();
    auto empresa = std::make_unique<WSCTe::Empresa2>();
    empresa->SetCNPJ("12345678000199");
    porto->SetEmpresa(std::move(empresa));
    viagem.SetPortoAtracacao(std::move(porto));
    viagem.SetNumeroViagem(7);
    // NumeroViagem is set last but written first, so the order of the elements does not follow the
    // order of the setter calls. Members that were never set do not appear. The prefix is declared
    // on Empresa because its CNPJ belongs to a different namespace from the elements around it.
    EXPECT_EQ(soap::writeMessage(reg, viagem),
              "<Viagem xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Carga\"><NumeroViagem>7</NumeroViagem>"
              "<PortoAtracacao><Empresa xmlns:a=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Pessoas\">"
              "<a:CNPJ>12345678000199</a:CNPJ></Empresa></PortoAtracacao></Viagem>");

    // MDF-e: "Empresa" in Dominio.ObjetosDeValor is its Empresa3, the cargo contract's Empresa4.
    WSMDFe::Empresa3 mdfe;
    // With a single field set, the text shows the namespace that belongs to this class number,
    // without any nested elements.
    mdfe.SetRazaoSocial("Transportes");
    EXPECT_EQ(soap::writeMessage(reg, mdfe), "<Empresa xmlns=\"" + kDc
                                                 + "Dominio.ObjetosDeValor\"><RazaoSocial>Transportes</RazaoSocial></Empresa>");
    WSMDFe::Veiculo2 veiculo;
    // An element class is accepted where its numbered class is expected, because it derives from
    // it. The company is left without values on purpose.
    veiculo.SetTransportador(std::make_unique<WSMDFe::Empresa2>());   // element class of Empresa4 (Pessoas)
    // An object that is present but has no values is still written, as an empty element. The exact
    // match also shows that no attribute is added for the derived class.
    EXPECT_NE(soap::writeMessage(reg, veiculo).find("<Transportador/>"), std::string::npos);
}

TEST_F(Fiscal, StreamBodyParameterIsBase64InTheMessageNamespace)
{
    const std::string body = soap::writeRequest(
        reg, "INFe", "EnviarArquivoXMLNFe", wstest::arguments(std::vector<std::uint8_t>{'<', 'N', 'F', 'e', '/', '>'}));
    // The operation element stays in the port's namespace, while the parameter takes the prefix of
    // its registered one. The six bytes of <NFe/> form two full groups of three, so they become
    // eight characters, PE5GZS8+, without padding.
    EXPECT_EQ(body, "<EnviarArquivoXMLNFe xmlns=\"http://tempuri.org/\" xmlns:a=\"" + kMessage
                        + "\"><a:arquivo>PE5GZS8+</a:arquivo></EnviarArquivoXMLNFe>");

    // Unregistered decimal in the port namespace; strings nillable; items "string" in the arrays namespace.
    const std::string coleta = soap::writeRequest(
        reg, "INFe", "EnvioNFeColeta",
        wstest::arguments(std::string("OS1"), std::string("CONT1"),
                          std::optional<soap::XsDecimal>(soap::XsDecimal("2200.5")), std::vector<std::string>{"L1"},
                          std::vector<std::string>{"K1", "K2"}));
    // Arguments are matched by position with the operation's parameters. Both lists share the
    // prefix declared once on the operation element, and it applies to the list and its items
    // alike. The decimal is written as 2200.5, exactly as it was given.
    EXPECT_EQ(coleta, "<EnvioNFeColeta xmlns=\"http://tempuri.org/\" xmlns:a=\"" + kArrays
                          + "\"><numeroOS>OS1</numeroOS><numeroContainer>CONT1</numeroContainer>"
                            "<taraContainer>2200.5</taraContainer><a:listaLacres><a:string>L1</a:string></a:listaLacres>"
                            "<a:listaChaves><a:string>K1</a:string><a:string>K2</a:string></a:listaChaves>"
                            "</EnvioNFeColeta>");
}

TEST_F(Fiscal, EnumerationsOfTheFiscalUnits)
{
    WSCTe::Titulo2 titulo;
    EXPECT_EQ(titulo.StatusPagamento(), WSCTe::StatusTitulo::Todos);   // a new object holds the first value
    const auto& integradora = type("WSCTe", "IntegradoraAverbacao");
    const auto& seguradora = type("WSCTe", "SeguradoraAverbacao");
    // The loop uses one index for both value lists, so their lengths must agree before it starts.
    ASSERT_EQ(integradora.valueCount, seguradora.valueCount);
    // The two enumerations have the same values except at index 2. Comparing the equality with i
    // != 2 requires a match everywhere else and a difference at that index, so the test also fails
    // if the two lists become identical.
    for (std::uint32_t i = 0; i < integradora.valueCount; ++i)
        EXPECT_EQ(integradora.values[i] == seguradora.values[i], i != 2) << i;
    WSCTe::Faturas2 fatura;
    // The value's name is written as the element's text, letter for letter, so its spelling is
    // part of the message format.
    fatura.SetSituacaoFatura(WSCTe::SituacaoFatura::EmAntamento);
    EXPECT_NE(soap::writeMessage(reg, fatura).find("<SituacaoFatura>EmAntamento</SituacaoFatura>"), std::string::npos);
}

TEST(FiscalOwnership, DestroyingTheRootFreesEveryNestedObjectOnce)
{
    soap::Registries reg(wscontracts::namespaceSettings());
    wscontracts::registerAll(reg);
    // Each of these roots nests other objects, so destruction has to pass through several owners
    // and not just a single one.
    for (const auto& [unit, name] : std::vector<std::pair<const char*, const char*>>{
             {"WSCTe", "RetornoOfArrayOfDadosAverbacao_S2VakUsz2"},
             {"WSMDFe", "MDFeManual2"},
             {"WSMDFe", "MDFeAquaviario2"},
             {"WSNFe", "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"}}) {
        // The count of live objects is shared by the whole process, so each round compares with
        // its own starting value and not with zero.
        const long before = soap::Remotable::liveInstances();
        {
            auto root = soap::Remotable::create(*reg.remotables().find(unit, name)->type);
            // The returned number covers the nested objects only. The root already exists by then,
            // which is why the check below adds 1 for it.
            const long created = wstest::fillAll(*root, 4);
            // Guards against an empty trial: if hardly anything had been created, the final count
            // would match without proving much about ownership.
            EXPECT_GT(created, 10) << name;
            EXPECT_EQ(soap::Remotable::liveInstances(), before + 1 + created) << name;
        }
        // The root has gone out of scope here. A nested object that was not freed would leave the
        // count above its starting value, and one counted out twice would bring it below.
        EXPECT_EQ(soap::Remotable::liveInstances(), before) << name;
    }
}

} // namespace
