#include "contract/U_Processar_Retorno.h"

#include "db/Field.h"
#include "rtl/Format.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct ColunaRetorno {
    const char* nome;
    const char* modelo;    // the template's expression
    const char* titulo;    // grid caption; nullptr: not shown
};

QString brancos(int n) { return QStringLiteral("'%1'").arg(QString(n, u' ')); }

const std::vector<ColunaRetorno>& colunas()
{
    static const std::vector<ColunaRetorno> c = {
        {"ID", "N", "ID"},
        {"SITUACAO", "26", "Situação"},
        {"NUMERO_TITULO", "26", "Chave Título"},
        {"CGC", "26", "CPF/CNPJ"},
        {"FORNECEDOR", "26", "Nome Fornecedor"},
        {"BANCO", "N", "Banco"},
        {"AGENCIA", "26", "Agência"},
        {"DIGITO_AGENCIA", "26", "Dígito"},
        {"CONTA_CORRENTE", "N", "Conta Corrente"},
        {"DIGITO_CONTA_CORRENTE", "26", "Dígito"},
        {"CAMPO_TOTAL", "51", "Campo Total"},
        {"NUMERO_PAGAMENTO", "26", "Nr. Pagamento"},
        {"VALOR_DOCUMENTO", "N", "Valor Documento"},
        {"VALOR_PAGAMENTO", "N", "Valor Pagamento"},
        {"TIPO_DOCUMENTO", "N", "Tipo Documento"},
        {"FORMA_PAGAMENTO", "N", "Forma Pagamento"},
        {"DATA_VENCIMENTO", "D", "Data Vencimento"},
        {"DATA_PAGAMENTO", "D", "Data Pagamento"},
        {"IR1", "26", "IR1"},
        {"IR2", "26", "IR2"},
        {"IR3", "26", "IR3"},
        {"IR4", "26", "IR4"},
        {"IR5", "26", "IR5"},
        {"TIPO", "1", nullptr},
        {"CODIGO_BANCO", "N", nullptr},
        {"ID_TITULO_PAGAR_MODALIDADE", "N", nullptr},
        {"PROCESSAR", "0", nullptr},
        {"AGENDAMENTO", "0", nullptr},
    };
    return c;
}

}  // namespace

QStringList TF_Processar_Retorno::sqlRetorno()
{
    QStringList l;
    const auto& c = colunas();
    for (size_t i = 0; i < c.size(); ++i) {
        const QString m = QString::fromLatin1(c[i].modelo);
        QString expr;
        if (m == u"N") expr = QStringLiteral("TO_NUMBER(NULL)");
        else if (m == u"D") expr = QStringLiteral("TO_DATE(NULL)");
        else if (m == u"0") expr = QStringLiteral("0");
        else expr = brancos(m.toInt());
        l << QStringLiteral("%1 %2 %3%4").arg(i == 0 ? QStringLiteral("SELECT") : QStringLiteral("      "), expr,
                                               QString::fromLatin1(c[i].nome), i + 1 < c.size() ? QStringLiteral(",") : QString());
    }
    l << QStringLiteral("  FROM DUAL");
    return l;
}

TF_Processar_Retorno::TF_Processar_Retorno(vcl::Component* owner, db::Database& database)
    : vcl::Form(owner, QStringLiteral("F_Processar_Retorno")),
      Q_Banco(database), Q_Retorno(database), DS_Retorno(&Q_Retorno), Q_Ocorrencias(database),
      DS_Ocorrencias(&Q_Ocorrencias), Q_LocalizaPagamento(database)
{
    SetCaption(QStringLiteral("Processar Arquivo Retorno"));
    Q_Banco.setName(QStringLiteral("Q_Banco"));
    Q_Retorno.setName(QStringLiteral("Q_Retorno"));
    Upd_Retorno.setName(QStringLiteral("Upd_Retorno"));
    DS_Retorno.setName(QStringLiteral("DS_Retorno"));
    Q_Ocorrencias.setName(QStringLiteral("Q_Ocorrencias"));
    Q_LocalizaPagamento.setName(QStringLiteral("Q_LocalizaPagamento"));
    for (db::DataSet* q : {static_cast<db::DataSet*>(&Q_Banco), static_cast<db::DataSet*>(&Q_Retorno),
                           static_cast<db::DataSet*>(&Q_Ocorrencias), static_cast<db::DataSet*>(&Q_LocalizaPagamento)})
        q->setOwner(this);

    Q_Banco.SQL().setLines({"SELECT CODIGO_BANCO, NOME, RETORNO_PAGAMENTO_ELETRONICO",
                            "  FROM ZORPA_FIN.BANCO",
                            " WHERE RETORNO_PAGAMENTO_ELETRONICO IS NOT NULL",
                            " ORDER BY CODIGO_BANCO"});
    Q_Retorno.SQL().setLines(sqlRetorno());
    Q_Retorno.setCachedUpdates(true);
    Q_Retorno.setUpdateObject(&Upd_Retorno);
    Q_Ocorrencias.SQL().setLines({"SELECT O.DIGITO_BANCARIO, O.DESCRICAO",
                                  "  FROM ZORPA_FIN.OCORRENCIA_RETORNO O",
                                  " WHERE O.CODIGO_BANCO = :CODIGO_BANCO",
                                  "   AND O.DIGITO_BANCARIO IN (:IR1, :IR2, :IR3, :IR4, :IR5)",
                                  " ORDER BY O.DIGITO_BANCARIO"});
    Q_Ocorrencias.setDataSource(&DS_Retorno);
    Q_LocalizaPagamento.SQL().setLines({"SELECT SEQUENCIAL_ITEM_PAGAMENTO",
                                        "  FROM ZORPA_FIN.ITEM_PAGAMENTO_ELETRONICO",
                                        " WHERE ID_TITULO_PAGAR_MODALIDADE = :id_titulo_pagar_modalidade"});

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Filter = QStringLiteral("Arquivos de retorno (*.ret *.RET *.txt *.TXT);;Todos os arquivos (*)");
    OpenDialog1->Title = QStringLiteral("Arquivo Retorno");

    Label1 = new vcl::Label(this, QStringLiteral("Label1"), QStringLiteral("Banco"), this);
    CB_Banco = new vcl::ComboBox(this, QStringLiteral("CB_Banco"), this);
    Label2 = new vcl::Label(this, QStringLiteral("Label2"), QStringLiteral("Arquivo"), this);
    Edit2 = new vcl::Edit(this, QStringLiteral("Edit2"), this);
    b_arquivo = new vcl::SpeedButton(this, QStringLiteral("b_arquivo"), QStringLiteral("..."), this);
    Label8 = new vcl::Label(this, QStringLiteral("Label8"), QStringLiteral("Confirmação de Agendamento"), this);
    Label8->SetAlignment(Qt::AlignCenter);
    b_le = new vcl::SpeedButton(this, QStringLiteral("b_le"), QStringLiteral("&Ler Arquivo"), this);
    b_processa = new vcl::SpeedButton(this, QStringLiteral("b_processa"), QStringLiteral("&Processa Retorno"), this);
    b_processa->SetEnabled(false);
    Label1->SetFocusControl(CB_Banco);
    Label2->SetFocusControl(Edit2);

    DBGrid1 = new vcl::DBGrid(this, QStringLiteral("DBGrid1"), vcl::GridKind::Grid, this);
    DBGrid1->SetDataSource(&DS_Retorno);
    for (const ColunaRetorno& c : colunas())
        if (c.titulo) DBGrid1->AddColumn(QString::fromLatin1(c.nome), QString::fromUtf8(c.titulo));
    DBGrid2 = new vcl::DBGrid(this, QStringLiteral("DBGrid2"), vcl::GridKind::Grid, this);
    DBGrid2->SetDataSource(&DS_Ocorrencias);
    DBGrid2->AddColumn(QStringLiteral("DIGITO_BANCARIO"), QStringLiteral("Ocorrência"));
    DBGrid2->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    DBGrid2->Columns(1)->SetWidth(420);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    topo->addWidget(Label1, 0, 0);
    topo->addWidget(CB_Banco, 0, 1, 1, 2);
    topo->addWidget(Label2, 1, 0);
    topo->addWidget(Edit2, 1, 1);
    topo->addWidget(b_arquivo, 1, 2);
    topo->setColumnStretch(1, 1);
    raiz->addLayout(topo);
    raiz->addWidget(Label8);
    raiz->addWidget(DBGrid1, 3);
    raiz->addWidget(DBGrid2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(b_le);
    botoes->addWidget(b_processa);
    raiz->addLayout(botoes);
    resize(1000, 640);

    b_arquivo->OnClick = [this](vcl::Component*) { b_arquivoClick(); };
    b_le->OnClick = [this](vcl::Component*) { b_leClick(); };

    Q_Banco.Open();
    for (Q_Banco.First(); !Q_Banco.Eof(); Q_Banco.Next())
        CB_Banco->AddItem(QStringLiteral("%1 - %2").arg(Q_Banco.FieldByName(QStringLiteral("CODIGO_BANCO")).AsString(),
                                                       Q_Banco.FieldByName(QStringLiteral("NOME")).AsString()));
    if (CB_Banco->count() > 0) CB_Banco->SetItemIndex(0);
}

QString TF_Processar_Retorno::ExportRetorno() const
{
    const int i = CB_Banco->ItemIndex();
    if (i < 0 || !Q_Banco.Active()) return {};
    return Q_Banco.valueAt(i, Q_Banco.FieldByName(QStringLiteral("RETORNO_PAGAMENTO_ELETRONICO")).Index()).toString();
}

void TF_Processar_Retorno::b_arquivoClick()
{
    OpenDialog1->FileName = Edit2->Text();
    if (OpenDialog1->Execute()) Edit2->SetText(OpenDialog1->FileName);
}

void TF_Processar_Retorno::b_leClick()
{
    const QString exportacao = ExportRetorno();
    if (exportacao.isEmpty() || !OnLeRetorno) return;
    OnLeRetorno(exportacao);
}

QStringList TF_Processar_Retorno::Linhas()
{
    QStringList r;
    if (!Q_Retorno.Active()) return r;
    const auto& c = colunas();
    QStringList cab;
    for (const ColunaRetorno& k : c) cab << QString::fromLatin1(k.nome);
    r << cab.join(u'|');
    for (int i = 0; i < Q_Retorno.RecordCount(); ++i) {
        QStringList linha;
        for (const ColunaRetorno& k : c) {
            db::Field& f = Q_Retorno.FieldByName(QString::fromLatin1(k.nome));
            linha << f.displayTextOf(Q_Retorno.valueAt(i, f.Index()));
        }
        r << linha.join(u'|');
    }
    return r;
}
