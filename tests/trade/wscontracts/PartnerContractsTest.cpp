// The trip-monitoring and partner contracts: their port types and twins,
// var/out parameters, the freight-payment details and unqualified elements,
// and the credentials that no diagnostic copy carries.

#include "MessageFill.h"

#include "soap/XmlWriter.h"
#include "trade/wscontracts/WSContracts.h"
#include "trade/wscontracts/WSIntegracaoRavex.h"
#include "trade/wscontracts/WSMDFe.h"
#include "trade/wscontracts/WS_PamCard.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Registers the contracts into a Registries object and checks them from two sides: the descriptors
// found by port type and operation name, and the XML that writeMessage and writeRequest produce
// from filled messages. The fixture hands its tests a freshly filled registry, and the ownership
// test builds its own. Expected XML is compared as whole strings where the exact form matters and
// by fragments elsewhere. The last tests tie the secret marks in the descriptors to what the
// writer masks.
const std::string kRavex = "http://ravex.example/sivirafull/Service.asmx";

// A new object is built for each test, so nothing registered or changed in one test reaches the
// next. The namespace settings are taken when reg is built, before SetUp registers the contracts
// against them.
struct Partners : ::testing::Test {
    soap::Registries reg{wscontracts::namespaceSettings()};
    void SetUp() override { wscontracts::registerAll(reg); }
    // The name must be registered, because the entry found is dereferenced at once.
    const soap::PortTypeDescriptor& port(const char* name) { return *reg.invokables().find(name)->port; }
    const soap::OperationDescriptor& op(const char* portName, const char* name)
    {
        const soap::OperationDescriptor* o = reg.invokables().find(portName)->operation(name);
        EXPECT_NE(o, nullptr) << portName << "." << name;
        return *o;
    }
};

// The SOAP port type answers with numbered classes and arrays, its HTTP twins
// with the element classes and plain arrays, and take every parameter as text.
TEST_F(Partners, TripMonitoringTwinsTakeTextAndAnswerWithElementClasses)
{
    struct Row {
        const char* op;
        const char* soapResult;
        const char* twinResult;
    };
    // The C++ names differ between the port types, but the XML names must not; the inner loop
    // checks both for the two twins.
    const Row rows[] = {
        {"Autenticar", "Retorno2", "Retorno"},
        {"RetornarStatusVeiculo", "StatusVeiculo2", "StatusVeiculo"},
        {"sgrCancelaProgramacao", "sgrCancelaProgramacaoResult2", "sgrCancelaProgramacaoResult"},
        {"sgrRetornaReservasCliente", "sgrRetornaReservasClienteResult2", "sgrRetornaReservasClienteResult"},
        {"RetornarAnomalias", "ArrayOfAnomalia2", "ArrayOfAnomalia"},
        {"RetornarNFsEntregues", "ArrayOfNotaEntregue2", "ArrayOfNotaEntregue"},
        {"RetornarViagemDevolucao", "ArrayOfRetornoDevolucao2", "ArrayOfRetornoDevolucao"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(op("SiviraFullWebServiceSoap", r.op).resultType->name, r.soapResult);
        for (const char* twin : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"}) {
            const soap::TypeDescriptor* t = op(twin, r.op).resultType;
            EXPECT_EQ(t->name, r.twinResult) << twin;
            EXPECT_EQ(t->xmlName, op("SiviraFullWebServiceSoap", r.op).resultType->xmlName);
        }
    }
    EXPECT_TRUE(soap::isElementClass(*op("SiviraFullWebServiceHttpGet", "Autenticar").resultType));
    for (const char* twin : {"SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"}) {
        const auto& p = port(twin);
        for (std::uint32_t i = 0; i < p.operationCount; ++i)
            for (std::uint32_t k = 0; k < p.operations[i].paramCount; ++k)
                EXPECT_EQ(p.operations[i].params[k].kind, soap::FieldKind::String)
                    << twin << "." << p.operations[i].name << "." << p.operations[i].params[k].name;
    }
    // The contrast to the loop above: the SOAP port type keeps this parameter as a number, where
    // the twins have text.
    EXPECT_EQ(op("SiviraFullWebServiceSoap", "CancelarViagem").params[2].kind, soap::FieldKind::Int);
    for (const char* p : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet", "SiviraFullWebServiceHttpPost"})
        EXPECT_FALSE(op(p, "GravarLog").hasResult) << p;

    // Registration only: a twin has no document binding to write a request for.
    EXPECT_THROW(soap::writeRequest(reg, "SiviraFullWebServiceHttpGet", "Autenticar",
                                    wstest::arguments(std::string("u"), std::string("p"))),
                 soap::WriteError);
}

TEST_F(Partners, TripMonitoringMessagesOnTheWire)
{
    // Plain fields are always written; arrays without an item name use their items' XML name.
    WSIntegracaoRavex::CoordenadaRoteiro c;
    // Nothing was set on this message, yet its three fields are written: empty text as an empty
    // element, the number as 0.
    EXPECT_EQ(soap::writeMessage(reg, c), "<CoordenadaRoteiro xmlns=\"" + kRavex
                                              + "\"><Latitude/><Longitude/><Orderm>0</Orderm></CoordenadaRoteiro>");
    WSIntegracaoRavex::Entrega entrega;
    WSIntegracaoRavex::ArrayOfNotaFiscal notas;
    notas.push_back(std::make_unique<WSIntegracaoRavex::NotaFiscal>());
    entrega.SetNotasFiscais(std::move(notas));
    const std::string xml = soap::writeMessage(reg, entrega);
    // The array gives no item name, so the element is called NotaFiscal after its item class.
    EXPECT_NE(xml.find("<NotasFiscais><NotaFiscal><Sequencia>0</Sequencia>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Latitude xsi:nil=\"true\"/>"), std::string::npos) << xml;

    // The schema document is held by reference: the message drops its reference, nothing more.
    soap::XmlDocRef doc = soap::parseXmlDocument("<schema xmlns=\"http://www.w3.org/2001/XMLSchema\" id=\"ds\"/>");
    {
        WSIntegracaoRavex::ReturnDataset2 ds;
        ds.Setschema(doc);
        // One reference is held by doc and one by the message; leaving the scope must bring the
        // count back to exactly 1.
        EXPECT_EQ(doc.use_count(), 2);
        EXPECT_EQ(soap::writeMessage(reg, ds), "<ReturnDataset xmlns=\"" + kRavex
                                                   + "\"><schema xmlns=\"http://www.w3.org/2001/XMLSchema\" id=\"ds\"/>"
                                                     "</ReturnDataset>");
    }
    EXPECT_EQ(doc.use_count(), 1);
    WSIntegracaoRavex::ReturnDataset empty;   // a nil schema: destroyed with nothing else
}

TEST(PartnerOwnership, ATripFreesItsDeliveriesInvoicesAndItems)
{
    soap::Registries reg(wscontracts::namespaceSettings());
    wscontracts::registerAll(reg);
    // The counter covers every message alive in the process, so the test compares against a
    // starting value and not against zero.
    const long before = soap::Remotable::liveInstances();
    {
        WSIntegracaoRavex::Viagem viagem;
        const long created = wstest::fillAll(viagem, 3);
        // fillAll puts two messages and one nil slot into each array of messages. Depth 3
        // therefore gives 2 deliveries, 4 invoices and 8 items, 14 in all, and at depth 0 no
        // further messages are created.
        EXPECT_EQ(created, 2 + 2 * 2 + 2 * 2 * 2);   // deliveries, their invoices, their items
        // The extra 1 is the trip itself, which fillAll does not count.
        EXPECT_EQ(soap::Remotable::liveInstances(), before + 1 + created);
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), before);
}

TEST_F(Partners, FreightPaymentRegistersItsUnqualifiedElements)
{
    const soap::InterfaceEntry& e = *reg.invokables().find("WSTransacional");
    ASSERT_NE(e.methodInfo("execute"), nullptr);
    EXPECT_EQ(e.methodInfo("execute")->returnAttribute, "[ReturnName=\"return\"]");
    // The sum of optional, 1, and unqualified, 8; the parameter entries below carry the 8 alone.
    EXPECT_EQ(e.methodInfo("execute")->flags, 9);
    // The operation takes one argument; the second entry describes the result, registered under
    // the name return.
    ASSERT_EQ(e.params.size(), 2u);
    EXPECT_EQ(e.params[0].internalName, "arg0");
    EXPECT_EQ(e.params[0].attribute, "");
    EXPECT_EQ(e.params[0].flags, 8);
    EXPECT_EQ(e.params[1].internalName, "return");
    EXPECT_EQ(e.params[1].attribute, "[ArrayItemName=\"fields\"]");
    EXPECT_EQ(e.params[1].flags, 8);
    const soap::TypeEntry* request = reg.remotables().find("WS_PamCard", "requestTO");
    ASSERT_EQ(request->propNames.size(), 1u);
    EXPECT_EQ(request->propNames[0].internalName, "fields");
    EXPECT_EQ(request->propNames[0].attribute, "[ArrayItemName=\"fields\"]");

    WS_PamCard::requestTO r;
    r.Setcontext("pagamento");
    r.fields().push_back(std::make_unique<WS_PamCard::fieldTO>());   // in place: no flag, no element
    const std::string pam = "http://pamcard.example";
    // The class has a namespace but its elements are unqualified, so context must reset the
    // default namespace with an empty xmlns.
    EXPECT_EQ(soap::writeMessage(reg, r),
              "<requestTO xmlns=\"" + pam + "\"><context xmlns=\"\">pagamento</context></requestTO>");

    // responseTO serves as the list type of the fields member. Its first entry has only a key, to
    // show that an unset value leaves no element behind.
    WS_PamCard::responseTO fields;
    auto only = std::make_unique<WS_PamCard::fieldTO>();
    only->Setkey("viagem.id");
    fields.push_back(std::move(only));
    auto both = std::make_unique<WS_PamCard::fieldTO>();
    both->Setkey("viagem.valor");
    both->Setvalue("10.00");
    fields.push_back(std::move(both));
    auto request2 = std::make_unique<WS_PamCard::requestTO>();
    // The setter marks the list as present, which the push in place above does not do; without
    // that mark the entries would be missing from the request.
    request2->Setfields(std::move(fields));
    // The list has no wrapper: each entry is a fields element directly under arg0. The empty xmlns
    // stands once on arg0 and holds for everything inside it.
    EXPECT_EQ(soap::writeRequest(reg, "WSTransacional", "execute", wstest::arguments(soap::MessagePtr(std::move(request2)))),
              "<execute xmlns=\"" + pam + "\"><arg0 xmlns=\"\"><fields><key>viagem.id</key></fields>"
              "<fields><key>viagem.valor</key><value>10.00</value></fields></arg0></execute>");
}

TEST_F(Partners, DataServerOperationsKeepTheirPassingModes)
{
    using M = soap::ParamMode;
    struct Row {
        const char* op;
        std::vector<M> modes;
        bool hasResult;
    };
    // Var and Out parameters travel back to the caller, so a wrong mode would lose data without a
    // type error. AS_Execute is the one row without a result.
    const Row rows[] = {
        {"AS_ApplyUpdates", {M::In, M::In, M::In, M::Var, M::Out}, true},
        {"AS_GetRecords", {M::In, M::In, M::In, M::In, M::Var, M::Var, M::Out}, true},
        {"AS_GetProviderNames", {}, true},
        {"AS_GetParams", {M::In, M::Var}, true},
        {"AS_RowRequest", {M::In, M::In, M::In, M::Var}, true},
        {"AS_Execute", {M::In, M::In, M::Var, M::Var}, false},
    };
    for (const char* portName : {"IQelvoCep", "IQelvo"}) {
        for (const auto& r : rows) {
            const auto& o = op(portName, r.op);
            std::vector<M> modes;
            // Collecting the modes into a vector compares their number and order along with their
            // values.
            for (std::uint32_t i = 0; i < o.paramCount; ++i)
                modes.push_back(o.params[i].mode);
            EXPECT_EQ(modes, r.modes) << portName << "." << r.op;
            EXPECT_EQ(o.hasResult, r.hasResult) << portName << "." << r.op;
        }
        EXPECT_EQ(op(portName, "AS_Execute").params[0].name, "ProviderName");
    }
    EXPECT_EQ(op("IQelvo", "XmlArmazenado").resultKind, soap::FieldKind::UnsignedByte);   // one byte, not an array
    EXPECT_EQ(op("IQelvo", "XmlArmazenado").resultType, nullptr);
    EXPECT_EQ(op("IQelvoCep", "ConsultaEndereco").resultType->name, "CepStructArray");
    EXPECT_EQ(op("ATMWebSvrPortType", "averbaATM").paramCount, 49u);
    EXPECT_THROW(soap::writeRequest(reg, "IQelvoCep", "ConsultaCep",
                                    wstest::arguments(std::string("h"), std::string("01001000"), std::string(""))),
                 soap::WriteError);
}

TEST_F(Partners, CredentialsAndCertificatePasswordsAreMarkedSecret)
{
    // The comparison below works in both directions: a parameter with one of these names must be
    // marked, and a marked parameter must have one of these names. A new credential under another
    // name has to be added here.
    const std::set<std::string> credentials{"Senha", "senha", "Password", "pHashAut", "SeacAut", "codatm"};
    int marked = 0;
    for (const auto* unit : wscontracts::allUnits()) {
        for (std::uint32_t p = 0; p < unit->portTypeCount; ++p) {
            const auto& pt = *unit->portTypes[p];
            for (std::uint32_t o = 0; o < pt.operationCount; ++o)
                for (std::uint32_t k = 0; k < pt.operations[o].paramCount; ++k) {
                    const auto& prm = pt.operations[o].params[k];
                    EXPECT_EQ(prm.secret, credentials.count(std::string(prm.name)) == 1)
                        << pt.name << "." << pt.operations[o].name << "." << prm.name;
                    marked += prm.secret;
                }
        }
    }
    // The total is 71. It catches a port type that has dropped out of the units, which the check
    // by name would not notice.
    EXPECT_EQ(marked, 49 + 1 + 2 + 3 + 2 + 7 * 2);   // trip monitoring, reader, NF-e retrieval, routes, postal codes, insurance

    std::set<std::string> secretFields;
    for (const auto* unit : wscontracts::allUnits())
        for (std::uint32_t i = 0; i < unit->typeCount; ++i) {
            const auto& t = *unit->types[i];
            // Element classes are passed over, so the set lists only fields of ordinary message
            // classes.
            if (t.kind != soap::TypeKind::Message || soap::isElementClass(t))
                continue;
            for (std::uint32_t f = 0; f < t.fieldCount; ++f)
                if (t.fields[f].secret)
                    secretFields.insert(std::string(t.unit) + "." + std::string(t.name) + "." + std::string(t.fields[f].name));
        }
    // An exact set, so a newly marked field fails here just as a lost mark does.
    EXPECT_EQ(secretFields, (std::set<std::string>{"WSCargas.Empresa4.SenhaCertificado", "WSNFe.Empresa4.SenhaCertificado",
                                                   "WSMDFe.Empresa3.SenhaCertificado"}));
}

TEST_F(Partners, ADiagnosticCopyMasksEverySecret)
{
    const std::string password = "s3nh@-do-servico";
    // Builds new arguments for each call, because field values can only be moved and one list
    // cannot serve two requests.
    auto login = [&]() { return wstest::arguments(std::string("operador"), password); };
    // Without the last argument the writer sends the real password, as the service needs it;
    // masking has to be asked for.
    const std::string wire = soap::writeRequest(reg, "SiviraFullWebServiceSoap", "Autenticar", login());
    EXPECT_EQ(wire, "<Autenticar xmlns=\"" + kRavex + "\"><Login>operador</Login><Senha>" + password
                        + "</Senha></Autenticar>");
    const std::string masked =
        soap::writeRequest(reg, "SiviraFullWebServiceSoap", "Autenticar", login(), soap::Secrets::Mask);
    EXPECT_EQ(masked, "<Autenticar xmlns=\"" + kRavex + "\"><Login>operador</Login><Senha>" + std::string(soap::kSecretMask)
                          + "</Senha></Autenticar>");

    const std::string nfe = soap::writeRequest(
        reg, "InvoiceCareServicesSoap", "ObterDadosNFe",
        wstest::arguments(std::string("operador"), password, std::string("3524")), soap::Secrets::Mask);
    EXPECT_EQ(nfe.find(password), std::string::npos) << nfe;
    // Masking must leave the other parameters readable, or the copy would be of no use for
    // diagnosis.
    EXPECT_NE(nfe.find("<chaveNFe>3524</chaveNFe>"), std::string::npos) << nfe;

    WSMDFe::Empresa3 empresa;
    empresa.SetSenhaCertificado(password);
    empresa.SetCNPJ("12345678000199");
    // Shows that the password is in the plain output, so its absence from the masked one below is
    // due to the mask.
    EXPECT_NE(soap::writeMessage(reg, empresa).find(password), std::string::npos);
    const std::string dump = soap::writeMessage(reg, empresa, soap::Secrets::Mask);
    EXPECT_EQ(dump.find(password), std::string::npos) << dump;
    EXPECT_NE(dump.find("<CNPJ>12345678000199</CNPJ>"), std::string::npos) << dump;

    // A value the writer refuses names its field, never the text.
    empresa.SetSenhaCertificado(password + "\x01");
    try {
        soap::writeMessage(reg, empresa);
        // Reached only when the writer did not throw.
        ADD_FAILURE() << "control character accepted";
    } catch (const soap::WriteError& e) {
        EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("SenhaCertificado"), std::string::npos);
    }
}

} // namespace
