#pragma once
// The accounts of company 1 at each bank a writer is tested against, all
// from one template: the bank's row (name, layout, ISPB), the current
// account (its key is the bank's code unless said otherwise) and its
// electronic-payment parameters: the common ones, and those the bank's
// writer reads. The Itaú account is account 1 of the fixture.

#include "Ambiente.h"

namespace teste {

using namespace Qt::StringLiterals;

struct ContaBanco {
    int banco;
    const char* nome;
    const char* leiaute;
    const char* agencia;
    const char* digitoAgencia;
    const char* numero;
    const char* digito;
    Valores parametros;          // besides the registration type and the folder
    int sequencial = 0;          // the account's key; 0: the bank's code
    const char* ispb = nullptr;  // the bank's ISPB, as a favoured party's bank

    int conta() const { return sequencial ? sequencial : banco; }
};

// What the CNAB 240 writers read of the company's address.
inline Valores enderecoEmpresa(Valores extra = {})
{
    return Ambiente::junta({{"ENDERECO", "Rodovia BR-163, Km 12"}, {"CEP", "79100"}, {"COMPLEMENTO_CEP", "000"}}, extra);
}

inline const ContaBanco kBradesco{237, "Banco Bradesco S.A.", "CNAB 240", "3391", "0", "0012345", "6",
                                  enderecoEmpresa({{"CODIGO_CONVENIO_PAGAMENTO", "4471123"}}), 0, "60746948"};
inline const ContaBanco kBrasil{1, "Banco do Brasil S.A.", "CNAB 240", "1607", "x", "99887", "12",
                                enderecoEmpresa({{"CODIGO_CONVENIO_PAGAMENTO", "123456"}}), 1001, "00000000"};
inline const ContaBanco kReal{356, "Banco Real", "CNAB 240", "1234", "5", "1234567", "8",
                              enderecoEmpresa({{"IDENTIFICACAO_EMPRESA", "98765"},
                                               {"CODIGO_CONVENIO_SANTANDER", "00334321000000123456"}})};
inline const ContaBanco kHsbc{399, "HSBC Bank Brasil S.A.", "CNAB 240", "0123", "4", "45678", "90",
                              enderecoEmpresa({{"IDENTIFICACAO_EMPRESA", "123456"},
                                               {"CODIGO_CONVENIO_SANTANDER", "00334321000000123456"}})};
inline const ContaBanco kSantander{33, "Banco Santander (Brasil) S.A.", "CNAB 240", "4321", "7", "13000123", "4",
                                   enderecoEmpresa({{"IDENTIFICACAO_EMPRESA", "98765"},
                                                    {"CODIGO_CONVENIO_SANTANDER", "00334321000000123456"}})};
inline const Valores kParametrosLarguras = {{"IDENTIFICACAO_EMPRESA", "4455667"}, {"CONTA_COMPLEMENTAR", "1234"}};
inline const ContaBanco kSafra{422, "Banco Safra S.A.", "CNAB 400", "0123", "0", "587412", "3", kParametrosLarguras};
inline const ContaBanco kBradesco500{237, "Banco Bradesco S.A.", "CNAB 500", "2345", "0", "0098765", "1",
                                     kParametrosLarguras};
inline const ContaBanco kUnibanco{409, "Unibanco", "CNAB 320", "0456", "0", "123456", "7", kParametrosLarguras};
inline const ContaBanco kCitibank{745, "Citibank N.A.", "CNAB 600", "0001", "0", "30012345", "6", kParametrosLarguras};

inline void conta(Ambiente& a, const ContaBanco& c)
{
    Valores banco = {{"CODIGO_BANCO", c.banco}, {"NOME", c.nome}, {"LEIAUTE_PAGFOR", c.leiaute}};
    if (c.ispb) banco.emplace_back("CODIGO_ISPB", c.ispb);
    a.insere(u"ZORPA_FIN.BANCO"_s, banco);
    a.insere(u"ZORPA_FIN.CONTA_CORRENTE"_s,
             {{"SEQUENCIAL_CONTA_CORRENTE", c.conta()}, {"CODIGO_EMPRESA", 1}, {"CODIGO_BANCO", c.banco},
              {"CODIGO_AGENCIA", c.agencia}, {"DIGITO_AGENCIA", c.digitoAgencia}, {"NUMERO_CONTA", c.numero},
              {"DIGITO_CONTA", c.digito}});
    a.insere(u"ZORPA_FIN.PARAMETRO_PAGAMENTO_ELETRONICO"_s,
             Ambiente::junta({{"SEQUENCIAL_CONTA_CORRENTE", c.conta()}, {"TIPO_INSCRICAO_EMPRESA", 2},
                              {"DIRETORIO_ARQUIVO_REMESSA", a.pasta}},
                             c.parametros));
}

// The ISPB of Itaú, the favoured parties' bank of most items.
inline void ispbItau(Ambiente& a)
{
    a.exec(u"UPDATE ZORPA_FIN.BANCO SET CODIGO_ISPB = '60701190' WHERE CODIGO_BANCO = 341"_s);
}

// The modality descriptions Unibanco's writer reads.
inline void modalidadesUnibanco(Ambiente& a)
{
    const std::pair<const char*, const char*> modalidades[] = {
        {"01", "Crédito em conta"}, {"02", "DOC/TED"}, {"03", "Ordem de crédito"}, {"04", "Ordem de pagamento"}};
    for (const auto& [modalidade, descricao] : modalidades)
        a.insere(u"ZORPA_FIN.MODALIDADE_PAGAMENTO"_s,
                 {{"CODIGO_BANCO", 409}, {"MODALIDADE_PAGAMENTO", modalidade}, {"DESCRICAO", QString::fromUtf8(descricao)}});
}

}  // namespace teste
