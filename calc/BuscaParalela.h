#pragma once

#include "calc/EtiquetasAgrupadas.h"
#include "calc/FormaConsultas.h"
#include "calc/LeitorFonte.h"
#include "data/SqlConnection.h"
#include "data/SqlQuery.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// A source statement fetched on an attachment of its own, on a thread of its
// own, while the run reads another: each record kept, in the statement's
// order, for the run to take when it comes to that source; or, for the unit
// labels read one by one, the labels grouped as the database groups them,
// sorted on this thread too. The attachment has its own read-only
// transaction, as a statement run after another has.
class BuscaParalela {
public:
    // Once per record fetched: the run's counters.
    struct Contadores {
        std::atomic<std::int64_t>& registros;
        std::atomic<std::int64_t>& atividade;
    };
    // Attaches as `principal` did (its parameters; it must be open) and runs
    // `modelo`'s text with its parameters; `consultas` (when set, alive
    // until this ends) answers what the statement leaves out. With
    // `etiquetas` (and `consultas`), the statement is the unit labels'
    // without GROUP BY and the fetch groups them (EtiquetasAgrupadas).
    // `principal` stops this fetch with its own. `aoBuscar`, when set, runs
    // on the fetch's thread after its first record, with its connection.
    BuscaParalela(SqlConnection& principal, const SqlQuery& modelo, const ColunasFonte& colunas,
                  const TabelasConsulta* consultas, std::optional<OrdemEtiquetas> etiquetas, Contadores contadores,
                  std::function<void(SqlConnection&)> aoBuscar = {});
    // Stops a fetch still going and waits for its thread.
    ~BuscaParalela();
    BuscaParalela(const BuscaParalela&) = delete;
    BuscaParalela& operator=(const BuscaParalela&) = delete;

    // Waits for the end of the fetch; rethrows its failure.
    const RegistrosGuardados& registros();
    // The same, for the labels grouped by the fetch (null when it keeps
    // records), with the count of records they make.
    EtiquetasAgrupadas* etiquetas();
    std::int64_t gruposEtiquetas() const { return grupos_; }
    // Whether the fetch has failed (its failure comes with registros()).
    bool falhou() const { return falhou_.load(std::memory_order_acquire); }

private:
    void buscar();
    void esperar();

    SqlConnection& principal_;
    SqlConnection conexao_;
    SqlQuery query_;
    ColunasFonte colunas_;
    const TabelasConsulta* consultas_;
    std::optional<OrdemEtiquetas> ordemEtiquetas_;
    Contadores contadores_;
    std::function<void(SqlConnection&)> aoBuscar_;
    RegistrosGuardados registros_;
    std::unique_ptr<EtiquetasAgrupadas> etiquetas_;
    std::int64_t grupos_ = 0;
    std::exception_ptr erro_;
    std::atomic<bool> falhou_{false};
    std::atomic<bool> parar_{false};
    std::thread thread_;
};
