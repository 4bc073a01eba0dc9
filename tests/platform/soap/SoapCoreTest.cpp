// The contract model's core on a small hand-made unit: registration order and
// init-once, namespace settings, ownership, and the writer's policies.

#include "soap/Registries.h"
#include "soap/Remotable.h"
#include "soap/XmlWriter.h"

#include <gtest/gtest.h>

#include <libxml/tree.h>

using namespace soap;

namespace fx {

constexpr NamespaceDefinition namespaces[] = {
    {"Base", "http://base.example/", "data/"},
    {"Arrays", "http://arrays.example", "Serialization/Arrays"},
    {"Svc", "http://svc.example/", ""},
};

// The descriptors form a cycle: noFields points to tNos, tNos to tNo, and tNo back to noFields.
// Declaring them extern first lets their addresses be taken before they are defined.
extern const TypeDescriptor tNo, tNoEl, tOutro, tCor, tNos, tStrs;

// \303\247 is ç in UTF-8. An octal escape ends after three digits, so the following "a" stays a
// letter; after a hex escape it would be read as another digit.
constexpr std::string_view corValues[] = {"Azul", "Poupan\303\247a"};

// The order here is the order in which the writer emits elements. Opt lets an unset field be left
// out, Nil lets it appear as xsi:nil, and Unb writes an array as repeated elements without a
// wrapper.
constexpr FieldDescriptor noFields[] = {
    {"Filhos", FieldKind::Array, flags::Opt | flags::Nil, &tNos, "No"},
    {"Nome", FieldKind::String, flags::Opt | flags::Nil, nullptr, ""},
    {"Cor", FieldKind::Enumeration, flags::Opt, &tCor, ""},
    {"Valor", FieldKind::Decimal, flags::Nil, nullptr, ""},
    {"Data", FieldKind::DateTime, 0, nullptr, ""},
    {"Chaves", FieldKind::Array, flags::Opt | flags::Unb | flags::Unq, &tStrs, ""},
    {"Doc", FieldKind::XmlDocument, flags::Opt | flags::Ref, nullptr, ""},
    {"Fator", FieldKind::Double, flags::Opt, nullptr, ""},
    {"Livre", FieldKind::AnyType, flags::Opt, nullptr, ""},
    {"Outro", FieldKind::Message, flags::Opt | flags::Nil, &tNo, ""},
};
// These values index noFields, so a field added or moved there must be added or moved here too.
enum Field { Filhos, Nome, Cor, Valor, Data, Chaves, Doc, Fator, Livre, Outro };

// Class name No2, XML name No. The 10 is the length of noFields and has to follow it, since the
// descriptor receives a bare pointer.
const TypeDescriptor tNo{TypeKind::Message, "Fixture", "No2", "No", {"Base", "Arvore"}, nullptr, noFields, 10,
                         FieldKind::String, nullptr, "", nullptr, 0, nullptr};
// Shares XML name and namespace with its base tNo, so a lookup by XML name finds two classes.
const TypeDescriptor tNoEl{TypeKind::Message, "Fixture", "No", "No", {"Base", "Arvore"}, &tNo, noFields, 10,
                           FieldKind::String, nullptr, "", nullptr, 0, nullptr};
// The XML name is No again but in another namespace, which shows that the name alone does not
// identify a type.
const TypeDescriptor tOutro{TypeKind::Message, "Fixture", "No3", "No", {"Base", "Outra"}, nullptr, nullptr, 0,
                            FieldKind::String, nullptr, "", nullptr, 0, nullptr};
// A field of this type stores the position in corValues, so 0 and 1 are the valid values.
const TypeDescriptor tCor{TypeKind::Enumeration, "Fixture", "Cor", "Cor", {"Base", "Enums"}, nullptr, nullptr, 0,
                          FieldKind::String, nullptr, "", corValues, 2, nullptr};
const TypeDescriptor tNos{TypeKind::Array, "Fixture", "ArrayOfNo", "ArrayOfNo", {"Base", "Arvore"}, nullptr, nullptr, 0,
                          FieldKind::Message, &tNo, "No", nullptr, 0, nullptr};
const TypeDescriptor tStrs{TypeKind::Array, "Fixture", "ArrayOfstring", "ArrayOfstring", {"Arrays", ""}, nullptr,
                           nullptr, 0, FieldKind::String, nullptr, "string", nullptr, 0, nullptr};

// The message parameter names its own namespace and is therefore written with a prefix; quantidade
// has none and stays in the namespace of the operation.
constexpr ParamDescriptor enviarParams[] = {
    {"no", ParamMode::In, FieldKind::Message, &tNo, true, flags::Nil, true, {"Base", "Arvore"}, ""},
    {"quantidade", ParamMode::In, FieldKind::Int, nullptr, false, 0, false, {}, ""},
};
constexpr OperationDescriptor docOps[] = {
    {"Enviar", enviarParams, 2, true, FieldKind::Message, &tNo, true, "EnviarResult", flags::Opt | flags::Nil, true,
     flags::Nil, true, {"Base", "Arvore"}, ""},
};
constexpr OperationDescriptor rpcOps[] = {
    {"Consultar", nullptr, 0, true, FieldKind::String, nullptr, false, "", 0, false, 0, false, {}, ""},
};
// The action is a template in which %operationName% is replaced by the operation. The GUID is in
// upper case here and looked up in lower case below.
const PortTypeDescriptor docPort{"Fixture", "IDoc", "{00000000-0000-0000-0000-0000000000AB}", {"Svc", ""}, "utf-8",
                                 true, {"Svc", "IDoc/%operationName%"}, true, docOps, 1};
// An empty namespace key means that the second part is already the complete namespace, so no host
// setting affects it.
const PortTypeDescriptor rpcPort{"Fixture", "IRpc", "{00000000-0000-0000-0000-0000000000CD}", {"", "urn:Rpc"},
                                 "ISO-8859-1", false, {}, false, rpcOps, 1};

// Registration follows the order of these two arrays, and the expected log depends on it.
const PortTypeDescriptor* const ports[] = {&docPort, &rpcPort};
const TypeDescriptor* const types[] = {&tNo, &tNoEl, &tOutro, &tCor, &tNos, &tStrs};
const UnitDescriptor unit{"Fixture", ports, 2, types, 6};

// Typed access as generated classes have it.
struct Node : Remotable {
    // Ties the node to tNo, whose fields the Field values index. The using lines below make the
    // typed accessors public, so tests can reach fields by index.
    Node() : Remotable(tNo) {}
    using Remotable::getMutable;
    using Remotable::set;
    using Remotable::setMessage;
    using Remotable::specified;
    // The reference points at the array held inside this node: a push_back through it changes the
    // node, and it must not outlive it. It also works on a node whose Filhos was not set before.
    ArrayRef<Node> filhos() { return ArrayRef<Node>(&getMutable<MessageArray>(Filhos)); }
};

} // namespace fx

namespace {

NamespaceSettings settings(SettingsSource source = {}) { return NamespaceSettings(fx::namespaces, source); }

// GoogleTest builds a new fixture for each test, so registrations do not carry over. If SetUp
// fails its assertion, the test body is skipped.
struct Registered : ::testing::Test {
    Registries reg{settings()};
    void SetUp() override { ASSERT_TRUE(reg.initializeUnit(fx::unit)); }
};

TEST(NamespaceSettingsTest, HostIsASettingAndThePathStaysFixed)
{
    // Answers with a host for a known key; nullopt keeps the default from the table.
    auto source = [](std::string_view key) -> std::optional<std::string> {
        if (key == "Base")
            return "https://erp.example.com";
        if (key == "Svc")
            return "http://evil.example/\" injected";   // refused
        return std::nullopt;
    };
    NamespaceSettings s = settings(source);
    // The host is replaced, while the path "data/" still comes from the table, and the missing
    // slash is added between them.
    EXPECT_EQ(s.uri("Base"), "https://erp.example.com/data/");
    EXPECT_EQ(s.uri("Arrays"), "http://arrays.example/Serialization/Arrays");
    // A refused setting falls back to the default host and leaves one entry in problems().
    EXPECT_EQ(s.uri("Svc"), "http://svc.example/");
    ASSERT_EQ(s.problems().size(), 1u);
    // The report must not repeat the refused text.
    EXPECT_EQ(s.problems()[0].find("evil"), std::string::npos);
    EXPECT_EQ(s.resolve({"", "urn:Rpc"}), "urn:Rpc");
    EXPECT_EQ(s.resolve({"Base", "Arvore"}), "https://erp.example.com/data/Arvore");

    // A host with a path is refused because the path is not configurable; a bare trailing slash is
    // fine.
    for (const char* bad : {"", "erp.example.com", "http://", "http://a b", "ftp//x", "http://x/path", "1http://x"})
        EXPECT_FALSE(NamespaceSettings::validHost(bad)) << bad;
    EXPECT_TRUE(NamespaceSettings::validHost("http://localhost:8080/"));
}

TEST_F(Registered, PortTypesThenDetailsThenTypesWithItemNamesRightAfterTheirClass)
{
    // Flattens the log to "call:name.detail", so that kind, order and subject are compared in one
    // go.
    std::vector<std::string> calls;
    for (const auto& r : reg.log())
        calls.push_back(std::to_string(static_cast<int>(r.call)) + ":" + r.name + (r.detail.empty() ? "" : "." + r.detail));
    // IRpc has no entry of kind 2 because it is not a document port type. Consultar and quantidade
    // carry no extra attributes, so neither appears. The item name of No2 comes straight after its
    // class, and the derived No does not log it again.
    const std::vector<std::string> expected{
        "0:IDoc", "1:IDoc", "2:IDoc", "0:IRpc", "1:IRpc",   // interface, action, options (document only)
        "3:IDoc.Enviar", "4:IDoc.Enviar.no", "4:IDoc.Enviar.EnviarResult",
        "5:No2", "7:No2.Filhos", "5:No", "5:No3", "6:Cor", "6:ArrayOfNo", "6:ArrayOfstring"};
    EXPECT_EQ(calls, expected);

    const InterfaceEntry* doc = reg.invokables().find("IDoc");
    // A fatal assertion, because the lines after it dereference the pointer.
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->methods[0].returnAttribute, "[ReturnName=\"EnviarResult\"]");
    EXPECT_EQ(doc->methods[0].flags, 5);
    EXPECT_EQ(doc->paramInfo("Enviar", "no")->attribute, "[Namespace=\"http://base.example/data/Arvore\"]");
    EXPECT_EQ(doc->paramInfo("Enviar", "quantidade"), nullptr);
    EXPECT_EQ(reg.remotables().find(fx::tNo)->propNames[0].attribute, "[ArrayItemName=\"No\"]");
    EXPECT_EQ(attributeText({{"Namespace", "u"}, {"ArrayItemName", "i"}}), "[Namespace=\"u\", ArrayItemName=\"i\"]");

    EXPECT_EQ(reg.invokables().soapAction("IDoc", "Enviar"), "http://svc.example/IDoc/Enviar");
    EXPECT_EQ(reg.invokables().soapAction("IRpc", "Consultar"), "");
    EXPECT_EQ(reg.invokables().findByGuid("{00000000-0000-0000-0000-0000000000ab}"), doc);
    EXPECT_EQ(reg.invokables().find("IRpc")->wsdlEncoding, "ISO-8859-1");
    EXPECT_FALSE(reg.invokables().find("IRpc")->invokeOption.has_value());

    auto no = reg.remotables().findByXml("http://base.example/data/Arvore", "No");
    ASSERT_EQ(no.size(), 2u);
    EXPECT_EQ(no[0]->type, &fx::tNo);   // numbered class first
    EXPECT_EQ(no[1]->type, &fx::tNoEl);
    // The external name is kept when it differs from the class name: No2 is written as No, whereas
    // the class No needs no entry.
    EXPECT_EQ(no[0]->extName, "No");
    EXPECT_EQ(no[1]->extName, "");
    EXPECT_EQ(reg.remotables().findByXml("http://base.example/data/Outra", "No")[0]->type, &fx::tOutro);
}

TEST_F(Registered, SecondInitializationRegistersNothingAndRegistriesAreIndependent)
{
    // A repeated call returns false and leaves the log as it was; it does not throw.
    const auto before = reg.log().size();
    EXPECT_FALSE(reg.initializeUnit(fx::unit));
    EXPECT_EQ(reg.log().size(), before);
    EXPECT_EQ(reg.remotables().size(), 6u);

    // A second set of registries with its own host must not see the first one's entries, nor
    // change the addresses already resolved there.
    Registries other(settings([](std::string_view k) -> std::optional<std::string> {
        return k == "Svc" ? std::optional<std::string>("http://other.example") : std::nullopt;
    }));
    EXPECT_EQ(other.invokables().find("IDoc"), nullptr);
    EXPECT_TRUE(other.initializeUnit(fx::unit));
    EXPECT_EQ(other.invokables().soapAction("IDoc", "Enviar"), "http://other.example/IDoc/Enviar");
    EXPECT_EQ(reg.invokables().soapAction("IDoc", "Enviar"), "http://svc.example/IDoc/Enviar");
    EXPECT_EQ(other.log().size(), before);
}

TEST(RegistriesTest, UnknownNamespaceIsRefusedBeforeAnyRegistration)
{
    // The namespaces are checked before the first entry is made, so a failure leaves no
    // half-registered unit behind.
    Registries reg;   // knows no namespace
    EXPECT_THROW(reg.initializeUnit(fx::unit), std::invalid_argument);
    EXPECT_TRUE(reg.log().empty());
    EXPECT_FALSE(reg.unitInitialized("Fixture"));
}

TEST(RemotableTest, DestroyingATreeWithNilSlotsFreesEveryObjectOnce)
{
    // The counter is shared by every Remotable in the process, so the test works with differences
    // from this starting value.
    const long base = Remotable::liveInstances();
    {
        auto root = std::make_unique<fx::Node>();
        Array<fx::Node> kids;
        for (int i = 0; i < 3; ++i) {
            auto kid = std::make_unique<fx::Node>();
            kid->setMessage(fx::Outro, std::make_unique<fx::Node>());
            kids.push_back(std::move(kid));
        }
        // Growing the array adds null pointers, which stand for nil items and own nothing.
        kids.resize(5);   // two nil slots
        // release() hands the array and the nodes in it over to the field; from here on root owns
        // them.
        root->set(fx::Filhos, std::move(kids).release());
        root->filhos()[0]->filhos().push_back(std::make_unique<fx::Node>());
        // One root, three children, the three nodes in their Outro fields and one grandchild make
        // eight; the nil slots count for nothing.
        EXPECT_EQ(Remotable::liveInstances() - base, 8);

        // Replacing a nested object frees the one it held.
        root->setMessage(fx::Outro, std::make_unique<fx::Node>());
        // The first assignment raises the count to 9, and the second replaces that node and stays
        // at 9. Clearing child 1 then frees it together with its nested node, which leaves 7.
        root->setMessage(fx::Outro, std::make_unique<fx::Node>());
        root->filhos().set(1, nullptr);
        EXPECT_EQ(Remotable::liveInstances() - base, 7);
    }
    EXPECT_EQ(Remotable::liveInstances(), base);
}

TEST(RemotableTest, ReflectiveAssignRefusesWhatDoesNotFit)
{
    // A genuine Remotable, but its descriptor is neither tNo nor derived from it, so it may not
    // stand in a field that expects a No.
    struct Other : Remotable {
        Other() : Remotable(fx::tOutro) {}
    };
    fx::Node n;
    EXPECT_THROW(n.assign(fx::Nome, std::int32_t{1}), std::invalid_argument);
    EXPECT_THROW(n.assign(fx::Outro, MessagePtr(std::make_unique<Other>())), std::invalid_argument);
    // Cor has two values, so index 2 is the first one out of range.
    EXPECT_THROW(n.assign(fx::Cor, std::int32_t{2}), std::invalid_argument);
    MessageArray items;
    items.push_back(std::make_unique<Other>());
    EXPECT_THROW(n.assign(fx::Filhos, std::move(items)), std::invalid_argument);
    // A refused assignment must leave the field unset, or the writer would emit an element for it.
    EXPECT_FALSE(n.fieldStored(fx::Nome) || n.fieldStored(fx::Outro) || n.fieldStored(fx::Cor) || n.fieldStored(fx::Filhos));

    // An empty string counts as stored, which is different from a field that was not assigned.
    n.assign(fx::Nome, std::string());
    n.assign(fx::Outro, MessagePtr(std::make_unique<fx::Node>()));
    EXPECT_TRUE(n.fieldStored(fx::Nome) && n.fieldStored(fx::Outro));
}

TEST_F(Registered, WriterFollowsFlagsNamespacesAndItemNames)
{
    fx::Node n;
    // With nothing set, the optional fields are skipped. Valor is required and may be nil, so it
    // is written as nil; Data is required without that flag and becomes an empty element.
    EXPECT_EQ(writeMessage(reg, n),
              "<No xmlns=\"http://base.example/data/Arvore\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<Valor xsi:nil=\"true\"/><Data/></No>");

    Array<fx::Node> kids;
    kids.push_back(std::make_unique<fx::Node>());
    kids.resize(2);
    n.set(fx::Filhos, std::move(kids).release());
    // 1 is the position of the second entry in corValues, and the writer emits its text.
    n.set(fx::Cor, std::int32_t{1});
    // These 22 digits exceed what a double can hold; the value must come out digit for digit.
    n.set(fx::Valor, std::optional<XsDecimal>(XsDecimal("12345678901234567890.01")));
    n.set(fx::Data, std::optional<XsDateTime>(XsDateTime("2024-02-29T23:59:59.5-03:00")));
    n.set(fx::Chaves, std::vector<std::string>{"k1", "k2"});
    n.set(fx::Fator, -std::numeric_limits<double>::infinity());
    // An untyped field needs xsi:type so that the reader knows what it holds. The xs prefix is
    // declared in this output and was absent from the first, where nothing used it.
    n.set(fx::Livre, AnyValue(std::int64_t{5000000000}));
    // Assigning null marks the field as set, so a nil element appears, whereas an unset Outro is
    // left out.
    n.setMessage(fx::Outro, nullptr);
    EXPECT_EQ(writeMessage(reg, n),
              "<No xmlns=\"http://base.example/data/Arvore\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
              "<Filhos><No><Valor xsi:nil=\"true\"/><Data/></No><No xsi:nil=\"true\"/></Filhos>"
              "<Cor>Poupan\303\247a</Cor><Valor>12345678901234567890.01</Valor><Data>2024-02-29T23:59:59.5-03:00</Data>"
              "<Chaves xmlns=\"\">k1</Chaves><Chaves xmlns=\"\">k2</Chaves>"
              "<Fator>-INF</Fator><Livre xsi:type=\"xs:long\">5000000000</Livre><Outro xsi:nil=\"true\"/></No>");
}

TEST_F(Registered, WriterCopiesTheReferencedDocumentAndRefusesBadText)
{
    fx::Node n;
    n.set(fx::Doc, parseXmlDocument("<schema xmlns=\"urn:s\"><e/></schema>"));
    // XML 1.0 does not allow this control character even when escaped, so the writer has to refuse
    // the text. The hex escape ends at "s", which is not a hex digit.
    n.set(fx::Nome, std::string("senha\x01secreta"));
    try {
        writeMessage(reg, n);
        FAIL() << "control character accepted";
    } catch (const WriteError& e) {
        // The error names the field but must not quote its value, since messages may end up in
        // places where the content should not.
        EXPECT_NE(std::string(e.what()).find("Nome"), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("secreta"), std::string::npos);
    }
    n.set(fx::Nome, std::string("\xC3\xA7\xE2\x82\xAC"));
    std::string xml = writeMessage(reg, n);
    EXPECT_NE(xml.find("<Nome>\xC3\xA7\xE2\x82\xAC</Nome>"), std::string::npos);
    // The embedded document keeps its own default namespace instead of taking over the one around
    // it.
    EXPECT_NE(xml.find("<schema xmlns=\"urn:s\"><e/></schema>"), std::string::npos);

    // A lead byte without its continuation byte is not valid UTF-8.
    n.set(fx::Nome, std::string("\xC3"));
    EXPECT_THROW(writeMessage(reg, n), WriteError);

    // A document that declares entities is refused outright, so nothing is expanded.
    EXPECT_THROW(parseXmlDocument("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>"), std::invalid_argument);
    EXPECT_THROW(parseXmlDocument("<a>", 100), std::invalid_argument);
    // The second argument is the size limit in bytes; 200 exceeds 100.
    EXPECT_THROW(parseXmlDocument(std::string(200, ' '), 100), std::invalid_argument);
}

// What the contracts carry is small; a document built to make the parser
// work for minutes is refused before it is parsed, with a clear message.
TEST(XmlDocumentLimits, RefusesTooManyAttributesAndTooLargeDocuments)
{
    // The loop starts at 1 because xmlns already counts as one attribute. Values, text and the
    // comment also contain equals signs, so counting those signs instead of real attributes would
    // refuse the permitted maximum.
    auto element = [](std::size_t attributes) {
        std::string xml = "<schema xmlns=\"urn:s\"";
        for (std::size_t i = 1; i < attributes; ++i) xml += " a" + std::to_string(i) + "=\"x=y\"";
        return xml + "><e b='1'>a = b<!-- c=d --></e></schema>";
    };
    // Exactly the maximum is still accepted; one more is not.
    EXPECT_NO_THROW(parseXmlDocument(element(kXmlElementMaxAttributes)));
    try {
        parseXmlDocument(element(kXmlElementMaxAttributes + 1));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("mais de 64 atributos"), std::string::npos) << e.what();
    }
    EXPECT_THROW(parseXmlDocument(element(100000)), std::invalid_argument);

    // The tags add seven bytes to a text that fills the limit by itself.
    const std::string large = "<a>" + std::string(kXmlDocumentMaxBytes, 'x') + "</a>";
    try {
        parseXmlDocument(large);
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("acima do limite"), std::string::npos) << e.what();
    }
}

TEST_F(Registered, RequestBodyOnlyForDocumentPortTypes)
{
    // Arguments are matched to the parameters by position: first no, then quantidade.
    Arguments args;
    args.emplace_back(MessagePtr(std::make_unique<fx::Node>()));
    args.emplace_back(std::int32_t{7});
    // Prefix a belongs to the namespace that the parameter no declares, and its child elements use
    // it too; quantidade falls under the default namespace of the port type.
    EXPECT_EQ(writeRequest(reg, "IDoc", "Enviar", args),
              "<Enviar xmlns=\"http://svc.example/\" xmlns:a=\"http://base.example/data/Arvore\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
              "<a:no><a:Valor xsi:nil=\"true\"/><a:Data/></a:no><quantidade>7</quantidade></Enviar>");

    // An empty message pointer is still written, as a nil element, because the parameter is not
    // optional.
    args[0] = MessagePtr();
    EXPECT_NE(writeRequest(reg, "IDoc", "Enviar", args).find("<a:no xsi:nil=\"true\"/>"), std::string::npos);
    // Text in place of an Int is refused, not converted.
    args[1] = std::string("sete");
    EXPECT_THROW(writeRequest(reg, "IDoc", "Enviar", args), WriteError);
    EXPECT_THROW(writeRequest(reg, "IRpc", "Consultar", {}), WriteError);
}

} // namespace
