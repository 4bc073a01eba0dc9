// Cargo messages and request bodies as the writer puts them on the wire.

#include "soap/XmlWriter.h"
#include "trade/wscontracts/WSCargas.h"
#include "trade/wscontracts/WSContracts.h"

#include <gtest/gtest.h>

using namespace WSCargas;

namespace {

const std::string kDc = "http://schemas.datacontract.org/2004/07/";
const std::string kXsi = " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// The writer takes the registries as an argument, so they are filled before each test.
struct CargasXml : ::testing::Test {
    soap::Registries reg{wscontracts::namespaceSettings()};
    void SetUp() override { wscontracts::registerAll(reg); }
    std::string xml(const soap::Remotable& m) { return soap::writeMessage(reg, m); }
};

TEST_F(CargasXml, OptionalFieldsAreWrittenOnceSetWhateverTheValue)
{
    RetornoOfboolean2 r;
    // With no flag raised, the message is a single empty element that still carries its namespace.
    EXPECT_EQ(xml(r), "<RetornoOfboolean xmlns=\"" + kDc + "DUV.WebService\"/>");
    // Zero, an empty string and false are the values a writer could mistake for absent. The setter
    // raises the flag whatever the value, so the three are written; Status, not set, is left out.
    r.SetCodigoMensagem(0);
    r.SetMensagem("");
    r.SetObjeto(false);
    EXPECT_TRUE(r.Objeto_Specified());
    EXPECT_FALSE(r.Status_Specified());
    EXPECT_EQ(xml(r), "<RetornoOfboolean xmlns=\"" + kDc
                          + "DUV.WebService\"><CodigoMensagem>0</CodigoMensagem><Mensagem/><Objeto>false</Objeto>"
                            "</RetornoOfboolean>");

    // The setters run in reverse order to show that the output follows the declaration. The
    // decimal keeps its closing zeros, 2.500, because it is written from its text.
    Produto3 p;   // only two flags raised: exactly two elements, in declared order
    p.SetQuantidade(soap::XsDecimal("2.500"));
    p.SetCodigoProduto("P-1");
    EXPECT_EQ(xml(p), "<Produto xmlns=\"" + kDc
                          + "Dominio.ObjetosDeValor.Embarcador.Pedido\"><CodigoProduto>P-1</CodigoProduto>"
                            "<Quantidade>2.500</Quantidade></Produto>");
}

TEST_F(CargasXml, ArrayChangedInPlaceRaisesNoFlag)
{
    CargaIntegracao2 c;
    // The accessor gives the array itself, so a push_back goes past the setter that raises the
    // flag. The items are held but not written; code that wants them on the wire must go through
    // the setter.
    c.Lacres().push_back("L1");
    c.Produtos().push_back(std::make_unique<Produto3>());
    EXPECT_FALSE(c.Lacres_Specified());
    EXPECT_EQ(xml(c), "<CargaIntegracao xmlns=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\"/>");

    // The setter replaces the array: the earlier L1 isn't written twice. Produtos still holds an
    // item but has no flag, so it stays out here too.
    c.SetLacres({"L1", "L2"});
    // Above 2147483647, so a value cut to 32 bits would show.
    c.SetProtocoloCotacao(3000000000LL);
    EXPECT_EQ(xml(c), "<CargaIntegracao xmlns=\"" + kDc
                          + "Dominio.ObjetosDeValor.WebService.Carga\"><Lacres xmlns:a=\"http://schemas.microsoft.com/2003/10/"
                            "Serialization/Arrays\"><a:string>L1</a:string><a:string>L2</a:string></Lacres>"
                            "<ProtocoloCotacao>3000000000</ProtocoloCotacao></CargaIntegracao>");
}

TEST_F(CargasXml, BookingRecordWritesEveryElementInEntryOrder)
{
    // The fields of this record are written even when unset: strings as empty elements,
    // enumerations as 0 and nested objects as xsi:nil, which is why the root declares the xsi
    // namespace.
    Booking2 b;
    EXPECT_EQ(xml(b), "<Booking xmlns=\"" + kDc + "Dominio.ObjetosDeValor.WebService.Carga\"" + kXsi
                          + "><ProtocolReferenceIntegration/><ClientReference/><Reference/><ModeOfTransport>0"
                            "</ModeOfTransport><TypeOfTransport>0</TypeOfTransport><Status xsi:nil=\"true\"/>"
                            "<Portage xsi:nil=\"true\"/><Container xsi:nil=\"true\"/></Booking>");
    auto status = std::make_unique<BookingStatus2>();
    status->SetStatusAir(std::make_unique<BookingStatusAir2>());
    b.SetStatus(std::move(status));
    // Looks for the Status part alone. Setting StatusAir leaves its sibling StatusMaritme nil, and
    // the nested records follow the same rule of writing unset fields.
    EXPECT_NE(xml(b).find("<Status><ShipmentStatus>0</ShipmentStatus><StatusMaritme xsi:nil=\"true\"/><StatusAir>"
                          "<StatusCode/><StatusDateTime/><UTCTimeDifference/><StatusLocation/></StatusAir></Status>"),
              std::string::npos);
}

TEST_F(CargasXml, DeclaredFieldOrderKeptWhereItIsNotAlphabetical)
{
    // In alphabetical order UsuarioDevavorazoziz would come before UsuarioERP; the declared order
    // has it last. The setters run in yet another order, so call order can't produce the result
    // either.
    CargaCancelamento4 c;
    c.SetUsuarioDevavorazoziz("plataforma");
    c.SetUsuarioERP("erp");
    c.SetSituacaoCancelamento(RetornoSolicitacaoCancelamento::EmCancelamento);
    const std::string out = xml(c);
    EXPECT_LT(out.find("<SituacaoCancelamento>"), out.find("<UsuarioERP>erp"));
    EXPECT_LT(out.find("<UsuarioERP>"), out.find("<UsuarioDevavorazoziz>plataforma"));

    FreteRota2 f;
    // An AnyValue carries its own type, so the element needs xsi:type and the root declares the xs
    // namespace as well.
    f.Settabelas(soap::AnyValue(std::string("T1")));
    f.Setsituacao(SituacaoRetornoFreteRota::FreteValido);
    f.SetValorPedagio(soap::XsDecimal("10.05"));
    f.SetCodigo("R");
    // A sort that ignored case would put situacao and tabelas before ValorPedagio.
    EXPECT_EQ(xml(f), "<FreteRota xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Frete\"" + kXsi
                          + " xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><Codigo>R</Codigo><ValorPedagio>10.05"
                            "</ValorPedagio><situacao>FreteValido</situacao><tabelas xsi:type=\"xs:string\">T1</tabelas></FreteRota>");
}

TEST_F(CargasXml, ValuesNumbersAndItemsAsDeclared)
{
    DadosBancarios2 d;
    // The enumerator has a plain c but its wire text has a cedilla, the UTF-8 bytes C3 A7. The
    // expected literal is split after them because the letter a is a hex digit and would be read
    // as part of the escape.
    d.SetTipoContaBanco(TipoContaBanco::Poupanca);
    EXPECT_EQ(xml(d), "<DadosBancarios xmlns=\"" + kDc
                          + "Dominio.ObjetosDeValor.Embarcador.Pessoas\"><TipoContaBanco>Poupan\xC3\xA7" "a"
                            "</TipoContaBanco></DadosBancarios>");

    Protocolos3 p;
    // 2147483648 * 2 = 4294967296, one more than an unsigned 32-bit number can hold.
    p.SetProtocolo(2147483648LL * 2);
    EXPECT_EQ(xml(p), "<Protocolos xmlns=\"" + kDc
                          + "Dominio.ObjetosDeValor.Embarcador.Documentos\"><Protocolo>4294967296</Protocolo></Protocolos>");

    Cliente2 c;
    // The items are typed one by one: the string as xs:string, the 64-bit integer as xs:int for
    // this value, and the empty AnyValue as nil while keeping its place in the list.
    c.SetCidades({std::string("Chapec\xC3\xB3"), std::int64_t{4204202}, soap::AnyValue()});
    EXPECT_EQ(xml(c), "<Cliente xmlns=\"" + kDc + "Dominio.ObjetosDeValor\"" + kXsi
                          + " xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><Cidades xmlns:a=\"http://schemas.microsoft.com/"
                            "2003/10/Serialization/Arrays\">"
                          "<a:anyType xsi:type=\"xs:string\">Chapec\xC3\xB3</a:anyType><a:anyType xsi:type=\"xs:int\">"
                          "4204202</a:anyType><a:anyType xsi:nil=\"true\"/></Cidades></Cliente>");

    AgrupamentoCarga2 a;   // the int items keep the arrays namespace inside a Carga type
    a.SetProtocoloCargasAgrupadas({1, 2});
    EXPECT_EQ(xml(a), "<AgrupamentoCarga xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Carga\"><ProtocoloCargasAgrupadas"
                          " xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
                          "<a:int>1</a:int><a:int>2</a:int></ProtocoloCargasAgrupadas></AgrupamentoCarga>");

    Veiculo4 v;   // nested objects: the child type's namespace, items by their item name
    // The slot holds a Veiculo4, but its element is called Veiculo, without the class number.
    auto reboques = ArrayOfVeiculo2();
    reboques.push_back(std::make_unique<Veiculo4>());
    reboques[0]->SetPlaca("ABC1D23");
    v.SetReboques(std::move(reboques));
    auto modelo = std::make_unique<Modelo2>();
    modelo->SetMarca(std::make_unique<Marca2>());
    // Changed through the accessor, yet written: SetMarca() had already raised the flag of Marca,
    // and SetTipoVeiculo() raises its own.
    modelo->Marca()->SetTipoVeiculo(TipoVeiculo::Reboque);
    v.SetModelo(std::move(modelo));
    EXPECT_EQ(xml(v), "<Veiculo xmlns=\"" + kDc + "Dominio.ObjetosDeValor.Embarcador.Frota\"><Modelo><Marca><TipoVeiculo>Reboque</TipoVeiculo></Marca></Modelo><Reboques><Veiculo><Placa>ABC1D23</Placa></Veiculo></Reboques>"
                            "</Veiculo>");
}

TEST_F(CargasXml, RequestBodyOfAnOperation)
{
    // Arguments carry no names and are matched by position, so their order must be that of the
    // operation's parameters.
    soap::Arguments args;
    args.emplace_back(std::int32_t{77});                      // protocoloIntegracaoCarga
    args.emplace_back(std::int32_t{5});                       // codigoBooking
    args.emplace_back(std::string("BK-1"));                   // numeroBooking
    args.emplace_back(std::int32_t{9});                       // codigoOrdemServico
    args.emplace_back(std::string());                         // numeroOrgemServico
    // An enumeration goes in as its number and comes out as its name. Its element takes the prefix
    // of the namespace registered for forma, while the other parameters stay in the service
    // namespace.
    args.emplace_back(std::int32_t{1});                       // forma: Provisoria
    args.emplace_back(std::optional<soap::XsDecimal>(soap::XsDecimal("1500.75")));   // novoValorMercadoria
    EXPECT_EQ(soap::writeRequest(reg, "ICargas", "AverbarCarga", args),
              "<AverbarCarga xmlns=\"http://tempuri.org/\" xmlns:a=\"" + kDc
                  + "Dominio.Enumeradores\"><protocoloIntegracaoCarga>77</protocoloIntegracaoCarga><codigoBooking>5"
                    "</codigoBooking><numeroBooking>BK-1</numeroBooking><codigoOrdemServico>9</codigoOrdemServico>"
                    "<numeroOrgemServico/><a:forma>Provisoria</a:forma><novoValorMercadoria>1500.75</novoValorMercadoria></AverbarCarga>");

    soap::Arguments carga;
    auto c = std::make_unique<CargaIntegracao2>();
    c->SetNumeroCarga("C-1");
    // The argument list takes over the message. Here both the parameter element and the field
    // inside it carry the prefix of the message's namespace.
    carga.emplace_back(soap::MessagePtr(std::move(c)));
    EXPECT_EQ(soap::writeRequest(reg, "ICargas", "AdicionarCarga", carga),
              "<AdicionarCarga xmlns=\"http://tempuri.org/\" xmlns:a=\"" + kDc
                  + "Dominio.ObjetosDeValor.WebService.Carga\"><a:cargaIntegracao><a:NumeroCarga>C-1</a:NumeroCarga>"
                    "</a:cargaIntegracao></AdicionarCarga>");
}

} // namespace
