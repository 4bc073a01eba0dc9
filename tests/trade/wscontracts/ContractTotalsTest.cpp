// Every contract unit in a library's registries: the totals of each unit and of
// the library, the registration order rules, and one registry per library.

#include "trade/wscontracts/WSContracts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using C = soap::RegistrationCall;

// Values are given by position in the tables below, so the order of these counters has to match
// the column heading there and the order in which they are printed.
struct Totals {
    int ports = 0, operations = 0, methods = 0, params = 0, classes = 0, enums = 0, values = 0, arrays = 0, aliases = 0,
        itemNames = 0, invokeOptions = 0;
    // The defaulted comparison covers every counter, so one that is added later takes part in the
    // checks without further code.
    bool operator==(const Totals&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Totals& t)
{
    // The test framework uses this to show a mismatch, in the column order of the expected table.
    // The WS_PamCard row would print as 1/1/1/2/2/0/0/1/0/1/1.
    return o << t.ports << "/" << t.operations << "/" << t.methods << "/" << t.params << "/" << t.classes << "/" << t.enums
             << "/" << t.values << "/" << t.arrays << "/" << t.aliases << "/" << t.itemNames << "/" << t.invokeOptions;
}

// What the registration calls of one library left, unit by unit.
std::map<std::string, Totals> totalsByUnit(const soap::Registries& reg)
{
    std::map<std::string, Totals> out;
    for (const auto& r : reg.log()) {
        // A record refers to a port type or to a type, and its unit comes from whichever is
        // present. The port is tested first, and the type is read only when there is no port.
        const std::string unit(r.port ? r.port->unit : r.type->unit);
        // The first record of a unit creates its entry with all counters at zero.
        Totals& t = out[unit];
        switch (r.call) {
        case C::RegisterInterface:
            ++t.ports;
            // Operations have no registration call of their own, so their number comes from the
            // port type's descriptor. Methods and parameters are counted from their calls.
            t.operations += static_cast<int>(r.port->operationCount);
            break;
        // Default actions are left out of the totals on purpose. The case is listed so that the
        // switch names the call explicitly.
        case C::RegisterDefaultSOAPAction: break;
        case C::RegisterInvokeOptions: ++t.invokeOptions; break;
        case C::RegisterMethodInfo: ++t.methods; break;
        case C::RegisterParamInfo: ++t.params; break;
        case C::RegisterXSClass: ++t.classes; break;
        case C::RegisterXSInfo:
            // One call registers three kinds of type, so the descriptor's kind decides the
            // counter. Whatever is neither an enumeration nor an array is counted as an alias.
            if (r.type->kind == soap::TypeKind::Enumeration) {
                ++t.enums;
                t.values += static_cast<int>(r.type->valueCount);
            } else if (r.type->kind == soap::TypeKind::Array) {
                ++t.arrays;
            } else {
                ++t.aliases;
            }
            break;
        case C::RegisterExternalPropName: ++t.itemNames; break;
        }
    }
    return out;
}

TEST(ContractTotals, EachUnitAndTheLibraryHoldTheirTotals)
{
    //                            ports ops meth params classes enums values arrays aliases items ioDocument
    const std::map<std::string, Totals> expected{
        {"WSCargas", {1, 101, 101, 187, 468, 91, 676, 89, 0, 117, 1}},
        {"WSIntegracaoRavex", {3, 49, 0, 0, 35, 0, 0, 16, 0, 6, 1}},
        {"WS_PamCard", {1, 1, 1, 2, 2, 0, 0, 1, 0, 1, 1}},
        {"WS_CEP", {1, 9, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {"WS_MDE", {1, 9, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {"WSIntegracaoSafeTrace", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"InvoiceCareServices1", {1, 2, 0, 0, 0, 0, 0, 0, 2, 0, 1}},
        {"U_RoterizacaoVisilogWS", {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"U_AverbacaoSeguroATM", {1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"WSNFe", {1, 34, 34, 82, 174, 50, 326, 30, 0, 32, 1}},
        {"WSCTe", {1, 42, 42, 110, 238, 62, 411, 49, 0, 53, 1}},
        {"WSMDFe", {1, 11, 11, 28, 94, 32, 241, 17, 0, 21, 1}},
    };
    soap::Registries reg(wscontracts::namespaceSettings());
    wscontracts::registerAll(reg);
    const auto got = totalsByUnit(reg);
    // The loop below walks only the units that were found. Equal sizes, together with the
    // membership check for each unit, prove that both sets are the same and that no expected unit
    // is absent.
    EXPECT_EQ(got.size(), expected.size());
    Totals library;
    for (const auto& [unit, t] : got) {
        // Stopping here keeps at() on the next line from throwing for a unit that has no expected
        // row.
        ASSERT_TRUE(expected.count(unit)) << unit;
        EXPECT_EQ(t, expected.at(unit)) << unit;
        library.ports += t.ports;
        library.operations += t.operations;
        library.methods += t.methods;
        library.params += t.params;
        library.classes += t.classes;
        library.enums += t.enums;
        library.values += t.values;
        library.arrays += t.arrays;
        library.aliases += t.aliases;
        library.itemNames += t.itemNames;
        library.invokeOptions += t.invokeOptions;
    }
    // These sums are written out separately, so a change in a unit has to be entered both in its
    // row and here. The 14 port types, for example, come from 3 in WSIntegracaoRavex and 1 in each
    // of the other 11 units.
    EXPECT_EQ(library, (Totals{14, 269, 189, 409, 1013, 235, 1654, 204, 2, 230, 9}));
    EXPECT_EQ(reg.invokables().size(), 14u);
    // Each class, enumeration, array and alias must have its own entry, 1454 in all. A smaller
    // size would mean that two registrations had ended up in one entry.
    EXPECT_EQ(reg.remotables().size(), 1013u + 235u + 204u + 2u);
}

// Units in the order the library registers them; within each, port types, then operation
// details, then types; a numbered class before its element class; item names
// right after their class; no type twice, none of another unit.
TEST(ContractTotals, RegistrationOrderHoldsInEveryUnit)
{
    soap::Registries reg(wscontracts::namespaceSettings());
    wscontracts::registerAll(reg);
    const std::vector<std::string> unitOrder{"WSCargas", "WSIntegracaoRavex", "WS_PamCard", "WS_CEP", "WS_MDE",
                                             "WSIntegracaoSafeTrace", "InvoiceCareServices1", "U_RoterizacaoVisilogWS",
                                             "U_AverbacaoSeguroATM", "WSNFe", "WSCTe", "WSMDFe"};
    std::vector<std::string> seenUnits;
    // Turns a call into its stage within a unit: 0 for port types, 1 for operation details and 2
    // for types and their item names. Only the order of the stages matters, not the numbers.
    auto phase = [](C c) {
        switch (c) {
        case C::RegisterInterface:
        case C::RegisterDefaultSOAPAction:
        case C::RegisterInvokeOptions: return 0;
        case C::RegisterMethodInfo:
        case C::RegisterParamInfo: return 1;
        default: return 2;
        }
    };
    // Holds the types met so far, keyed by descriptor address, so equal names in different units
    // stay apart.
    std::map<const soap::TypeDescriptor*, std::size_t> at;
    const auto log = reg.log();
    int lastPhase = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& r = log[i];
        const std::string unit(r.port ? r.port->unit : r.type->unit);
        // A change of unit starts the stages again from 0. A unit that came back after another one
        // would be appended a second time, and the comparison with unitOrder at the end would then
        // fail.
        if (seenUnits.empty() || seenUnits.back() != unit) {
            seenUnits.push_back(unit);
            lastPhase = 0;
        }
        // The stage may stay the same or rise but never fall, so a port type registered after a
        // class of the same unit stops the test.
        ASSERT_GE(phase(r.call), lastPhase) << unit << " " << r.name;
        lastPhase = phase(r.call);
        if (r.call == C::RegisterExternalPropName) {
            // A class with several item names passes because each record only has to share its
            // type with the one just before it. That chain leads back to the class's own
            // registration.
            EXPECT_EQ(log[i - 1].type, r.type) << r.name << "." << r.detail;
            continue;
        }
        // Records of port types and operations carry no type, so the type rules below do not apply
        // to them.
        if (!r.type)
            continue;
        EXPECT_TRUE(at.emplace(r.type, i).second) << r.name << " registered twice";
        if (soap::isElementClass(*r.type)) {
            // The map holds only what came earlier in the log, so finding the base here proves
            // that it was registered first and not merely that it was registered.
            EXPECT_TRUE(at.count(r.type->base)) << r.name << " before its numbered class";
            EXPECT_EQ(r.type->base->unit, r.type->unit);
        }
    }
    EXPECT_EQ(seenUnits, unitOrder);
}

TEST(ContractTotals, EachLibraryRegistersIntoItsOwnRegistriesOnce)
{
    soap::Registries trade(wscontracts::namespaceSettings());
    soap::Registries cash(wscontracts::namespaceSettings());
    wscontracts::registerAll(trade);
    // The size after the first registration is the reference, both for repeating it and for
    // filling the second library.
    const auto size = trade.log().size();
    wscontracts::registerAll(trade);
    EXPECT_EQ(trade.log().size(), size);
    // Asking for a single unit directly must be refused as well, since registerAll has already
    // initialized every one of them.
    for (const auto* unit : wscontracts::allUnits())
        EXPECT_FALSE(trade.initializeUnit(*unit)) << unit->name;

    EXPECT_EQ(cash.log().size(), 0u);
    // Filling the first registries must leave the second ones empty and still able to take the
    // full set. A once-only flag shared by the whole process would make this call do nothing.
    wscontracts::registerAll(cash);
    EXPECT_EQ(cash.log().size(), size);
    for (const char* port : {"INFe", "ICTe", "IMDFe", "SiviraFullWebServiceHttpPost", "ATMWebSvrPortType"}) {
        ASSERT_NE(trade.invokables().find(port), nullptr) << port;
        // Different addresses show that each library owns its entries, even though both were
        // filled from the same units.
        EXPECT_NE(trade.invokables().find(port), cash.invokables().find(port)) << port;
    }
}

} // namespace
