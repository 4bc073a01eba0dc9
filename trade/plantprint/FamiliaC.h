#pragma once
// Family C: the certificates and transit guides that print the report rows
// at a running line counter, mark the selected orders' entry lots once
// before the rows, keep page totals, and close every page with a page block
// (a procedure of the member's own or a header block of the window).
//
// One driver (ImprimeFamiliaC) runs every member; a member is a descriptor
// (MembrosFamiliaC.cpp): its body geometry for the state it reads, how the
// body ends (observation pieces and asterisk fill, memo lines, memo pieces
// or one single page), where "CONTINUA..." goes, and its page procedure.

#include "trade/plantprint/Nucleo.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace certificado {

class RotinaC;

// The body of a member's page; columns are final (offset included).
struct CorpoC {
    int primeiraLinha = 0;      // first body line; the line counter starts there
    int linhasPorPagina = 0;    // page break when counter - first line reaches it
    int quebraObservacao = 0;   // the same count among observation pieces and for the fill (0: linhasPorPagina)
    int descricao = 0, peso = 0, quantidade = 0, larguraQuantidade = 9, natureza = 0;
    int colunaObservacao = 0;   // observation pieces, fill and memo lines
    int colunaAsteriscos = 0;   // the asterisk line after the rows of the memo-line forms
    int larguraObservacao = 0;  // piece and fill width; asterisks after the rows in the memo-line forms
    int colunaContinua = 0;     // "CONTINUA..." (0: none)
};

struct MembroC {
    // How the body ends after the rows.
    enum Forma {
        Preenchida,   // observation pieces asterisk-padded, then asterisks to the end of the body
        LinhasMemo,   // one asterisk line, then "OBS : " and the lines of Memo1; no fill
        PecasMemo,    // the Gravona certificate: asterisks, up to three memo pieces, "FINALIZADO   "
        PaginaUnica,  // the Dravane guide: no page break at all
    };
    enum Juncao { ComBranco, SemSeparador, SoMemo };   // edObsGeral, Memo1, DBMemo1
    enum Consignatario { EditOuLinha, Linha, EditAparadoOuLinha };

    QString rotina = {};
    Forma forma = Preenchida;
    bool verificaComestivel = false;
    QString tagComestivel = {};   // program tag after the SELECT of the edible check
    QString tagLotes = {};        // program tag after the SELECT of the lot-marking block
    CorpoC (*corpo)(const RotinaC& rotina) = nullptr;
    void (*pagina)(RotinaC& rotina) = nullptr;
    Juncao juncao = ComBranco;
    Consignatario consignatario = EditOuLinha;
    int corteConsignatario = 0;          // first-row consignee cut to this length (0: whole)
    bool continuaNaUltimaLinha = false;  // "CONTINUA..." of a row break on the last row line, after the counter went back
    bool zeraTotaisNaMemo = false;       // memo-line breaks also clear the page totals
    bool linhaValidade = false;          // a production and validity line under a row (CheckBox1)
};

// The state of one call, shared by the driver and the member's page procedure.
class RotinaC {
public:
    RotinaC(const MembroC& membro, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente);
    void executa();

    TF_CertificadoInspecao& w() const { return **janela_; }
    const Ambiente& ambiente() const { return amb_; }
    const MembroC& membro() const { return m_; }
    db::Field& campo(const QString& nome) const;
    QString col(const QString& nome) const;

    // ImpF with the default colour.
    void imp(int linha, int coluna, const QString& texto, dm::TFonte fonte = dm::comp17);
    // The body of the page: its line counter (`linha`) and page totals.
    nucleo::Folha& f() { return *folha_; }

    int comestivel = 0;               // COMESTIVEL of the edible check
    QString letra;                    // "G" or "C"
    QString consignatario, destino;   // first row (consignee by the member's rule)
    QString remetente, embarcador;    // edit when its trimmed text is not empty, else the first row
    rtl::TDateTime emissao = 0;       // edit_data_emissao when above 0, else today
    CorpoC corpo;

private:
    void linhaValidade();
    void guardaNaJanela();
    bool quebraSeCheia(int limite, bool zeraTotais, bool continua);
    void verificaComestivelDosPedidos();
    QString observacao() const;
    void fimPreenchido();
    void fimLinhasMemo(const QString& memo);
    void fimPecasMemo();

    const MembroC& m_;
    TF_CertificadoInspecao* const* janela_;
    const Ambiente& amb_;
    std::optional<nucleo::Folha> folha_;
    int linhasImpressas_ = 0;
};

// The edible check's statement lines, with the member's program tag.
QStringList linhasVerificaComestivelC(const QString& tag);

void ImprimeFamiliaC(const MembroC& membro, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente);

// The members.
const MembroC& MembroCertificadoZelmar();
const MembroC& MembroGuiaZelmar();
const MembroC& MembroCertificadoNastova();
const MembroC& MembroGuiaNastova();
const MembroC& MembroCertificadoPelvora();
const MembroC& MembroGuiaPelvora();
const MembroC& MembroCertificadoFenwara();
const MembroC& MembroGuiaFenwara();
const MembroC& MembroCertificadoGravona();
const MembroC& MembroGuiaGravona();
const MembroC& MembroGuiaBervan();
const MembroC& MembroGuiaBervanGelmora();
const MembroC& MembroGuiaDravane();

// The routines the exports call with the address of the host's variable.
void ImprimeCertificadoSanitarioZelmar(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoZelmar(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioNastova(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoNastova(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioPelvora(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoPelvora(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioFenwara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoFenwara(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioGravona(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoGravona(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoBervan(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoBervanGelmora(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoDravane(TF_CertificadoInspecao** janela, const Ambiente& ambiente);

}  // namespace certificado
