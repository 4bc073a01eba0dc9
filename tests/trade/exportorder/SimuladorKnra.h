#pragma once
// The outside export-management system as the queue sees it: it takes the
// pending rows of the export orders and records each outcome in the row.

#include "db/Connection.h"

#include <QString>

class SimuladorKnra {
public:
    explicit SimuladorKnra(db::Connection& c) : c_(c) {}

    // Every pending row ends with status 'I' (done) or, when told, 'E' (error).
    // Returns the number of rows processed.
    int processa(bool comErro = false)
    {
        db::BindList b{db::BindValue{QStringLiteral("status"), comErro ? QStringLiteral("E") : QStringLiteral("I")}};
        return int(c_.execute(QStringLiteral("UPDATE ZORPA_VEN.INTEGRACAO_KNRA SET STATUS_INTEGRACAO = :status "
                                             "WHERE STATUS_INTEGRACAO = 'P' AND TABELA = 'ORDEM_VENDA'"),
                              b));
    }

private:
    db::Connection& c_;
};
