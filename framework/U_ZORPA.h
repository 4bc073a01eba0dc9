#pragma once
// Database routines every feature uses: single values, row identifiers from
// sequences, the server clock, pending changes of a record, the key lists of
// ZORPA.CLAUSULA_IN, the hand-over of DBSync and a few window utilities; and
// their twins (suffix XE) on the second connection Global_Library.DBXConnection.
//
// Each routine runs its own short-lived query on "Data_Base" (the host's
// session after DBSync) and frees it, also on failure; errors reach the caller
// unless said otherwise. Table, key column, sequence and setting names are
// checked to be identifiers; the column and condition texts are pasted as the
// calling code gives them and must never carry what a user typed.

#include "db/Param.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"

#include <QString>
#include <memory>

class QPixmap;

namespace db {
class DataSet;
}
namespace vcl {
class Control;
}

namespace fw {

QString RetornaNomeEmpresa(double codigo_empresa);      // "<Todas>" for a code <= 0, without a query
std::unique_ptr<QPixmap> RetornaLogotipoEmpresa();      // nullptr when none or on any error
QString RetornaUsuarioBanco();
// SELECT <coluna> FROM <tabela> WHERE <chave> = :1 [AND (<condicao>)]; null when no row.
rtl::Variant BuscaValorCampo(const QString& tabela, const QString& coluna, const QString& campoChave,
                             const QString& condicao, const rtl::Variant& valorChave);
// One parameter per result column (name, type, value as text); nullptr when no row.
std::unique_ptr<db::ParamList> BuscaValoresRegistro(const QString& tabela, const QString& colunas,
                                                    const QString& campoChave, const QString& condicao,
                                                    const rtl::Variant& valorChave);
rtl::Variant RetornaConfiguracao(const QString& coluna);  // null when the settings table has no row
rtl::Variant RetornaEmpresaAtual();                       // integer
double ProximoSequencial(const QString& sequencia);       // "Sequence <nome> não existe!" on any failure
rtl::TDateTime DataHoraServidor();
bool RegistroAlterado(const db::DataSet* query);
void LimpaClausulaIn(int chave);
// The column by the value's kind (numbers NUMERO, dates DATA, strings CARACTER);
// "Tipo de dado inválido!" for any other kind.
void InsereClausulaIn(int chave, const rtl::Variant& valor);
int RetornaEmpresaMatriz(double codigo_empresa);          // 0 when none
// The user's denials, as the host's permission functions answer them for the
// connected user (a flag is set when its function returns 1).
struct PermissoesUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
PermissoesUsuario LePermissoesUsuario();
int EntidadeAtiva(double id_entidade);                    // 0 when no row (inactive)
// The host's hand-over rows as "name=value" lines (rows deleted afterwards).
QString CopiaSessaoBDE();
QString NomeEstacao();
QString TextoEmLinhaUnica(const QString& texto);
void HabilitaControles(vcl::Control* container, bool habilita);
void FocaControle(vcl::Control* controle);
rtl::Variant IIf(const rtl::Variant& condicao, const rtl::Variant& verdadeiro, const rtl::Variant& falso);

// ---- twins on Global_Library.DBXConnection (which must exist and be connected)
std::unique_ptr<QPixmap> RetornaLogotipoEmpresaXE();
QString RetornaUsuarioBancoXE();
// Binds the key as it is; the result is the value as text (null when no row).
rtl::Variant BuscaValorCampoXE(const QString& tabela, const QString& coluna, const QString& campoChave,
                               const QString& condicao, const rtl::Variant& valorChave);
std::unique_ptr<db::ParamList> BuscaValoresRegistroXE(const QString& tabela, const QString& colunas,
                                                      const QString& campoChave, const QString& condicao,
                                                      const rtl::Variant& valorChave);
rtl::Variant RetornaConfiguracaoXE(const QString& coluna);
rtl::Variant RetornaEmpresaAtualXE();
double ProximoSequencialXE(const QString& sequencia);
rtl::TDateTime DataHoraServidorXE();
PermissoesUsuario LePermissoesUsuarioXE();
bool RegistroAlteradoXE(const db::DataSet* query);
void LimpaClausulaInXE(int chave);
void InsereClausulaInXE(int chave, const rtl::Variant& valor);

}  // namespace fw
