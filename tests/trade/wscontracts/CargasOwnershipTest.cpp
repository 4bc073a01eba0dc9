// A message owns its nested messages, decimals, date-times and array elements:
// one destroy frees the whole tree once (run under ASan for the byte-level check).

#include "trade/wscontracts/WSCargas.h"
#include "trade/wscontracts/WSContracts.h"

#include <gtest/gtest.h>

using namespace WSCargas;

namespace {

// Sets every field of m: nested messages down to depth, arrays of messages
// with two items around a nil slot.
long fill(soap::Remotable& m, int depth)
{
    // Counts the messages created below m, not m itself, so a caller adds one for the root. With
    // depth 1, a message holding one nested message and one array of messages gives 1 + 2 = 3.
    long created = 0;
    for (std::size_t i = 0; i < m.fieldCount(); ++i) {
        const soap::FieldDescriptor& f = m.fieldInfo(i);
        switch (f.kind) {
        case soap::FieldKind::Message: {
            // Ends the recursion: at depth 0 nested messages stay unset, and so do arrays of
            // messages.
            if (depth == 0)
                break;
            auto child = soap::Remotable::create(*f.type);
            created += 1 + fill(*child, depth - 1);
            m.assign(i, std::move(child));
            break;
        }
        case soap::FieldKind::Decimal: m.assign(i, std::optional<soap::XsDecimal>(soap::XsDecimal("1.5"))); break;
        case soap::FieldKind::DateTime:
            m.assign(i, std::optional<soap::XsDateTime>(soap::XsDateTime("2024-01-02T03:04:05")));
            break;
        case soap::FieldKind::Array:
            if (f.type->itemKind == soap::FieldKind::Message && depth > 0) {
                soap::MessageArray items;
                for (int k = 0; k < 3; ++k) {
                    // The middle slot is nil and isn't counted; it shows that an empty slot
                    // neither adds an instance nor upsets the release.
                    if (k == 1) {
                        items.emplace_back();
                        continue;
                    }
                    auto item = soap::Remotable::create(*f.type->itemType);
                    created += 1 + fill(*item, depth - 1);
                    items.push_back(std::move(item));
                }
                m.assign(i, std::move(items));
            } else if (f.type->itemKind == soap::FieldKind::String) {
                m.assign(i, std::vector<std::string>{"a", "b"});
            }
            break;
        // Fields of other kinds are left unset and don't affect the count.
        default: break;
        }
    }
    return created;
}

TEST(CargasOwnership, DestroyingALoadIntegrationMessageFreesTheWholeTreeOnce)
{
    soap::Registries reg(wscontracts::namespaceSettings());
    wscontracts::registerAll(reg);
    const long base = soap::Remotable::liveInstances();
    {
        auto carga = std::make_unique<CargaIntegracao2>();
        const long created = fill(*carga, 2);
        // A lower bound of 99, so the test can't pass on a tree that was hardly filled.
        EXPECT_GT(created, 85 + 7 * 2);
        // The extra one is carga itself, which fill() doesn't count.
        EXPECT_EQ(soap::Remotable::liveInstances() - base, created + 1);
        EXPECT_TRUE(carga->Transbordo_Specified());
        EXPECT_EQ(carga->Transbordo()[1], nullptr);
        // Slot 2 was filled with depth 1 left, enough for one more level, so its Navio exists.
        EXPECT_NE(carga->Transbordo()[2]->Navio(), nullptr);
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), base);
}

TEST(CargasOwnership, TrailersOfTrailersAndChainsOfPartiesAreFreedFromTheRoot)
{
    const long base = soap::Remotable::liveInstances();
    {
        Veiculo4 truck;
        ArrayOfVeiculo2 trailers;
        for (int i = 0; i < 2; ++i) {
            auto trailer = std::make_unique<Veiculo4>();
            ArrayOfVeiculo2 second;
            // The array takes both classes: a Veiculo2 here, a Veiculo4 in the outer list.
            second.push_back(std::make_unique<Veiculo2>());   // the element class stands for its numbered class
            second[0]->SetProprietario(std::make_unique<Proprietario2>());
            trailer->SetReboques(std::move(second));
            trailers.push_back(std::move(trailer));
        }
        truck.SetReboques(std::move(trailers));
        // The truck, plus two trailers with a second trailer and an owner each: 1 + 2 * 3 = 7.
        // Messages on the stack count too.
        EXPECT_EQ(soap::Remotable::liveInstances() - base, 7);

        NotaFiscal5 nota;
        auto emitente = std::make_unique<Pessoa2>();
        auto endereco = std::make_unique<Endereco2>();
        auto cidade = std::make_unique<Localidade2>();
        cidade->SetPais(std::make_unique<Pais2>());
        cidade->SetRegiao(std::make_unique<Regiao2>());
        endereco->SetCidade(std::move(cidade));
        emitente->SetEndereco(std::move(endereco));
        nota.SetEmitente(std::move(emitente));
        EXPECT_EQ(nota.Emitente()->Endereco()->Cidade()->Pais_Specified(), true);
        // Six more: nota, emitente, endereco, cidade, and the Pais and Regiao below it.
        EXPECT_EQ(soap::Remotable::liveInstances() - base, 13);

        // Replacing a nested object frees the one it held; so does replacing an array slot.
        nota.SetEmitente(std::make_unique<Pessoa2>());
        // The old party goes with its address, city, country and region, five in all, and one new
        // party comes in: 13 - 5 + 1 = 9.
        EXPECT_EQ(soap::Remotable::liveInstances() - base, 9);
        truck.Reboques().set(0, nullptr);
        // Slot 0 held a trailer, its second trailer and the owner of that one: 9 - 3 = 6. The slot
        // itself stays, now nil.
        EXPECT_EQ(soap::Remotable::liveInstances() - base, 6);
    }
    EXPECT_EQ(soap::Remotable::liveInstances(), base);
}

} // namespace
