#pragma once
// Family A: the sanitary certificate and the transit guide that fill a
// plant's pre-printed form line by line. One procedure for every plant; what
// differs from plant to plant is a profile (PerfisFamiliaA.cpp): the two page
// layouts with every printed position, and a few switches.
//
// Terms: B is the first product line of a page, A the number of product
// lines; N observation lines of W characters are reserved at the bottom of
// that area and S is the last line above them; the data block is printed at
// every page end.

#include "trade/plantprint/U_CertificadoInspecao.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace certificado {

using namespace Qt::StringLiterals;

// The elements of the data block, in the order they print (D1 to D20 of the
// guide; 9.1 to 9.16 of the certificate).
enum class Elemento {
    Notas, Serie, PesoTotal, QuantidadeTotal, Graus, PontoEmbarque, Remetente, Marca, Consignatario, Origem,
    Embarcador, Placas, Destino, HoraLacre, Lacre, Vias, Cidade, Dia, Mes, Ano,
};
constexpr int kElementos = 20;

// Which data block is printed: at a page break among the rows, at a page
// break of the closing loop, or the final one.
enum class Bloco { QuebraLinhas, QuebraFechamento, Final };

// Where a consignee or destination value came from.
enum class OrigemValor { Digitado, Diversos, Cabecalho };

struct Posicao {
    int linha = 0;
    int coluna = 0;
};

struct Leiaute {
    int B = 0;                 // first product line
    int A = 0;                 // product lines per page
    int descricao = 0, peso = 0, quantidade = 0, natureza = 0;   // product-line columns
    int observacao = 0;        // column of the filler lines and observation slices
    std::array<Posicao, kElementos> bloco{};   // data block, in Elemento order

    const Posicao& operator[](Elemento e) const { return bloco[size_t(e)]; }
};

// A column that differs in some blocks only. Every condition left empty
// matches; the first matching rule wins.
struct AjusteColuna {
    Elemento elemento;
    std::optional<bool> comestivel;
    std::optional<Bloco> bloco;
    std::optional<bool> valorDigitado;   // consignee/destination: typed in the window or not
    bool somenteComImprimeDados = false; // only when IMPRIME_DADOS_CERTIFICADO = 1
    int coluna = 0;
};

// Which date the place-and-date line shows.
enum class DataLocal { Emissao, HojeSalvoImprimeDados };

struct Perfil {
    enum Documento { Certificado, Guia };
    enum Geometria { SemGeometria, AntesDaVerificacao, AposVerificacao };

    QString rotina;
    Documento documento = Certificado;
    Leiaute comestivel;
    Leiaute naoComestivel;
    std::vector<AjusteColuna> ajustes;

    int larguraObservacao = 120;
    bool emissaoPelaPrimeiraLinha = true;   // else today's date
    QString colunaPlacas = u"PLACAS"_s;
    bool memoAparado = true;                // Trim(Memo1) before it joins the order's observation
    QString remetenteFixo;                  // printed instead of the header sender (empty: none)
    bool origemUsaEdtSIF = true;
    QMap<int, QString> embarcadorNaoComestivelPorEmpresa;   // CODIGO_EMPRESA -> fixed shipper
    int consignatarioMaximo = 0;            // cut of typed and header consignee (0: none)
    QString horaLacreVazia;                 // printed when no hour of sealing was typed
    bool anoDoisDigitos = false;
    // [edible][final block]: the date of the place-and-date line.
    DataLocal data[2][2] = {{DataLocal::Emissao, DataLocal::Emissao}, {DataLocal::Emissao, DataLocal::Emissao}};

    Geometria geometria = SemGeometria;
    int linhas = 0, colunas = 0;
    dm::TLPP lpp = dm::TLPP::Seis;
    dm::TTamanhoFonte fonte = dm::TTamanhoFonte::S17cpp;

    QString tagVerificacao;   // after the SELECT of the edible check
    QString tagLotesSelecao;  // after the SELECT of the lot-marking block
    QString tagLotesUpdate;   // after its UPDATE
};

// The edible check's statement lines.
QStringList linhasVerificaComestivel(const QString& tag);

// Prints one document of the profile into the window's RDprint1 and marks
// its lots. An order without products shows "Não há produtos para imprimir!"
// and ends with the silent abort.
void ImprimeFamiliaA(const Perfil& perfil, TF_CertificadoInspecao* const* janela, const Ambiente& ambiente);

// The profiles, by routine.
const Perfil& PerfilCertificadoKestavo();
const Perfil& PerfilCertificadoKestavoEvoria();
const Perfil& PerfilCertificadoKestavoFolvesa();
const Perfil& PerfilCertificadoKestavoDravane();
const Perfil& PerfilCertificadoJuvessa();
const Perfil& PerfilCertificadoIsmaro();
const Perfil& PerfilGuiaKestavo();
const Perfil& PerfilGuiaKestavoEvoria();
const Perfil& PerfilGuiaKestavoDravane();
const Perfil& PerfilGuiaCalpena();

// The routines the exports call: the address of the host's variable that
// holds the window, dereferenced at every access.
void ImprimeCertificadoSanitarioKestavo(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioKestavoEvoria(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioKestavoFolvesa(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioKestavoDravane(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioJuvessa(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeCertificadoSanitarioIsmaro(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoKestavo(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoKestavoEvoria(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoKestavoDravane(TF_CertificadoInspecao** janela, const Ambiente& ambiente);
void ImprimeGuiaTransitoCalpena(TF_CertificadoInspecao** janela, const Ambiente& ambiente);

}  // namespace certificado
