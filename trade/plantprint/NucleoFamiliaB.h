#pragma once
// What the family-B certificates and transit guides share beyond the print
// kernel (Nucleo.h): the memo as the window's control wraps it, the
// observation strategies, and the look-ups of the load.
//
// Every routine works on a copy of the window's memo: nothing here writes a
// member of the host's window but the plain fields the window routines own.

#include "trade/plantprint/Nucleo.h"

#include <QString>
#include <functional>
#include <vector>

namespace certificado::familiab {

using namespace Qt::StringLiterals;
using namespace nucleo;

// Characters per line of the window's memo "Observações Corpo": the memo
// wraps longer lines at a blank, as the control shows them.
constexpr int kLarguraMemo = 72;

struct LinhaMemo {
    QString texto;
    int inicio = 0;   // position of its first character in the memo's text
};
// The memo's lines as the control counts them (wrapped lines included).
std::vector<LinhaMemo> LinhasMemo(const QString& texto, int largura = kLarguraMemo);
// The text up to the start of line `n` (0-based): the first n lines kept.
QString PrimeirasLinhas(const QString& texto, int n, int largura = kLarguraMemo);

// Fixed pieces of `largura` characters of `texto`: the first three while the
// trimmed length passes 1, `largura` and 2 x `largura`, then on while the
// text has more to print (onto further pages); `quebra` runs before a piece
// when the page is full.
void PecasFixas(Folha& f, const QString& texto, int tamanho, int largura, int coluna, dm::TFonte fonte,
                const std::function<void()>& quebra);

// Rows of `largura` characters consumed from `texto`, a row shorter than
// `largura` filled with "X" (an exhausted text gives rows of X), printed
// while `continua()` holds; `quebra` runs when the page (of `capacidade`
// lines) is full before a row.
void LinhasComX(Folha& f, QString& texto, int largura, int coluna, dm::TFonte fonte, int capacidade,
                const std::function<bool()>& continua, const std::function<void()>& quebra);

using Opt = std::optional<QString>;

QString Vias(double valor);                            // "00"
QString Graus(const TEdit& valor, const TEdit& unidade);
QString Asteriscos(int n);
inline const QString kDiversos = u"DIVERSOS"_s;

// The sender of the CORVELLA loads is company 3 (RazaoSocialEmpresa3), their
// shipper this one.
bool Corvella(const QString& remetente);
inline const QString kEmbarcadorCorvella = u"FRIGORIFICO LINTARA LTDA"_s;

// The sender and shipper of the current row; CORVELLA's are company 3 and
// the Lintara shipper. With `digitados`, an edit of the window with text
// wins over the row's value (not over CORVELLA's).
struct Expedicao {
    QString remetente, embarcador;
};
Expedicao RemetenteEmbarcador(const Folha& f, db::Database& base, const TF_CertificadoInspecao* digitados = nullptr);

// The asterisk line after the products: when the memo has text or fewer than
// `limite` lines of the area are used, and only under products of this page
// (a full page closes first).
void Separador(Folha& f, bool memoComTexto, int limite, int coluna, int tamanho, dm::TFonte fonte,
               const std::function<void()>& quebra);

// The day, month and year of `data`: DIA, MES (its name), ANO2 and ANO4.
void Datas(rtl::TDateTime data, Valores& v);

// The values most closing blocks show, as the window and the row stand:
// SERIE, GRAUS, TEMPERATURA ("Temp.: " and the degrees), DESTINO_OU_DIVERSOS,
// HORA_LACRE (blank without one) and HORA_LACRE_DIGITADA (only when typed),
// LACRE_SIF (the seal and the plant), VIAS and VIAS_DIGITADAS (only above 0),
// and the date names of `data` when there is one.
void ValoresComuns(const TF_CertificadoInspecao& j, const Folha& f, std::optional<rtl::TDateTime> data, Valores& v);

// The values of the loose window's blocks: what the user typed there and
// the date names of `hoje`.
void ValoresAvulsa(const TF_CertificadoInspecaoAvulsa& j, rtl::TDateTime hoje, Valores& v);

// At an invoice change the block closes the previous invoice's document on
// that invoice's last row and the next document starts on a new page; true
// when the invoice changed (`nota` then holds the new one).
bool TrocaDeNota(Folha& f, const Bloco& bloco, double& nota);

// The key list of the selected orders: key 0 of ZORPA.CLAUSULA_IN emptied
// and filled with SEQUENCIAL_PEDIDO of every selected row of DBGrid2.
void SelecionaPedidos(TF_CertificadoInspecao& janela, db::Database& base);

// The sender of the CORVELLA loads: company 3's legal name.
QString RazaoSocialEmpresa3(db::Database& base);

// The company's billing date: false when the lookup fails or gives no row.
bool DataFaturamento(db::Database& base, const QString& codigoEmpresa, rtl::TDateTime& data);

// The database server's clock.
rtl::TDateTime DataHoraServidor(db::Database& base);

}  // namespace certificado::familiab
