// The contract generator refuses data that would register a wrong contract.

#include "CodeEmitter.h"
#include "ContractModel.h"

#include <gtest/gtest.h>

using namespace wsgen;

namespace {

const std::vector<NamespaceDef> kNamespaces{{"Svc", "http://s.example/", ""}, {"Base", "http://b.example/", "x/"}};

const std::string kUnit = R"(unit Demo
nsbase Base
fieldorder ordinal
expect porttypes 1
expect operations 2
expect methods 2
expect params 4
expect classes 3
expect fields 4
expect itemnames 1
expect enums 1
expect values 2
expect arrays 1
expect aliases 1

porttype IDemo
  guid {00000000-0000-0000-0000-000000000001}
  namespace {Svc}
  encoding utf-8
  action {Svc}IDemo/%operationName%
  style document
  details freight
  op 0 Enviar -> Item2
    in item Item2 (nil)
    in quantidade xs:int
  op 1 Listar -> Lista
    in filtro xs:string (nil)

class Item2 xml=Item ns=A element=Item
  Cor Cor opt
  Nome xs:string opt nil
  Zeta xs:int

class Lista ns=A
  Itens ArrayOfItem opt nil items=Item

enum Cor ns=E
  Azul
  Lançamento

array ArrayOfItem ns=A of Item2
alias Texto ns={Svc} of xs:string
)";

std::string resolveError(const std::string& text)
{
    try {
        UnitDef u = parseUnit(text, "demo.wsd");
        resolveUnit(u, {}, kNamespaces);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    return text.replace(pos, from.size(), to);
}

TEST(Generator, AcceptsAConsistentUnitAndDerivesTheFreightRegistrations)
{
    UnitDef u = parseUnit(kUnit, "demo.wsd");
    resolveUnit(u, {}, kNamespaces);
    const OpDef& listar = u.ports[0].ops[1];
    EXPECT_EQ(listar.returnName, "ListarResult");
    EXPECT_EQ(listar.returnFlags, 5);
    EXPECT_EQ(listar.resultNs, (NamespaceExpr{"Base", "A"}));
    EXPECT_EQ(u.ports[0].ops[0].params[0].ns, (NamespaceExpr{"Base", "A"}));
    EXPECT_FALSE(u.ports[0].ops[1].params[0].ns.has_value());
    EXPECT_EQ(u.arrays[0].effectiveItemName, "Item");
    EXPECT_EQ(u.enums[0].cppValues[1], "Lancamento");

    auto files = emitUnit(u, 2, "demo/");
    ASSERT_EQ(files.size(), 5u);
    EXPECT_NE(files[0].text.find("Lancamento,   // Lan\xC3\xA7" "amento"), std::string::npos);
    EXPECT_NE((files[3].text + files[4].text).find("\"Lan\\303\\247amento\""), std::string::npos);
    EXPECT_NE(files[0].text.find("using Texto = std::string;"), std::string::npos);
}

TEST(Generator, ExplicitDetailsAreTakenAsWritten)
{
    const std::string text = R"(unit Pay
expect porttypes 2
expect operations 2
expect methods 1
expect params 2
expect classes 1
expect fields 1
expect itemnames 0
expect enums 0
expect values 0
expect arrays 1
expect aliases 0
porttype IPay
  guid {00000000-0000-0000-0000-000000000002}
  namespace urn:pay
  encoding -
  action -
  style document
  details explicit
  op 0 execute -> Campos
    in arg0 Pedido (unq)
    result return (opt unq) (unq items=fields)
porttype IRpc
  guid {00000000-0000-0000-0000-000000000003}
  namespace urn:rpc
  encoding ISO-8859-1
  action urn:rpc#%operationName%
  style rpc
  details none
  op 0 Consultar
    var cep xs:string
class Pedido ns=urn:pay
  fields Campos opt unb unq
array Campos ns=urn:pay of xs:string
)";
    UnitDef u = parseUnit(text, "pay.wsd");
    resolveUnit(u, {}, kNamespaces);
    const OpDef& op = u.ports[0].ops[0];
    EXPECT_EQ(op.returnName, "return");
    EXPECT_EQ(op.returnFlags, 9);
    EXPECT_EQ(op.resultParamFlags, 8);
    EXPECT_EQ(op.resultItems, "fields");
    EXPECT_FALSE(op.params[0].ns.has_value());
    EXPECT_EQ(u.ports[0].ns, (NamespaceExpr{"", "urn:pay"}));
    EXPECT_EQ(u.ports[1].ops[0].params[0].mode, ParamMode::Var);
    EXPECT_TRUE(u.ports[1].ops[0].result.empty());
    EXPECT_NE(resolveError(replaced(text, "    var cep xs:string", "    var cep xs:string (nil)")).find("registers no operation details"),
              std::string::npos);
}

TEST(Generator, RefusesInconsistentData)
{
    struct Case {
        std::string from, to, message;
    };
    const Case cases[] = {
        {"  Nome xs:string opt nil", "  Nome Pessoa2 opt nil", "unknown type Pessoa2"},
        {"expect classes 3", "expect classes 4", "expect classes 4 but the unit has 3"},
        {"expect aliases 1\n", "", "expect aliases is missing"},
        {"class Lista ns=A", "class Item2 ns=A", "type Item2 declared twice"},
        {"  Cor Cor opt\n  Nome xs:string opt nil", "  Nome xs:string opt nil\n  Cor Cor opt", "out of ordinal order"},
        {"items=Item", "items=Itens", "names its items Item"},
        {"in quantidade xs:int", "in quantidade xs:int (nil)", "never registered"},
        {"in item Item2 (nil)", "in item Item2", "registered (nil)"},
        {"op 1 Listar", "op 2 Listar", "slot 2 where 1 is due"},
        {"ns=E", "ns={Nowhere}E", "unknown namespace Nowhere"},
        {"  Zeta xs:int", "  Zeta xs:int items=Z", "items on a field that is no array"},
        {"  Zeta xs:int", "  SetNome xs:int", "member SetNome clashes"},
        {"  Azul\n", "  Azul\n  Azul\n", "lists Azul twice"},
        {"guid {00000000-0000-0000-0000-000000000001}", "guid 1", "guid must read"},
    };
    for (const auto& c : cases) {
        std::string error = resolveError(replaced(kUnit, c.from, c.to));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n got: " << error;
    }
    EXPECT_THROW(parseUnit(replaced(kUnit, "  Zeta xs:int", "  Zeta xs:int bogus"), "demo.wsd"), Error);
}

TEST(Generator, DeclaredOrderIsKeptNeverSorted)
{
    std::string text = replaced(kUnit, "class Item2 xml=Item ns=A element=Item\n  Cor Cor opt\n  Nome xs:string opt nil",
                                "class Item2 xml=Item ns=A element=Item order=declared\n  Nome xs:string opt nil\n  Cor Cor opt");
    UnitDef u = parseUnit(text, "demo.wsd");
    resolveUnit(u, {}, kNamespaces);
    std::string all;
    for (const auto& f : emitUnit(u, 1, ""))
        all += f.text;
    auto nome = all.find("{\"Nome\", ::soap::FieldKind::String");
    auto cor = all.find("{\"Cor\", ::soap::FieldKind::Enumeration");
    ASSERT_NE(nome, std::string::npos);
    EXPECT_LT(nome, cor);
}

TEST(Generator, CopiesResolveTypeNamesInTheCopyingUnit)
{
    UnitDef base = parseUnit(kUnit, "demo.wsd");
    resolveUnit(base, {}, kNamespaces);
    const std::string copying = R"(unit Other
import Demo
nsbase Base
expect porttypes 0
expect operations 0
expect methods 0
expect params 0
expect classes 3
expect fields 4
expect itemnames 1
expect enums 1
expect values 2
expect arrays 1
expect aliases 0
copy Item2 element=ItemCopia
copy Lista
copy Cor
copy ArrayOfItem
)";
    UnitDef other = parseUnit(copying, "other.wsd");
    resolveUnit(other, {base}, kNamespaces);
    ASSERT_EQ(other.classes.size(), 2u);
    EXPECT_EQ(other.classes[0].element, "ItemCopia");
    std::string header = emitUnit(other, 1, "")[0].text;
    EXPECT_NE(header.find("::soap::ArrayRef<::Other::Item2> Itens()"), std::string::npos);
    EXPECT_NE(header.find("::Other::Cor Cor() const"), std::string::npos);

    UnitDef missing = parseUnit(copying + "copy Nada\n", "other.wsd");
    EXPECT_THROW(resolveUnit(missing, {base}, kNamespaces), Error);
}

} // namespace
