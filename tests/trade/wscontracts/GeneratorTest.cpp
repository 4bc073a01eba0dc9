// The contract generator refuses data that would register a wrong contract.

#include "CodeEmitter.h"
#include "ContractModel.h"

#include <gtest/gtest.h>

using namespace wsgen;

namespace {

// Runs small textual unit descriptions through the contract generator and checks the resolved
// model, the emitted C++ text or the error message. A unit passes through parseUnit, then
// resolveUnit, then emitUnit; a unit that imports another gets that one already resolved as the
// second argument of resolveUnit. Refusals are tested by changing one piece of an accepted unit
// with replaced and looking for a message in the caught Error. The later tests compare a unit that
// imports Demo with Demo itself, and read the namespace table.
const std::vector<NamespaceDef> kNamespaces{{"Svc", "http://s.example/", ""}, {"Base", "http://b.example/", "x/"}};

// The expect lines must match what the unit holds. Classes come to 3 from two class lines because
// element=Item counts as a class of its own; fields are the three of Item2 plus Itens. Changing
// this text can break the edits in the tests below, which search for exact pieces of it.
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

// Returns an empty string when the unit is accepted, so a caller that searches for a message fails
// in that case too. Only Error is caught; another exception ends the test.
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

// Changes the first occurrence only, in its own copy of the text. An absent piece is reported by
// name, so a case that no longer fits the unit cannot pass unnoticed.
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
    // The unit writes neither a name nor flags for this result; under details freight the name is
    // the operation's plus Result.
    EXPECT_EQ(listar.returnName, "ListarResult");
    // The flags add up: opt is 1 and nil is 4, so 5 is an optional result that may be nil.
    EXPECT_EQ(listar.returnFlags, 5);
    // The base comes from the nsbase line and the suffix from ns=A of the class Lista.
    EXPECT_EQ(listar.resultNs, (NamespaceExpr{"Base", "A"}));
    EXPECT_EQ(u.ports[0].ops[0].params[0].ns, (NamespaceExpr{"Base", "A"}));
    // filtro is a plain xs:string, so there is no class whose namespace it could take.
    EXPECT_FALSE(u.ports[0].ops[1].params[0].ns.has_value());
    // The item name follows xml=Item of the class, not its C++ name Item2.
    EXPECT_EQ(u.arrays[0].effectiveItemName, "Item");
    // The cedilla is dropped for the C++ identifier only; the text on the wire keeps it, as the
    // emitted literal below shows.
    EXPECT_EQ(u.enums[0].cppValues[1], "Lancamento");

    auto files = emitUnit(u, 2, "demo/");
    ASSERT_EQ(files.size(), 5u);
    // The literal is split because a hex escape takes every hex digit that follows, and the a of
    // amento is one.
    EXPECT_NE(files[0].text.find("Lancamento,   // Lan\xC3\xA7" "amento"), std::string::npos);
    // The constant may stand in either of the last two files, so both are searched. The bytes C3
    // A7 appear as octal 303 247; an octal escape ends after three digits and cannot swallow the
    // next letter.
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
    // Here opt is 1 and unq is 8, which gives 9; the second group of the result line has unq alone
    // and gives 8.
    EXPECT_EQ(op.returnFlags, 9);
    EXPECT_EQ(op.resultParamFlags, 8);
    EXPECT_EQ(op.resultItems, "fields");
    // Pedido has a namespace, but explicit details copy nothing from the type, unlike the freight
    // unit above.
    EXPECT_FALSE(op.params[0].ns.has_value());
    // A namespace written out in full has an empty base name and stands whole in the second part.
    EXPECT_EQ(u.ports[0].ns, (NamespaceExpr{"", "urn:pay"}));
    EXPECT_EQ(u.ports[1].ops[0].params[0].mode, ParamMode::Var);
    EXPECT_TRUE(u.ports[1].ops[0].result.empty());
    // Under details none there is nowhere to register a flag, so (nil) on a parameter is refused
    // rather than dropped.
    EXPECT_NE(resolveError(replaced(text, "    var cep xs:string", "    var cep xs:string (nil)")).find("registers no operation details"),
              std::string::npos);
}

TEST(Generator, RefusesInconsistentData)
{
    struct Case {
        std::string from, to, message;
    };
    // The message matters as much as the refusal, since an edit can break more than one rule: a
    // second Azul also upsets expect values 2. SetNome still sorts after Nome, so the order holds
    // and the clash with the setter of Nome is what gets reported.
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
    // An unknown word on a field line is already refused while parsing, before anything is
    // resolved.
    EXPECT_THROW(parseUnit(replaced(kUnit, "  Zeta xs:int", "  Zeta xs:int bogus"), "demo.wsd"), Error);
}

TEST(Generator, DeclaredOrderIsKeptNeverSorted)
{
    // This is the same swap of Cor and Nome that is refused above as out of ordinal order;
    // order=declared is what makes it acceptable.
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
    // The imported unit must be resolved before it is handed to the unit that copies from it.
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
    // Two entries, although the text expects 3 classes: the element class is kept as a name inside
    // its class.
    ASSERT_EQ(other.classes.size(), 2u);
    EXPECT_EQ(other.classes[0].element, "ItemCopia");
    std::string header = emitUnit(other, 1, "")[0].text;
    // The copied Lista must refer to the copy of Item2 in Other; a reference to Demo would tie the
    // two units' types together.
    EXPECT_NE(header.find("::soap::ArrayRef<::Other::Item2> Itens()"), std::string::npos);
    EXPECT_NE(header.find("::Other::Cor Cor() const"), std::string::npos);

    // Parsing accepts the unknown name, because only resolving looks into the imported units.
    UnitDef missing = parseUnit(copying + "copy Nada\n", "other.wsd");
    EXPECT_THROW(resolveUnit(missing, {base}, kNamespaces), Error);
}

} // namespace

namespace {

// A unit importing Demo: its copies, twins and like-named types are compared
// with Demo's on the wire.
const std::string kOther = R"(unit Other
import Demo
nsbase Base
expect porttypes 1
expect operations 1
expect methods 0
expect params 0
expect classes 4
expect fields 5
expect itemnames 1
expect enums 1
expect values 2
expect arrays 1
expect aliases 0
porttype IOther
  guid {00000000-0000-0000-0000-000000000009}
  namespace {Svc}
  encoding utf-8
  action -
  style http
  details none
  op 0 Obter -> Retorno
    in senha xs:string secret
copy Lista
class Item3 xml=Item ns=A element=Retorno twin=Item2
  Cor Cor opt
  Nome xs:string opt nil
  Zeta xs:int
class Nota ns=B
  Texto xs:string opt nil secret
enum Cor ns=E
  Azul
  Lançamento
array ArrayOfItem ns=A of Item3
)";

// Demo is prepared outside the try, so an error in it ends the test instead of being taken for the
// error under test.
std::string otherError(const std::string& text)
{
    UnitDef base = parseUnit(kUnit, "demo.wsd");
    resolveUnit(base, {}, kNamespaces);
    try {
        UnitDef u = parseUnit(text, "other.wsd");
        resolveUnit(u, {base}, kNamespaces);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(GeneratorWire, CopiesTwinsAndLikeNamedTypesAgreeWithTheImportedUnit)
{
    // The unchanged unit has to pass first, or the refusals below could come from something other
    // than their edit.
    ASSERT_EQ(otherError(kOther), "");
    UnitDef base = parseUnit(kUnit, "demo.wsd");
    resolveUnit(base, {}, kNamespaces);
    UnitDef u = parseUnit(kOther, "other.wsd");
    resolveUnit(u, {base}, kNamespaces);
    // Only the copy line is listed, with its unit of origin; the twin Item3 and the like-named Cor
    // and ArrayOfItem are declarations of this unit.
    EXPECT_EQ(u.copied, (std::vector<std::pair<std::string, std::string>>{{"Lista", "Demo"}}));
    // An element class stands as a result type; secret marks reach the descriptors.
    EXPECT_EQ(u.ports[0].ops[0].resultKind, Kind::Message);
    EXPECT_FALSE(u.ports[0].document);
    std::string all;
    for (const auto& f : emitUnit(u, 1, ""))
        all += f.text;
    EXPECT_NE(all.find("::soap::FieldKind::Message, &::wscontracts::gen_Other::t_Retorno"), std::string::npos);
    EXPECT_NE(all.find("{\"senha\", ::soap::ParamMode::In, ::soap::FieldKind::String, nullptr, false, 0, false, {\"\", \"\"}, \"\", true}"),
              std::string::npos);
    EXPECT_NE(all.find("{\"Texto\", ::soap::FieldKind::String, 5, nullptr, \"\", true}"), std::string::npos);

    struct Case {
        std::string from, to, message;
    };
    // Differences are followed through nested types. Without nil the flags of Item3.Nome fall from
    // 5 to 1, and this surfaces as a fault of the copy Lista, which reaches Item3 through its
    // array. Nota is compared with Demo only once it takes Lista's XML name and namespace.
    const Case cases[] = {
        // The copy Lista holds this unit's ArrayOfItem, whose items must still be Demo's Item on the wire.
        {"  Nome xs:string opt nil\n  Zeta", "  Nome xs:string opt\n  Zeta",
         "copy Lista differs from Demo.Lista: Lista.Itens: ArrayOfItem items: Item3.Nome: other flags"},
        {"twin=Item2", "twin=Item9", "twin Item9 is not declared in an imported unit"},
        {"  Lançamento\n", "  Lancamento\n", "Item3.Cor: Cor has other values than Cor"},
        {"class Nota ns=B", "class Nota xml=Lista ns=A",
         "Nota has the XML name and namespace of Demo.Lista but differs: Nota field 0 is Texto but Lista's is Itens"},
        {"  Zeta xs:int\nclass Nota", "  Zeta xs:int secret\nclass Nota", "only a text field is marked secret"},
    };
    for (const auto& c : cases) {
        std::string error = otherError(replaced(kOther, c.from, c.to));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << "\n got: " << error;
    }
}

TEST(GeneratorWire, ANamespaceMayBeTheHostAlone)
{
    // A path of - means no path at all: it is stored as empty with hostOnly set, and the emitted
    // row ends in true.
    auto ns = parseNamespaces("namespace Pay host=http://pay.example/ path=-\nnamespace Svc host=http://s.example path=x/y\n",
                              "ns.wsd");
    ASSERT_EQ(ns.size(), 2u);
    EXPECT_TRUE(ns[0].hostOnly);
    EXPECT_EQ(ns[0].path, "");
    EXPECT_FALSE(ns[1].hostOnly);
    EXPECT_NE(emitNamespaces(ns).text.find("{\"Pay\", \"http://pay.example/\", \"\", true}"), std::string::npos);
}

} // namespace
