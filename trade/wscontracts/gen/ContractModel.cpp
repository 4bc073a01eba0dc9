/*
 * Reads the text that describes a web-service contract and turns it into a checked UnitDef, the
 * model for generated code. Parsing goes line by line: an unindented line opens a declaration, an
 * indented one adds to the latest, and the first syntax error throws. resolveUnit then edits that
 * model in place, filling in kinds, item names and registration details, and gathers its problems
 * into one Error. Its steps build on each other, so their order matters. Units given as imports
 * must have been resolved before, because comparisons read the values that resolving fills in.
 */
#include "ContractModel.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace wsgen {

namespace {

[[noreturn]] void fail(const Location& loc, const std::string& message) { throw Error(loc.str() + ": " + message); }

// Splits at any run of whitespace. A line that reaches the parser has at least one word, since
// eachLine drops blank lines; that is why callers may read w[0] unchecked.
std::vector<std::string> splitWords(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Each word has its own bit, so words combine by OR: "opt nil" gives 1 | 4 = 5. The resolver tests
// 1, 2 and 4 as plain numbers, so changing a value here means changing those tests as well.
const std::map<std::string, std::uint16_t>& flagBits()
{
    static const std::map<std::string, std::uint16_t> bits{{"opt", 1},  {"unb", 2},  {"nil", 4},   {"unq", 8},
                                                           {"attr", 16}, {"text", 32}, {"any", 64}, {"ref", 128},
                                                           {"qual", 256}};
    return bits;
}

// Leaves flags untouched for an unknown word, which lets the caller report it with its location.
// Repeating a word has no further effect.
bool flagWord(const std::string& w, std::uint16_t& flags)
{
    auto it = flagBits().find(w);
    if (it == flagBits().end())
        return false;
    flags |= it->second;
    return true;
}

bool identifier(const std::string& s)
{
    // The cast matters because isalpha is undefined for negative values, and bytes of accented
    // UTF-8 letters are negative where char is signed.
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Type and field names found here are rejected, while an enumeration value gets an underscore
// appended, because its wire text cannot be changed to suit C++.
const std::set<std::string>& cppReserved()
{
    // Keywords, plus names that standard headers define as object-like macros.
    static const std::set<std::string> words{
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
        "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
        "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
        "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq", "NULL",
        "EOF", "BUFSIZ", "stdin", "stdout", "stderr", "errno", "unix", "linux", "DOMAIN", "SING", "OVERFLOW",
        "UNDERFLOW", "TLOSS", "PLOSS"};
    return words;
}

// Member names of the message base class that a field accessor must not hide.
const std::set<std::string>& baseMembers()
{
    // Compared with the plain field name, case by case of letter: a field called get is refused,
    // one called Get is not.
    static const std::set<std::string> names{"soapType", "fieldCount", "fieldInfo", "fieldValue", "fieldStored",
                                             "liveInstances", "get", "getMutable", "set", "message", "setMessage",
                                             "specified", "raise", "Remotable"};
    return names;
}

// Line-driven state machine. topLevel stores a declaration and sets block; member then appends to
// the last element of the matching vector. loc must be set before each call, as failures are
// reported with it.
struct Parser {
    UnitDef unit;
    Location loc;
    enum class Block { None, Port, Class, Enum } block = Block::None;

    // Reads "{Name}rest" as a named namespace plus suffix. Text without braces takes nsbase as its
    // name if one is set: with nsbase Base, "x/y" equals "{Base}x/y"; without it the text stands
    // as a literal. The nsbase line must therefore come before the lines that rely on it.
    NamespaceExpr ns(const std::string& text)
    {
        if (text.empty())
            fail(loc, "empty namespace");
        if (text[0] == '{') {
            auto close = text.find('}');
            // A closing brace at position 1 means "{}", a name that is empty.
            if (close == std::string::npos || close == 1)
                fail(loc, "malformed namespace " + text);
            return {text.substr(1, close - 1), text.substr(close + 1)};
        }
        if (!unit.nsbase.empty())
            return {unit.nsbase, text};
        return {"", text};
    }

    // Splits "key=value" attributes; other words go to rest.
    std::map<std::string, std::string> attributes(const std::vector<std::string>& words, std::size_t from,
                                                  std::vector<std::string>& rest)
    {
        std::map<std::string, std::string> out;
        for (std::size_t i = from; i < words.size(); ++i) {
            // Splits at the first equals sign, so the value may hold more of them: "ns=a=b" gives
            // key ns and value a=b.
            auto eq = words[i].find('=');
            if (eq == std::string::npos) {
                rest.push_back(words[i]);
                continue;
            }
            std::string key = words[i].substr(0, eq);
            // A map would silently keep one of two values, so a repeated key is an error.
            if (out.count(key))
                fail(loc, "attribute " + key + " given twice");
            out[key] = words[i].substr(eq + 1);
        }
        return out;
    }

    // Without this check a misspelt key such as "elment=" would be dropped unnoticed and its
    // default used.
    void onlyKeys(const std::map<std::string, std::string>& attrs, std::initializer_list<const char*> allowed)
    {
        for (const auto& [k, v] : attrs)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                fail(loc, "unknown attribute " + k);
    }

    // Stores kind and index rather than a pointer, because the vectors reallocate as they grow.
    // decls thus keeps the file's order across all kinds of type.
    void declare(DeclKind kind, std::size_t index) { unit.decls.push_back({kind, index}); }

    void topLevel(const std::vector<std::string>& w)
    {
        const std::string& key = w[0];
        auto need = [&](std::size_t n) {
            if (w.size() < n)
                fail(loc, key + ": missing arguments");
        };
        // Reset before anything else, so that an indented line after import, array, alias or copy
        // is refused instead of joining an earlier block.
        block = Block::None;
        // Since the unit line must come first, everything parsed later can count on a unit name.
        if (key != "unit" && unit.name.empty())
            fail(loc, "the file must start with unit");
        if (key == "unit") {
            need(2);
            if (!unit.name.empty())
                fail(loc, "unit given twice");
            unit.name = w[1];
        } else if (key == "import") {
            need(2);
            unit.imports.push_back(w[1]);
        } else if (key == "nsbase") {
            need(2);
            unit.nsbase = w[1];
        } else if (key == "fieldorder") {
            need(2);
            if (w[1] != "ordinal" && w[1] != "declared")
                fail(loc, "fieldorder is ordinal or declared");
            // Has its effect in Resolver::classes, which then demands fields in ascending name
            // order.
            unit.ordinalOrder = w[1] == "ordinal";
        } else if (key == "expect") {
            need(3);
            if (unit.expects.count(w[1]))
                fail(loc, "expect " + w[1] + " given twice");
            // stol throws one exception for text that is no number and another for a number too
            // large; both become a failure with file and line.
            try {
                unit.expects[w[1]] = std::stol(w[2]);
            } catch (const std::exception&) {
                fail(loc, "expect needs a number");
            }
        } else if (key == "porttype") {
            need(2);
            // Port types go into their own vector without declare: decls orders types alone.
            PortDef p;
            p.name = w[1];
            p.loc = loc;
            unit.ports.push_back(p);
            block = Block::Port;
        } else if (key == "class") {
            need(2);
            std::vector<std::string> rest;
            auto a = attributes(w, 2, rest);
            onlyKeys(a, {"xml", "ns", "element", "order", "twin"});
            if (!rest.empty())
                fail(loc, "unexpected " + rest[0]);
            if (!a.count("ns"))
                fail(loc, "class without ns=");
            ClassDef c;
            c.name = w[1];
            // The XML name defaults to the C++ name, so xml= is needed just where the two differ.
            c.xml = a.count("xml") ? a["xml"] : c.name;
            c.ns = ns(a["ns"]);
            c.element = a.count("element") ? a["element"] : "";
            c.twin = a.count("twin") ? a["twin"] : "";
            if (a.count("order")) {
                // Exempts this one class from the unit's ordinal order; leaving the attribute out
                // is how the unit's setting is kept.
                if (a["order"] != "declared")
                    fail(loc, "order is declared");
                c.declaredOrder = true;
            }
            c.loc = loc;
            unit.classes.push_back(c);
            declare(DeclKind::Class, unit.classes.size() - 1);
            block = Block::Class;
        } else if (key == "enum") {
            need(2);
            std::vector<std::string> rest;
            auto a = attributes(w, 2, rest);
            onlyKeys(a, {"xml", "ns", "twin"});
            if (!rest.empty())
                fail(loc, "unexpected " + rest[0]);
            if (!a.count("ns"))
                fail(loc, "enum without ns=");
            EnumDef e;
            e.name = w[1];
            e.xml = a.count("xml") ? a["xml"] : e.name;
            e.ns = ns(a["ns"]);
            e.twin = a.count("twin") ? a["twin"] : "";
            e.loc = loc;
            unit.enums.push_back(e);
            declare(DeclKind::Enum, unit.enums.size() - 1);
            block = Block::Enum;
        } else if (key == "array" || key == "alias") {
            need(2);
            std::vector<std::string> rest;
            auto a = attributes(w, 2, rest);
            if (key == "array")
                onlyKeys(a, {"xml", "ns", "item", "twin"});
            else
                onlyKeys(a, {"xml", "ns"});
            // attributes has taken out the key=value words, so "of" and the type are what must
            // remain, wherever the attributes stand: "array A ns=x of B" and "array A of B ns=x"
            // read the same.
            if (rest.size() != 2 || rest[0] != "of")
                fail(loc, key + " needs: of <Type>");
            if (!a.count("ns"))
                fail(loc, key + " without ns=");
            if (key == "array") {
                ArrayDef d;
                d.name = w[1];
                d.xml = a.count("xml") ? a["xml"] : d.name;
                d.ns = ns(a["ns"]);
                d.itemType = rest[1];
                d.itemName = a.count("item") ? a["item"] : "";
                d.twin = a.count("twin") ? a["twin"] : "";
                d.loc = loc;
                unit.arrays.push_back(d);
                declare(DeclKind::Array, unit.arrays.size() - 1);
            } else {
                AliasDef d;
                d.name = w[1];
                d.xml = a.count("xml") ? a["xml"] : d.name;
                d.ns = ns(a["ns"]);
                d.type = rest[1];
                d.loc = loc;
                unit.aliases.push_back(d);
                declare(DeclKind::Alias, unit.aliases.size() - 1);
            }
        } else if (key == "copy") {
            need(2);
            std::vector<std::string> rest;
            auto a = attributes(w, 2, rest);
            onlyKeys(a, {"element"});
            if (!rest.empty())
                fail(loc, "unexpected " + rest[0]);
            CopyDef c;
            c.name = w[1];
            // Kept apart from the text because the resolver refuses element= on a copied type that
            // is no class, even when its value is empty.
            c.hasElement = a.count("element") != 0;
            c.element = c.hasElement ? a["element"] : "";
            c.loc = loc;
            unit.copies.push_back(c);
            declare(DeclKind::Copy, unit.copies.size() - 1);
        } else {
            fail(loc, "unknown keyword " + key);
        }
    }

    // "(words)" groups after position from; returns them in order.
    std::vector<std::vector<std::string>> groups(const std::string& line, std::size_t from, std::string& before)
    {
        // Takes " Foo (opt nil) (nil)" apart into the text " Foo " and the groups {opt, nil} and
        // {nil}. Groups do not nest: the first closing parenthesis ends one.
        std::vector<std::vector<std::string>> out;
        std::size_t open = line.find('(', from);
        // Without any parenthesis the whole rest of the line goes to before and the result is
        // empty, which callers read as "not registered".
        before = line.substr(from, open == std::string::npos ? std::string::npos : open - from);
        while (open != std::string::npos) {
            std::size_t close = line.find(')', open);
            if (close == std::string::npos)
                fail(loc, "unclosed parenthesis");
            out.push_back(splitWords(line.substr(open + 1, close - open - 1)));
            // Nothing but blanks may stand between or after groups, so a stray word is reported
            // rather than skipped.
            std::size_t next = line.find_first_not_of(' ', close + 1);
            if (next == std::string::npos)
                break;
            if (line[next] != '(')
                fail(loc, "unexpected text after parenthesis");
            open = next;
        }
        return out;
    }

    // Flag words plus, where allowed, ns= and items=.
    void registration(const std::vector<std::string>& words, std::uint16_t& flags, std::optional<NamespaceExpr>& nsOut,
                      std::string& items)
    {
        // Flags are added to what the caller passes in, and nsOut and items stay as they were when
        // their words are absent. The prefixes are tested first because flagWord knows none of
        // them.
        for (const auto& wd : words) {
            if (wd.rfind("ns=", 0) == 0)
                nsOut = ns(wd.substr(3));
            else if (wd.rfind("items=", 0) == 0)
                items = wd.substr(6);
            else if (!flagWord(wd, flags))
                fail(loc, "unknown flag " + wd);
        }
    }

    void portMember(const std::string& line, const std::vector<std::string>& w)
    {
        // back() exists here: the Port block is entered right after a port type is pushed.
        PortDef& p = unit.ports.back();
        const std::string& key = w[0];
        auto need = [&](std::size_t n) {
            if (w.size() < n)
                fail(loc, key + ": missing arguments");
        };
        if (key == "guid") {
            need(2);
            p.guid = w[1];
        } else if (key == "namespace") {
            need(2);
            p.ns = ns(w[1]);
            p.hasNs = true;
        } else if (key == "encoding") {
            need(2);
            // A dash stands for an empty encoding, since an empty word cannot be written in a line
            // split at blanks.
            p.encoding = w[1] == "-" ? "" : w[1];
        } else if (key == "action") {
            need(2);
            // A dash states that there is no action at all, which differs from an action with an
            // empty namespace name.
            p.hasAction = w[1] != "-";
            // Text without a brace is kept literally. Passing it through ns would put the unit's
            // nsbase in front of it.
            if (p.hasAction)
                p.action = w[1][0] == '{' ? ns(w[1]) : NamespaceExpr{"", w[1]};
        } else if (key == "style") {
            need(2);
            if (w[1] != "document" && w[1] != "rpc" && w[1] != "http")
                fail(loc, "style is document, rpc or http");
            p.document = w[1] == "document";
            p.hasStyle = true;
        } else if (key == "details") {
            need(2);
            if (w[1] == "freight")
                p.details = Details::Freight;
            else if (w[1] == "explicit")
                p.details = Details::Explicit;
            else if (w[1] == "none")
                p.details = Details::None;
            else
                fail(loc, "details is freight, explicit or none");
        } else if (key == "op") {
            need(3);
            OpDef op;
            try {
                op.slot = std::stoi(w[1]);
            } catch (const std::exception&) {
                fail(loc, "op needs a slot number");
            }
            op.name = w[2];
            // The two accepted shapes are three words, "op 0 Send", and five, "op 0 Send ->
            // Reply". Anything between or beyond fails.
            if (w.size() == 5 && w[3] == "->")
                op.result = w[4];
            else if (w.size() != 3)
                fail(loc, "op <slot> <Name> [-> <Type>]");
            op.loc = loc;
            p.ops.push_back(op);
        } else if (key == "in" || key == "var" || key == "out") {
            if (p.ops.empty())
                fail(loc, "parameter outside an operation");
            std::string text = line;
            // The mark is cut from the text before the groups are read, because groups refuses
            // words after a parenthesis. Searching from the end removes the mark itself and spares
            // a parameter name that contains the same letters.
            const bool secret = w.back() == "secret";
            if (secret)
                text.erase(text.rfind("secret"));
            std::string before;
            // The keyword is the first word of the line, so its first occurrence is the keyword
            // and not part of a name.
            std::size_t start = text.find(key) + key.size();
            auto g = groups(text, start, before);
            auto head = splitWords(before);
            if (head.size() != 2 || g.size() > 1)
                fail(loc, key + " <name> <Type> [(<words>)]");
            ParamDef prm;
            prm.mode = key == "in" ? ParamMode::In : key == "var" ? ParamMode::Var : ParamMode::Out;
            prm.name = head[0];
            prm.type = head[1];
            // Empty parentheses still register the parameter, with no flags; leaving them out
            // means it is not registered. The freight rules depend on this difference.
            prm.registered = !g.empty();
            prm.secret = secret;
            if (prm.registered)
                registration(g[0], prm.flags, prm.ns, prm.items);
            prm.loc = loc;
            p.ops.back().params.push_back(prm);
        } else if (key == "result") {
            if (p.ops.empty())
                fail(loc, "result outside an operation");
            OpDef& op = p.ops.back();
            std::string before;
            auto g = groups(line, line.find(key) + key.size(), before);
            auto head = splitWords(before);
            // One group gives the return flags. A second one, if present, registers the result as
            // a parameter too.
            if (head.size() != 1 || g.empty() || g.size() > 2)
                fail(loc, "result <Name> (<flags>) [(<words>)]");
            op.hasResultSpec = true;
            op.returnName = head[0];
            // Catch what registration may read from the first group, so that ns= or items= there
            // can be refused; they belong in the second group.
            std::optional<NamespaceExpr> none;
            std::string noItems;
            registration(g[0], op.returnFlags, none, noItems);
            if (none || !noItems.empty())
                fail(loc, "the return flags take no ns= or items=");
            if (g.size() == 2) {
                op.resultParamRegistered = true;
                registration(g[1], op.resultParamFlags, op.resultNs, op.resultItems);
            }
        } else {
            fail(loc, "unknown port type keyword " + key);
        }
    }

    // Sends an indented line to the block that is open. A class line gives a field, an enumeration
    // line one value, and without an open block the line is an error.
    void member(const std::string& line, const std::vector<std::string>& w)
    {
        switch (block) {
        case Block::Port: portMember(line, w); return;
        case Block::Enum:
            if (w.size() != 1)
                fail(loc, "one enumeration value a line");
            unit.enums.back().values.push_back(w[0]);
            return;
        case Block::Class: {
            if (w.size() < 2)
                fail(loc, "<Field> <Type> [flags] [items=<Item>]");
            FieldDef f;
            f.name = w[0];
            f.type = w[1];
            for (std::size_t i = 2; i < w.size(); ++i) {
                // items= and secret are tested before the flag words, since they set members of
                // their own and have no bit.
                if (w[i].rfind("items=", 0) == 0)
                    f.items = w[i].substr(6);
                else if (w[i] == "secret")
                    f.secret = true;
                else if (!flagWord(w[i], f.flags))
                    fail(loc, "unknown flag " + w[i]);
            }
            f.loc = loc;
            unit.classes.back().fields.push_back(f);
            return;
        }
        case Block::None: fail(loc, "indented line outside a declaration");
        }
    }
};

// Calls f for each line with content, passing its number counted from 1 and its indentation in
// blanks. Blank lines and lines whose first character is a hash are skipped but still counted, so
// reported numbers match the file.
template <class F>
void eachLine(const std::string& text, const std::string& file, F f)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        // getline leaves the carriage return of files with CRLF line ends; it would otherwise make
        // a blank line look filled.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#')
            continue;
        // Indentation is measured in blanks alone, so a line led by a tab would pass for a
        // top-level line. The test comes after the skip, which leaves tabs in comment lines
        // allowed.
        if (line.find('\t') != std::string::npos)
            fail({file, n}, "tab character; indent with blanks");
        f(Location{file, n}, line, first);
    }
}

} // namespace

// The keys are the words written after expect in a unit file. Renaming one, or adding one, changes
// what each file has to state.
std::map<std::string, long> Totals::asMap() const
{
    return {{"porttypes", porttypes}, {"operations", operations}, {"methods", methods}, {"params", params},
            {"classes", classes},     {"fields", fields},         {"itemnames", itemnames}, {"enums", enums},
            {"values", values},       {"arrays", arrays},         {"aliases", aliases}};
}

std::vector<NamespaceDef> parseNamespaces(const std::string& text, const std::string& file)
{
    std::vector<NamespaceDef> out;
    eachLine(text, file, [&](const Location& loc, const std::string& line, std::size_t indent) {
        if (indent != 0)
            fail(loc, "unexpected indentation");
        auto w = splitWords(line);
        // The four words have a fixed order, and both values are taken as written after their
        // five-character prefix.
        if (w.size() != 4 || w[0] != "namespace" || w[2].rfind("host=", 0) != 0 || w[3].rfind("path=", 0) != 0)
            fail(loc, "namespace <Name> host=<host> path=<path>");
        for (const auto& d : out)
            if (d.name == w[1])
                fail(loc, "namespace " + w[1] + " given twice");
        std::string path = w[3].substr(5);
        // A dash as path marks a namespace that consists of the host alone; the stored path is
        // then empty and the flag tells it apart.
        const bool hostOnly = path == "-";
        out.push_back({w[1], w[2].substr(5), hostOnly ? std::string() : path, hostOnly});
    });
    return out;
}

// The result is unresolved: kinds, C++ enumerators and effective item names are still to be filled
// in by resolveUnit, and copy lines are still mere references.
UnitDef parseUnit(const std::string& text, const std::string& file)
{
    Parser p;
    p.unit.file = file;
    eachLine(text, file, [&](const Location& loc, const std::string& line, std::size_t indent) {
        // Set before the line is handled, because failures and new declarations both take their
        // location from here.
        p.loc = loc;
        auto w = splitWords(line);
        if (indent == 0)
            p.topLevel(w);
        else
            p.member(line, w);
    });
    // Reached without a name when the text has no lines besides blanks and comments; in all other
    // cases topLevel or member has already failed.
    if (p.unit.name.empty())
        throw Error(file + ": no unit declared");
    return p.unit;
}

// Tests the prefix and not the name, so "xs:foo" passes here and is refused later by schemaKind.
bool isSchemaType(const std::string& type) { return type.rfind("xs:", 0) == 0 || type == "xmldoc"; }

// Throws for an unknown name, without a location, as it has none. kindOf catches this and returns
// nullopt, so that the message can name the field or parameter.
Kind schemaKind(const std::string& type)
{
    static const std::map<std::string, Kind> kinds{
        {"xs:string", Kind::String},   {"xs:int", Kind::Int},         {"xs:long", Kind::Long},
        {"xs:short", Kind::Short},     {"xs:unsignedByte", Kind::UnsignedByte}, {"xs:boolean", Kind::Boolean},
        {"xs:double", Kind::Double},   {"xs:decimal", Kind::Decimal}, {"xs:dateTime", Kind::DateTime},
        {"xs:anyType", Kind::AnyType}, {"xmldoc", Kind::XmlDocument}};
    auto it = kinds.find(type);
    if (it == kinds.end())
        throw Error("unknown schema type " + type);
    return it->second;
}

// Turns a wire value into a C++ enumerator: "Março" becomes Marco and "default" becomes default_.
// Two wire values may end up as the same name, which is left for Resolver::enums to detect.
std::string cppEnumerator(const std::string& wire)
{
    // Latin letters with diacritics (two-byte UTF-8) and their ASCII base letter.
    static const std::map<std::string, char> latin{
        {"\xc3\xa7", 'c'}, {"\xc3\x87", 'C'}, {"\xc3\xa3", 'a'}, {"\xc3\xa1", 'a'}, {"\xc3\xa0", 'a'},
        {"\xc3\xa2", 'a'}, {"\xc3\xa4", 'a'}, {"\xc3\x83", 'A'}, {"\xc3\x81", 'A'}, {"\xc3\x80", 'A'},
        {"\xc3\x82", 'A'}, {"\xc3\xa9", 'e'}, {"\xc3\xaa", 'e'}, {"\xc3\xa8", 'e'}, {"\xc3\x89", 'E'},
        {"\xc3\x8a", 'E'}, {"\xc3\xad", 'i'}, {"\xc3\x8d", 'I'}, {"\xc3\xb3", 'o'}, {"\xc3\xb4", 'o'},
        {"\xc3\xb5", 'o'}, {"\xc3\x93", 'O'}, {"\xc3\x94", 'O'}, {"\xc3\x95", 'O'}, {"\xc3\xba", 'u'},
        {"\xc3\xbc", 'u'}, {"\xc3\x9a", 'U'}, {"\xc3\x9c", 'U'}, {"\xc3\xb1", 'n'}, {"\xc3\x91", 'N'}};
    std::string out;
    for (std::size_t i = 0; i < wire.size();) {
        unsigned char c = static_cast<unsigned char>(wire[i]);
        if (c < 0x80) {
            out += wire[i++];
            continue;
        }
        // The table's keys are two bytes long, so a longer UTF-8 character is not found and the
        // value is refused, as is a lone byte at the end.
        auto it = i + 1 < wire.size() ? latin.find(wire.substr(i, 2)) : latin.end();
        if (it == latin.end())
            throw Error("enumeration value " + wire + " has a letter without an ASCII form");
        out += it->second;
        i += 2;
    }
    // Checked after the letters are replaced, so what remains to fail is a leading digit, a blank,
    // a hyphen or the like.
    if (!identifier(out))
        throw Error("enumeration value " + wire + " is not a name");
    if (cppReserved().count(out))
        out += '_';
    return out;
}

namespace {

// Points into the unit's vector for that kind, so it stays right only while existing entries keep
// their positions.
struct Symbol {
    DeclKind kind;
    std::size_t index;
};

// Returns a reference into the unit, which ends when the vector it points into grows. Take a copy
// before adding declarations.
const std::string& declName(const UnitDef& u, const Decl& d)
{
    static const std::string none;
    switch (d.kind) {
    case DeclKind::Class: return u.classes[d.index].name;
    case DeclKind::Enum: return u.enums[d.index].name;
    case DeclKind::Array: return u.arrays[d.index].name;
    case DeclKind::Alias: return u.aliases[d.index].name;
    case DeclKind::Copy: return u.copies[d.index].name;
    }
    return none;
}

// Writes a namespace for messages in the notation of the unit files, so a reader can compare it
// with the source line.
std::string nsText(const NamespaceExpr& ns) { return ns.name.empty() ? ns.suffix : "{" + ns.name + "}" + ns.suffix; }

// The declared types of a resolved unit by name; an element class stands for
// its numbered class.
class TypeIndex {
public:
    explicit TypeIndex(const UnitDef& u) : unit_(u)
    {
        // emplace keeps the first entry of a name. An element name leads to the same declaration
        // as its class, so either name can be compared.
        for (const auto& d : u.decls) {
            byName_.emplace(declName(u, d), d);
            if (d.kind == DeclKind::Class && !u.classes[d.index].element.empty())
                byName_.emplace(u.classes[d.index].element, d);
        }
    }
    const UnitDef& unit() const { return unit_; }
    const Decl* find(const std::string& name) const
    {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : &it->second;
    }
    // The default branch reads the aliases, so a Copy declaration must not get here; expandCopies
    // has to have run on the unit.
    const std::string& xml(const Decl& d) const
    {
        switch (d.kind) {
        case DeclKind::Class: return unit_.classes[d.index].xml;
        case DeclKind::Enum: return unit_.enums[d.index].xml;
        case DeclKind::Array: return unit_.arrays[d.index].xml;
        default: return unit_.aliases[d.index].xml;
        }
    }
    const NamespaceExpr& ns(const Decl& d) const
    {
        switch (d.kind) {
        case DeclKind::Class: return unit_.classes[d.index].ns;
        case DeclKind::Enum: return unit_.enums[d.index].ns;
        case DeclKind::Array: return unit_.arrays[d.index].ns;
        default: return unit_.aliases[d.index].ns;
        }
    }

private:
    // Held by reference: the unit must outlive the index, and its declarations must not change
    // while the index is in use.
    const UnitDef& unit_;
    std::map<std::string, Decl> byName_;
};

// Whether a type of one unit and a type of another are the same on the wire:
// the same XML name and namespace, and field by field the same names, flags,
// item names, secret marks and (recursively) types. Pairs under comparison
// count as equal, so cycles end.
class WireCompare {
public:
    WireCompare(const TypeIndex& a, const TypeIndex& b) : a_(a), b_(b) {}

    // Empty when equal, else where the two part.
    std::string compare(const std::string& ta, const std::string& tb)
    {
        // Schema types match by their spelling. If one side alone is a schema type the two differ,
        // even when the other is an alias for it.
        if (isSchemaType(ta) || isSchemaType(tb))
            return ta == tb ? std::string() : ta + " against " + tb;
        const Decl* da = a_.find(ta);
        const Decl* db = b_.find(tb);
        if (!da || !db)
            return "unknown type " + (da ? tb : ta);
        if (da->kind != db->kind)
            return ta + " and " + tb + " are types of different kinds";
        // The C++ names may differ, as for twins; what counts is the XML name and the namespace.
        if (a_.xml(*da) != b_.xml(*db) || !(a_.ns(*da) == b_.ns(*db)))
            return ta + " is XML " + nsText(a_.ns(*da)) + " " + a_.xml(*da) + " but " + tb + " is XML "
                   + nsText(b_.ns(*db)) + " " + b_.xml(*db);
        // Entered before the fields are visited. A class Node with a field of type Node meets its
        // own pair again here and returns, which ends the recursion. The set stays filled between
        // calls, so each pair is walked once; a difference is returned by that first walk.
        if (!assumed_.emplace(ta, tb).second)
            return {};
        const UnitDef& ua = a_.unit();
        const UnitDef& ub = b_.unit();
        switch (da->kind) {
        case DeclKind::Class: {
            const auto& ca = ua.classes[da->index];
            const auto& cb = ub.classes[db->index];
            if (ca.fields.size() != cb.fields.size())
                return ta + " has " + std::to_string(ca.fields.size()) + " fields but " + tb + " has "
                       + std::to_string(cb.fields.size());
            // Fields are compared by position, so the same fields in another order count as a
            // difference.
            for (std::size_t i = 0; i < ca.fields.size(); ++i) {
                const auto& fa = ca.fields[i];
                const auto& fb = cb.fields[i];
                const std::string where = ta + "." + fa.name + ": ";
                if (fa.name != fb.name)
                    return ta + " field " + std::to_string(i) + " is " + fa.name + " but " + tb + "'s is " + fb.name;
                if (fa.flags != fb.flags)
                    return where + "other flags than " + tb + "." + fb.name;
                if (fa.items != fb.items)
                    return where + "items " + fa.items + " against " + fb.items;
                if (fa.secret != fb.secret)
                    return where + "the secret mark differs from " + tb + "." + fb.name;
                // Each level puts its own field in front, which gives a path to the spot: "A.b:
                // C.d: xs:int against xs:long".
                if (auto why = compare(fa.type, fb.type); !why.empty())
                    return where + why;
            }
            return {};
        }
        case DeclKind::Enum:
            if (ua.enums[da->index].values != ub.enums[db->index].values)
                return ta + " has other values than " + tb;
            return {};
        case DeclKind::Array: {
            const auto& aa = ua.arrays[da->index];
            const auto& ab = ub.arrays[db->index];
            // Compares the resolved names, so an item name written out equals the same name taken
            // by default. Both units must have been through arrays().
            if (aa.effectiveItemName != ab.effectiveItemName)
                return ta + " items " + aa.effectiveItemName + " against " + ab.effectiveItemName;
            if (auto why = compare(aa.itemType, ab.itemType); !why.empty())
                return ta + " items: " + why;
            return {};
        }
        case DeclKind::Alias:
            // Text comparison is enough, because aliases() accepts nothing but schema types as
            // targets.
            return ua.aliases[da->index].type == ub.aliases[db->index].type ? std::string()
                                                                             : ta + " aliases another type than " + tb;
        case DeclKind::Copy: break;
        }
        return {};
    }

private:
    const TypeIndex& a_;
    const TypeIndex& b_;
    std::set<std::pair<std::string, std::string>> assumed_;
};

// Checks and completes one unit. Its methods note problems and go on, so that a single run reports
// as many as possible; each must therefore cope with what an earlier one left unset.
class Resolver {
public:
    Resolver(UnitDef& u, const std::vector<NamespaceDef>& namespaces) : unit_(u)
    {
        for (const auto& n : namespaces)
            namespaces_.insert(n.name);
    }

    std::vector<std::string> problems;

    void problem(const Location& loc, const std::string& m) { problems.push_back(loc.str() + ": " + m); }

    // Puts an imported declaration in the place of each copy line. The type goes to the end of its
    // vector, while its entry in decls keeps the position of the copy line, so the order of
    // declarations is the file's.
    void expandCopies(const std::vector<UnitDef>& others)
    {
        for (auto& d : unit_.decls) {
            if (d.kind != DeclKind::Copy)
                continue;
            const CopyDef& c = unit_.copies[d.index];
            bool found = false;
            for (const auto& importName : unit_.imports) {
                // Imports are searched in the order of the import lines and the first that
                // declares the name wins; later ones are not looked at.
                auto src = std::find_if(others.begin(), others.end(), [&](const UnitDef& o) { return o.name == importName; });
                if (src == others.end()) {
                    problem(c.loc, "imported unit " + importName + " is not given");
                    continue;
                }
                for (const auto& sd : src->decls) {
                    if (found)
                        break;
                    // Remembers which unit the type came from, so wire can compare the finished
                    // copy with its source.
                    if (sd.kind != DeclKind::Copy && declName(*src, sd) == c.name)
                        unit_.copied.emplace_back(c.name, importName);
                    if (sd.kind == DeclKind::Class && src->classes[sd.index].name == c.name) {
                        ClassDef copy = src->classes[sd.index];
                        // The element class comes from the copy line, also when that names none;
                        // the source's own element class is not taken over.
                        copy.element = c.element;
                        // Problems found later in the copied type then point to the copy line in
                        // this file, the place where it can be changed.
                        copy.loc = c.loc;
                        for (auto& f : copy.fields)
                            f.loc = c.loc;
                        unit_.classes.push_back(copy);
                        // Overwrites the entry being visited. This holds because the loop adds to
                        // the type vectors but leaves decls at its size.
                        d = {DeclKind::Class, unit_.classes.size() - 1};
                        found = true;
                    } else if (sd.kind == DeclKind::Enum && src->enums[sd.index].name == c.name) {
                        unit_.enums.push_back(src->enums[sd.index]);
                        unit_.enums.back().loc = c.loc;
                        d = {DeclKind::Enum, unit_.enums.size() - 1};
                        found = true;
                    } else if (sd.kind == DeclKind::Array && src->arrays[sd.index].name == c.name) {
                        unit_.arrays.push_back(src->arrays[sd.index]);
                        unit_.arrays.back().loc = c.loc;
                        d = {DeclKind::Array, unit_.arrays.size() - 1};
                        found = true;
                    } else if (sd.kind == DeclKind::Alias && src->aliases[sd.index].name == c.name) {
                        unit_.aliases.push_back(src->aliases[sd.index]);
                        unit_.aliases.back().loc = c.loc;
                        d = {DeclKind::Alias, unit_.aliases.size() - 1};
                        found = true;
                    }
                }
                if (found)
                    break;
            }
            if (!found)
                problem(c.loc, "copied type " + c.name + " is not declared in an imported unit");
            if (found && d.kind != DeclKind::Class && c.hasElement)
                problem(c.loc, "only a message type has an element class");
        }
        // Copies that were not found are still in the list. Removing them lets the later steps run
        // and report their own problems.
        unit_.decls.erase(std::remove_if(unit_.decls.begin(), unit_.decls.end(),
                                         [](const Decl& d) { return d.kind == DeclKind::Copy; }),
                          unit_.decls.end());
    }

    // Fills the two lookup tables that find, kindOf and nsOf read, so it has to run after the
    // copies are expanded and before any type name is looked up.
    void symbols()
    {
        auto add = [&](const std::string& name, DeclKind kind, std::size_t index, const Location& loc) {
            if (!identifier(name) || cppReserved().count(name))
                problem(loc, name + " cannot name a type");
            // The first declaration keeps the name, so later lookups give that one even though the
            // second is reported.
            if (!symbols_.emplace(name, Symbol{kind, index}).second)
                problem(loc, "type " + name + " declared twice");
        };
        for (const auto& d : unit_.decls) {
            switch (d.kind) {
            case DeclKind::Class: {
                const auto& c = unit_.classes[d.index];
                add(c.name, DeclKind::Class, d.index, c.loc);
                break;
            }
            case DeclKind::Enum: add(unit_.enums[d.index].name, DeclKind::Enum, d.index, unit_.enums[d.index].loc); break;
            case DeclKind::Array: add(unit_.arrays[d.index].name, DeclKind::Array, d.index, unit_.arrays[d.index].loc); break;
            case DeclKind::Alias: add(unit_.aliases[d.index].name, DeclKind::Alias, d.index, unit_.aliases[d.index].loc); break;
            case DeclKind::Copy: break;
            }
        }
        // Element classes are types of their own name too.
        for (const auto& d : unit_.decls) {
            if (d.kind != DeclKind::Class)
                continue;
            const auto& c = unit_.classes[d.index];
            if (c.element.empty())
                continue;
            // A second pass is needed because an element name must be compared with all type
            // names, including those declared further down.
            if (!identifier(c.element) || cppReserved().count(c.element))
                problem(c.loc, c.element + " cannot name a type");
            if (symbols_.count(c.element) || !elements_.emplace(c.element, d.index).second)
                problem(c.loc, "type " + c.element + " declared twice");
        }
    }

    // Looks through declared names and leaves out element classes. Arrays use this lookup, so an
    // element class cannot be an item type.
    const Symbol* find(const std::string& name) const
    {
        auto it = symbols_.find(name);
        return it == symbols_.end() ? nullptr : &it->second;
    }

    // Kind of a field, parameter or result type; nullopt when unknown.
    std::optional<Kind> kindOf(const std::string& type)
    {
        if (isSchemaType(type)) {
            // Turns the exception into nullopt, which makes an unknown xs: name the same case for
            // callers as an undeclared type.
            try {
                return schemaKind(type);
            } catch (const Error&) {
                return std::nullopt;
            }
        }
        if (elements_.count(type))
            return Kind::Message;
        const Symbol* s = find(type);
        if (!s)
            return std::nullopt;
        switch (s->kind) {
        case DeclKind::Class: return Kind::Message;
        case DeclKind::Enum: return Kind::Enumeration;
        case DeclKind::Array: return Kind::Array;
        // Set by aliases(), which therefore has to run before fields, parameters and results are
        // looked at.
        case DeclKind::Alias: return unit_.aliases[s->index].kind;
        case DeclKind::Copy: break;
        }
        return std::nullopt;
    }

    // An empty name means a literal namespace, which has nothing to look up and passes.
    void checkNs(const NamespaceExpr& ns, const Location& loc)
    {
        if (!ns.name.empty() && !namespaces_.count(ns.name))
            problem(loc, "unknown namespace " + ns.name);
    }

    // Null for schema types and unknown names. The freight rules then leave the namespace unset.
    const NamespaceExpr* nsOf(const std::string& type) const
    {
        if (auto e = elements_.find(type); e != elements_.end())
            return &unit_.classes[e->second].ns;
        const Symbol* s = find(type);
        if (!s)
            return nullptr;
        switch (s->kind) {
        case DeclKind::Class: return &unit_.classes[s->index].ns;
        case DeclKind::Enum: return &unit_.enums[s->index].ns;
        case DeclKind::Array: return &unit_.arrays[s->index].ns;
        case DeclKind::Alias: return &unit_.aliases[s->index].ns;
        case DeclKind::Copy: break;
        }
        return nullptr;
    }

    void aliases()
    {
        for (auto& a : unit_.aliases) {
            checkNs(a.ns, a.loc);
            // xmldoc passes isSchemaType although it is no xs: type, so it has to be excluded by
            // name.
            if (!isSchemaType(a.type) || a.type == "xmldoc")
                problem(a.loc, "alias " + a.name + " must name a schema type");
            else
                a.kind = schemaKind(a.type);
        }
    }

    void enums()
    {
        for (auto& e : unit_.enums) {
            checkNs(e.ns, e.loc);
            if (e.values.empty())
                problem(e.loc, "enumeration " + e.name + " has no values");
            std::set<std::string> wire, cpp;
            // Built anew, so resolving the same unit twice does not append a second list.
            e.cppValues.clear();
            for (const auto& v : e.values) {
                // Two separate checks: the same wire value twice, and different wire values with
                // one C++ name, such as "São" and "Sao", which both become Sao.
                if (!wire.insert(v).second)
                    problem(e.loc, "enumeration " + e.name + " lists " + v + " twice");
                try {
                    e.cppValues.push_back(cppEnumerator(v));
                    if (!cpp.insert(e.cppValues.back()).second)
                        problem(e.loc, "enumeration " + e.name + ": " + v + " clashes with another value");
                } catch (const Error& err) {
                    problem(e.loc, err.what());
                    // A filler keeps cppValues as long as values, so that equal positions still
                    // belong together.
                    e.cppValues.push_back("_");
                }
            }
        }
    }

    void arrays()
    {
        for (auto& a : unit_.arrays) {
            checkNs(a.ns, a.loc);
            std::string def;
            if (isSchemaType(a.itemType)) {
                // Item types an array may have among the schema types; others are reported and
                // leave the item name empty.
                static const std::set<std::string> allowed{"xs:string", "xs:int", "xs:unsignedByte", "xs:anyType"};
                if (!allowed.count(a.itemType)) {
                    problem(a.loc, "array " + a.name + " cannot hold " + a.itemType);
                    continue;
                }
                a.itemKind = schemaKind(a.itemType);
                // Drops "xs:", so an array of xs:string names its items string by default.
                def = a.itemType.substr(3);
            } else if (const Symbol* s = find(a.itemType); s && s->kind == DeclKind::Class) {
                a.itemKind = Kind::Message;
                // For declared types the default is the XML name, which may differ from the name
                // used in the unit file.
                def = unit_.classes[s->index].xml;
            } else if (s && s->kind == DeclKind::Enum) {
                a.itemKind = Kind::Enumeration;
                def = unit_.enums[s->index].xml;
            } else {
                problem(a.loc, "array " + a.name + ": unknown item type " + a.itemType);
                continue;
            }
            // An item= attribute wins over the default. Fields, freight details and comparisons
            // read this result and not itemName.
            a.effectiveItemName = a.itemName.empty() ? def : a.itemName;
        }
    }

    void classes()
    {
        for (auto& c : unit_.classes) {
            checkNs(c.ns, c.loc);
            // Collects the member names of one class. It starts with the class's own name and its
            // element class, since a C++ data member or method cannot bear the name of its class.
            std::set<std::string> members{c.name};
            if (!c.element.empty())
                members.insert(c.element);
            for (std::size_t i = 0; i < c.fields.size(); ++i) {
                auto& f = c.fields[i];
                auto kind = kindOf(f.type);
                if (!kind) {
                    problem(f.loc, c.name + "." + f.name + ": unknown type " + f.type);
                    continue;
                }
                f.kind = *kind;
                if (f.secret && f.kind != Kind::String)
                    problem(f.loc, c.name + "." + f.name + ": only a text field is marked secret");
                if (!identifier(f.name) || cppReserved().count(f.name) || baseMembers().count(f.name))
                    problem(f.loc, c.name + "." + f.name + " cannot name a field");
                // One field takes several names: Nome with opt takes Nome, SetNome and
                // Nome_Specified. A further field called SetNome would clash with the first.
                std::vector<std::string> names{f.name, "Set" + f.name};
                if (f.flags & 1)
                    names.push_back(f.name + "_Specified");
                for (const auto& n : names)
                    if (!members.insert(n).second)
                        problem(f.loc, c.name + "." + f.name + ": member " + n + " clashes");
                if (f.kind == Kind::Array) {
                    // find cannot return null here: kindOf gives Kind::Array for declared arrays
                    // alone.
                    const auto& a = unit_.arrays[find(f.type)->index];
                    // items= on a field repeats the array's item name and must agree with it. An
                    // empty effective name means the array itself was refused, and a second
                    // message would add nothing.
                    if (!f.items.empty() && !a.effectiveItemName.empty() && f.items != a.effectiveItemName)
                        problem(f.loc, c.name + "." + f.name + ": items " + f.items + " but " + a.name + " names its items "
                                           + a.effectiveItemName);
                } else {
                    if (!f.items.empty())
                        problem(f.loc, c.name + "." + f.name + ": items on a field that is no array");
                    // Bit 2 is unb, which makes sense for arrays alone.
                    if (f.flags & 2)
                        problem(f.loc, c.name + "." + f.name + ": unb on a field that is no array");
                }
                // The comparison is by byte value, so capitals come before small letters: Zona may
                // precede ativo. Each field is measured against the one before it, and the first
                // has nothing to compare with.
                if (unit_.ordinalOrder && !c.declaredOrder && i > 0 && !(c.fields[i - 1].name < f.name))
                    problem(f.loc, c.name + "." + f.name + " stands out of ordinal order after " + c.fields[i - 1].name);
            }
        }
    }

    void portTypes()
    {
        std::set<std::string> names;
        for (auto& p : unit_.ports) {
            if (!names.insert(p.name).second)
                problem(p.loc, "port type " + p.name + " declared twice");
            if (!validGuid(p.guid))
                problem(p.loc, p.name + ": guid must read {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
            if (!p.hasNs)
                problem(p.loc, p.name + ": no namespace");
            else
                checkNs(p.ns, p.loc);
            if (p.hasAction)
                checkNs(p.action, p.loc);
            if (!p.hasStyle)
                problem(p.loc, p.name + ": no style");
            std::set<std::string> ops;
            for (std::size_t i = 0; i < p.ops.size(); ++i) {
                auto& op = p.ops[i];
                // Slots must run 0, 1, 2 in file order without gaps. The number is written out so
                // that an operation inserted or removed by mistake shows up.
                if (op.slot != static_cast<int>(i))
                    problem(op.loc, op.name + ": slot " + std::to_string(op.slot) + " where " + std::to_string(i) + " is due");
                // Names are unique within a port type, so overloaded operations are not possible.
                if (!ops.insert(op.name).second)
                    problem(op.loc, "operation " + op.name + " declared twice");
                operation(p, op);
            }
        }
    }

    // Fills in kinds and checks one operation. For freight port types it also derives the result
    // registration, which explicit port types state in a result line.
    void operation(const PortDef& p, OpDef& op)
    {
        for (auto& prm : op.params) {
            auto kind = kindOf(prm.type);
            if (!kind) {
                problem(prm.loc, op.name + "." + prm.name + ": unknown type " + prm.type);
                // Without a kind the rules below have nothing to judge, so the parameter is left
                // at this one message.
                continue;
            }
            prm.kind = *kind;
            if (prm.secret && prm.kind != Kind::String)
                problem(prm.loc, op.name + "." + prm.name + ": only a text parameter is marked secret");
            if (prm.ns)
                checkNs(*prm.ns, prm.loc);
            if (p.details == Details::None && prm.registered)
                problem(prm.loc, op.name + "." + prm.name + ": " + p.name + " registers no operation details");
            if (p.details == Details::Freight)
                freightParam(op, prm);
        }
        if (!op.result.empty()) {
            auto kind = kindOf(op.result);
            if (!kind)
                problem(op.loc, op.name + ": unknown result type " + op.result);
            else
                op.resultKind = *kind;
        }
        if (op.resultNs)
            checkNs(*op.resultNs, op.loc);
        if (p.details != Details::Explicit && op.hasResultSpec)
            problem(op.loc, op.name + ": result lines belong to port types with explicit details");
        if (p.details == Details::Freight) {
            if (op.result.empty()) {
                problem(op.loc, op.name + ": an operation with freight details needs a result");
                return;
            }
            // Derived and not read from the file: an operation Consultar returns ConsultarResult
            // with flags 5, opt and nil, and its result parameter is registered with 4, nil.
            op.returnName = op.name + "Result";
            op.returnFlags = 1 | 4;
            op.resultParamRegistered = true;
            op.resultParamFlags = 4;
            // A schema type has no declared namespace, so resultNs stays unset for it.
            if (const NamespaceExpr* ns = nsOf(op.result))
                op.resultNs = *ns;
            if (op.resultKind == Kind::Array)
                op.resultItems = unit_.arrays[find(op.result)->index].effectiveItemName;
        }
    }

    // The freight platform's rule: the registration follows the parameter's type.
    void freightParam(const OpDef& op, ParamDef& prm)
    {
        const std::string where = op.name + "." + prm.name + ": ";
        // Both values are derived further down, so stating them in the file is refused rather than
        // overwritten.
        if (prm.ns || !prm.items.empty()) {
            problem(prm.loc, where + "ns= and items= follow from the type under freight details");
            return;
        }
        // An array of unsigned bytes counts as a byte stream: it is registered without nil and
        // gets no item name.
        const bool bytes = prm.kind == Kind::Array && unit_.arrays[find(prm.type)->index].itemKind == Kind::UnsignedByte;
        // Flags are compared only if the parameter ought to be registered; for an unregistered one
        // they have no meaning.
        auto want = [&](bool registered, std::uint16_t flags, const char* rule) {
            if (prm.registered != registered || (registered && prm.flags != flags))
                problem(prm.loc, where + rule);
        };
        switch (prm.kind) {
        case Kind::Message: want(true, 4, "a message parameter is registered (nil)"); break;
        case Kind::Array:
            if (bytes)
                want(true, 0, "a byte-stream parameter is registered ()");
            else
                want(true, 4, "an array parameter is registered (nil)");
            break;
        case Kind::String: want(true, 4, "a string parameter is registered (nil)"); break;
        case Kind::Enumeration: want(true, 0, "an enumeration parameter is registered ()"); break;
        case Kind::Int: want(false, 0, "an xs:int parameter is never registered"); break;
        // Here the file decides whether the parameter is registered. If it is, nil must be its one
        // flag.
        case Kind::Boolean:
        case Kind::Decimal:
        case Kind::DateTime:
            if (prm.registered && prm.flags != 4)
                problem(prm.loc, where + "registered only as (nil)");
            break;
        default: problem(prm.loc, where + "no registration rule for " + prm.type); return;
        }
        // Leaves messages, arrays and enumerations, whose namespace comes from the declared type.
        // The excluded kinds are registered without one.
        if (prm.registered && prm.kind != Kind::String && prm.kind != Kind::Boolean && prm.kind != Kind::Decimal
            && prm.kind != Kind::DateTime) {
            if (const NamespaceExpr* ns = nsOf(prm.type))
                prm.ns = *ns;
            if (prm.kind == Kind::Array && !bytes)
                prm.items = unit_.arrays[find(prm.type)->index].effectiveItemName;
        }
    }

    static bool validGuid(const std::string& g)
    {
        // 32 hexadecimal digits, four hyphens and two braces make 38 characters.
        if (g.size() != 38 || g.front() != '{' || g.back() != '}')
            return false;
        for (std::size_t i = 1; i < 37; ++i) {
            // Groups of 8, 4, 4, 4 and 12 digits after the brace at position 0 put the hyphens at
            // 9, 14, 19 and 24.
            bool dash = i == 9 || i == 14 || i == 19 || i == 24;
            if (dash ? g[i] != '-' : !std::isxdigit(static_cast<unsigned char>(g[i])))
                return false;
        }
        return true;
    }

    // Copies, twins and like-named XML types against the imported units.
    void wire(const std::vector<UnitDef>& others)
    {
        const TypeIndex self(unit_);
        // Must be complete before the comparers are made, since those keep references to its
        // elements and a growing vector would move them.
        std::vector<TypeIndex> imports;
        for (const auto& name : unit_.imports)
            for (const auto& o : others)
                if (o.name == name)
                    imports.emplace_back(o);
        // One comparer for each import, at the same position as its index, so a single number
        // selects both.
        std::vector<WireCompare> against;
        for (const auto& idx : imports)
            against.emplace_back(self, idx);
        auto importIndex = [&](const std::string& unitName) -> std::size_t {
            for (std::size_t i = 0; i < imports.size(); ++i)
                if (imports[i].unit().name == unitName)
                    return i;
            // The size serves as "not found", which callers test before indexing.
            return imports.size();
        };

        std::set<std::string> checked;
        for (const auto& [name, from] : unit_.copied) {
            checked.insert(name);
            std::size_t i = importIndex(from);
            if (i == imports.size())
                continue;
            // A copy can still differ from its source: the type names in its fields are looked up
            // in this unit, where one of them may be declared differently.
            if (auto why = against[i].compare(name, name); !why.empty())
                problems.push_back(unit_.file + ": copy " + name + " differs from " + from + "." + name + ": "
                                   + why);
        }

        for (const auto& d : unit_.decls) {
            const std::string& name = declName(unit_, d);
            // Copies were compared above. Aliases are left out, which also lets the choices below
            // treat everything that is neither class nor enumeration as an array.
            if (checked.count(name) || d.kind == DeclKind::Alias)
                continue;
            const std::string twin = d.kind == DeclKind::Class  ? unit_.classes[d.index].twin
                                     : d.kind == DeclKind::Enum ? unit_.enums[d.index].twin
                                                                : unit_.arrays[d.index].twin;
            const Location& loc = d.kind == DeclKind::Class  ? unit_.classes[d.index].loc
                                  : d.kind == DeclKind::Enum ? unit_.enums[d.index].loc
                                                             : unit_.arrays[d.index].loc;
            if (!twin.empty()) {
                std::size_t i = 0;
                // Takes the first import that declares the twin's name; the comparison is then
                // made with that unit alone.
                while (i < imports.size() && !imports[i].find(twin))
                    ++i;
                if (i == imports.size()) {
                    problem(loc, name + ": twin " + twin + " is not declared in an imported unit");
                    continue;
                }
                if (auto why = against[i].compare(name, twin); !why.empty())
                    problem(loc, name + " differs from its twin " + imports[i].unit().name + "." + twin + ": "
                                     + why);
                // A type with a named twin is not searched for by XML name as well.
                continue;
            }
            // Without a twin, any imported type of the same kind with the same XML name and
            // namespace must have the same content, since one wire name then stands for both.
            for (std::size_t i = 0; i < imports.size(); ++i) {
                const UnitDef& other = imports[i].unit();
                for (const auto& od : other.decls) {
                    if (od.kind != d.kind || od.kind == DeclKind::Alias)
                        continue;
                    if (imports[i].xml(od) != self.xml(d) || !(imports[i].ns(od) == self.ns(d)))
                        continue;
                    const std::string& otherName = declName(other, od);
                    if (auto why = against[i].compare(name, otherName); !why.empty())
                        problem(loc, name + " has the XML name and namespace of " + other.name + "." + otherName
                                         + " but differs: " + why);
                }
            }
        }
    }

    // Checks in both directions: each total needs its expect line, and each expect line must name
    // a total. A unit file thus states all eleven, zeros included, and an accidental change to a
    // declaration shows as a wrong count.
    void counts()
    {
        Totals t = totals(unit_);
        auto actual = t.asMap();
        for (const auto& [key, value] : actual) {
            auto it = unit_.expects.find(key);
            if (it == unit_.expects.end())
                problems.push_back(unit_.file + ": expect " + key + " is missing (the unit has " + std::to_string(value) + ")");
            else if (it->second != value)
                problems.push_back(unit_.file + ": expect " + key + " " + std::to_string(it->second) + " but the unit has "
                                   + std::to_string(value));
        }
        for (const auto& [key, value] : unit_.expects)
            if (!actual.count(key))
                problems.push_back(unit_.file + ": unknown expect " + key);
    }

private:
    UnitDef& unit_;
    // Names alone, as checkNs merely asks whether one exists.
    std::set<std::string> namespaces_;
    // Empty until symbols() has run; kept apart from the element classes so that find does not
    // return those.
    std::map<std::string, Symbol> symbols_;
    std::map<std::string, std::size_t> elements_;   // element class -> its numbered class
};

} // namespace

// Changes unit in place, also when it ends by throwing, so a unit that failed should not be used
// further.
void resolveUnit(UnitDef& unit, const std::vector<UnitDef>& others, const std::vector<NamespaceDef>& namespaces)
{
    Resolver r(unit, namespaces);
    // Tested once here, so a wrong base is reported even if no declaration makes use of it.
    if (!unit.nsbase.empty() && std::none_of(namespaces.begin(), namespaces.end(),
                                             [&](const NamespaceDef& n) { return n.name == unit.nsbase; }))
        r.problems.push_back(unit.file + ": unknown nsbase " + unit.nsbase);
    r.expandCopies(others);
    r.symbols();
    // Ahead of classes and port types, because kindOf reads the alias kinds.
    r.aliases();
    r.enums();
    // Ahead of classes and port types, which read the effective item names and item kinds set
    // here.
    r.arrays();
    r.classes();
    r.portTypes();
    // The comparison reads values that an earlier step leaves unset when it finds a problem, so it
    // runs on a unit without any.
    if (r.problems.empty())
        r.wire(others);
    // Wrong totals would often just repeat a problem already listed, so they are counted last.
    if (r.problems.empty())
        r.counts();
    if (!r.problems.empty()) {
        // One Error carries all problems, each on its own line and with its own location.
        std::string all;
        for (const auto& p : r.problems)
            all += p + "\n";
        throw Error(all);
    }
}

// Needs a resolved unit: field kinds, and for freight port types the result registrations, are set
// by the resolver.
Totals totals(const UnitDef& unit)
{
    Totals t;
    t.porttypes = static_cast<long>(unit.ports.size());
    for (const auto& p : unit.ports) {
        t.operations += static_cast<long>(p.ops.size());
        // Such a port type adds its operations but no methods or parameters.
        if (p.details == Details::None)
            continue;
        for (const auto& op : p.ops) {
            // A freight operation counts as a method in any case, an explicit one if it has a
            // result line. A freight operation with one string and one xs:int parameter adds one
            // method and two parameters: the string and the result.
            bool details = p.details == Details::Freight || op.hasResultSpec;
            if (details)
                ++t.methods;
            // Registered parameters count whether or not the operation counts as a method.
            for (const auto& prm : op.params)
                if (prm.registered)
                    ++t.params;
            if (details && op.resultParamRegistered)
                ++t.params;
        }
    }
    // Goes through decls and not the vectors, so leftover copy entries add nothing.
    for (const auto& d : unit.decls) {
        switch (d.kind) {
        case DeclKind::Class: {
            const auto& c = unit.classes[d.index];
            // A class with an element class counts as two types, but its fields are counted once.
            t.classes += c.element.empty() ? 1 : 2;
            t.fields += static_cast<long>(c.fields.size());
            // Counts fields that repeat the item name with items=; an array field without it adds
            // none.
            for (const auto& f : c.fields)
                if (f.kind == Kind::Array && !f.items.empty())
                    ++t.itemnames;
            break;
        }
        case DeclKind::Enum:
            ++t.enums;
            t.values += static_cast<long>(unit.enums[d.index].values.size());
            break;
        case DeclKind::Array: ++t.arrays; break;
        case DeclKind::Alias: ++t.aliases; break;
        case DeclKind::Copy: break;
        }
    }
    return t;
}

} // namespace wsgen
