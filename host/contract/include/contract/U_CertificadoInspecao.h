#pragma once
// The host's certificate windows as every plant print routine reaches them:
// the components the routines read (queries, the two dot-matrix reports, the
// values of the edits, check boxes, radio group and memo) and the window's
// plain fields. The print routines receive the address of the host's
// variable that holds the window and never create, show or free it.
//
// The contract holds values, not widgets: the host's screen copies what the
// user chose and typed into these members before it calls a routine, so the
// routines (and their tests) run without a display.

#include "db/Database.h"
#include "db/Query.h"
#include "dotmatrix/RDprint.h"
#include "rtl/DateTime.h"

#include <QString>
#include <QStringList>

namespace certificado {

using namespace Qt::StringLiterals;

struct TEdit {
    QString Text;
};

// Memo text with its line breaks as CR LF, as the routines count them (an
// observation is sliced by characters, line breaks included).
class TMemo {
public:
    QString Text() const { return text_; }
    void SetText(const QString& texto)
    {
        QString t = texto;
        t.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
        t.replace(u"\n"_s, u"\r\n"_s);
        text_ = t;
    }

private:
    QString text_;
};

struct TRadioGroup {
    QString Caption;
    QStringList Items;
    int ItemIndex = 0;
};

struct TCheckBox {
    QString Caption;
    bool Checked = false;
};

struct TDateEdit {
    rtl::TDateTime Date = 0;   // 0 or less: empty
};

struct TTimeEdit {
    rtl::TDateTime Time = 0;   // 0: empty
};

struct TNumberEdit {
    double Value = 0;
};

// Multi-select grid: how many rows the user selected and which (record
// numbers of its query, 1-based, in the order they were selected).
struct TDBGrid {
    int SelectedCount = 0;
    QList<int> SelectedRows;
};

class TF_CertificadoInspecao {
public:
    // The queries run on the host's database; the reports start at the
    // window's design geometry.
    explicit TF_CertificadoInspecao(db::Database& database)
        : Q_Relatorio(database), Q_Empresa(database), Q_Pedidos(database), Q_Verifica_Imprime_Dados(database),
          Q_SIF(database)
    {
        DevudeRadioGroup1.Caption = u"Documentos"_s;
        DevudeRadioGroup1.Items = {u"Guia de Trânsito"_s, u"Certificado Sanitário"_s,
                                   u"Certificado Adicional"_s};
        CheckBox1.Caption = u"Imprime Data de Validade"_s;
        CheckBox2.Caption = u"Com Desdobramento de Transferência"_s;
        edGrau1.Text = u"0"_s;
        edGrau2.Text = u"GRAUS"_s;
    }
    TF_CertificadoInspecao(const TF_CertificadoInspecao&) = delete;
    TF_CertificadoInspecao& operator=(const TF_CertificadoInspecao&) = delete;
    virtual ~TF_CertificadoInspecao() = default;

    db::Query Q_Relatorio;                // the report rows, one per printed product line
    db::Query Q_Empresa;                  // the chosen company: CIDADE, NOME_EMPRESA
    db::Query Q_Pedidos;                  // the orders of the load list
    db::Query Q_Verifica_Imprime_Dados;   // ZORPA_VEN.PARAMETROS of the company
    db::Query Q_SIF;                      // distinct SIF numbers of the selected orders' lots
    TDBGrid DBGrid2;

    dm::TRDprint RDprint1{44, 136, dm::TLPP::Seis, dm::TTamanhoFonte::S17cpp};
    dm::TRDprint RDprint2{50, 92, dm::TLPP::Seis, dm::TTamanhoFonte::S10cpp};

    TRadioGroup DevudeRadioGroup1;        // 0 "G", 1 and 2 "C"
    TEdit edSerie, edGrau1, edGrau2;
    TNumberEdit edVias;
    TEdit edit_notas, edit_consignatario, edit_destino, edit_embarcador, edit_remetente;
    TDateEdit edit_data_emissao;
    TTimeEdit DevudeDateTimeEdit3;        // hour of sealing
    TEdit EdtSIF;
    TCheckBox CheckBox1;                  // "Imprime Data de Validade"
    TCheckBox CheckBox2;                  // "Com Desdobramento de Transferência"
    TEdit edtPontoEmbarque, edtMarca, edtEstabelecimentoOrigem, edtRemetente, edtEmbarcador;
    TMemo Memo1;                          // "Observações Corpo"
    TEdit edObsGeral;
    TMemo DBMemo1;                        // the order's observation, as the data memo shows it

    // Plain fields.
    int nColunaInicial = 0;
    bool bDiversos = false;
    bool bDiversosVerificado = false;
    QString vConsignatarioInicial;
    QString vConsignatarioAtual;
    QString vDestinoInicial;
    QString vDestinoAtual;
    double nQuantidadeTotalCabecalho = 0;
    double nPesoTotalCabecalho = 0;
    QString vConsignatarioPrimeiraLinha;
    QString vDestinoPrimeiraLinha;
    double nTotalQuantidade = 0;
    double nTotalPeso = 0;
    int nNumeroCertificado = 0;
    int nQuantidadePedidos = 0;
    // The Nastova guide's second form: a 12-line product area from line 16
    // instead of 9 lines from line 15 (a box of the host's window).
    bool bLayoutAlternativo = false;
};

class TF_CertificadoInspecaoAvulsa {
public:
    explicit TF_CertificadoInspecaoAvulsa(db::Database& database) : Q_Certificado_Avulsa(database), Q_Empresa(database) {}
    TF_CertificadoInspecaoAvulsa(const TF_CertificadoInspecaoAvulsa&) = delete;
    TF_CertificadoInspecaoAvulsa& operator=(const TF_CertificadoInspecaoAvulsa&) = delete;
    virtual ~TF_CertificadoInspecaoAvulsa() = default;

    db::Query Q_Certificado_Avulsa;   // ZORPA_VEN.TEMP_CERTIFICADO_AVULSA: DESCRICAO, PESO, VOLUME, NATUREZA
    db::Query Q_Empresa;              // DESCRICAO_CIDADE
    dm::TRDprint RDprint1{44, 136, dm::TLPP::Seis, dm::TTamanhoFonte::S17cpp};
    TMemo Memo1;
    // Edit8 invoice, Edit9 series, Edit12 shipping point, Edit13 sender,
    // Edit1 brand, Edit2 consignee, Edit14 origin, Edit15 shipper, Edit3 means
    // of transport, Edit4 destination, Edit5 hour of sealing, Edit6 seal
    // number, Edit7 copies, Edit10 and Edit11 degrees value and unit.
    TEdit Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14, Edit15;
};

}  // namespace certificado
