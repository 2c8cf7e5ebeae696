/*
 * Fetches one source statement over a connection of its own on a second thread, while the caller
 * goes on with other work. The constructor copies the statement and starts the thread, buscar()
 * fills either the stored records or the label groups, and the caller takes the result through
 * registros() or etiquetas(), which wait for the thread first. A failure is kept in the object and
 * rethrown to the caller there.
 */
#include "calc/BuscaParalela.h"

#include "calc/Calculo.h"
#include "data/DatabaseError.h"

#include <stdexcept>

BuscaParalela::BuscaParalela(SqlConnection& principal, const SqlQuery& modelo, const ColunasFonte& colunas,
                             const TabelasConsulta* consultas, std::optional<OrdemEtiquetas> etiquetas,
                             Contadores contadores, std::function<void(SqlConnection&)> aoBuscar)
    : principal_(principal), conexao_(principal.params().entries()), query_(&conexao_), colunas_(colunas),
      consultas_(consultas), ordemEtiquetas_(etiquetas), contadores_(contadores), aoBuscar_(std::move(aoBuscar))
{
    // The labels' statement without GROUP BY read as records would count
    // each label as a record of its own.
    if (ordemEtiquetas_ && !consultas_)
        throw std::logic_error("the unit labels are grouped by the program only with the look-up tables");
    query_.sql() = modelo.sql();
    for (const auto& [nome, valor] : modelo.params())
        query_.setParam(nome, valor);
    // Registered before the thread starts, so the fetch is never under way without principal_
    // knowing its connection.
    principal_.acompanhar(&conexao_);
    thread_ = std::thread([this] { buscar(); });
}

BuscaParalela::~BuscaParalela()
{
    if (thread_.joinable()) {
        // The flag ends the loop between records and the cancel is for a call still waiting on the
        // database. The join must follow, as the thread uses this object's members.
        parar_ = true;
        conexao_.cancelOperation(false);
        thread_.join();
    }
    principal_.largar(&conexao_);
}

void BuscaParalela::buscar()
{
    try {
        conexao_.open();
        query_.open();
        // One of the two readers, made for the open statement.
        std::optional<LeitorFonte> leitor;
        if (ordemEtiquetas_)
            etiquetas_ = std::make_unique<EtiquetasAgrupadas>(query_, *ordemEtiquetas_, *consultas_);
        else
            leitor.emplace(query_, colunas_, consultas_);
        // The counts the run's thread writes too go up a block of records at
        // a time: a shared counter written on every record would bounce
        // between the two cores.
        constexpr std::int64_t kBloco = 256;
        std::int64_t contados = 0;
        const auto contar = [&] {
            contadores_.registros.fetch_add(contados, std::memory_order_relaxed);
            contadores_.atividade.fetch_add(contados, std::memory_order_relaxed);
            contados = 0;
        };
        bool primeiro = true;
        for (; !query_.eof(); query_.next()) {
            if (parar_.load(std::memory_order_relaxed))
                throw fb::DatabaseError("The fetch was stopped");
            if (etiquetas_) {
                etiquetas_->ler();
            } else {
                const RegistroFonte& r = leitor->ler();
                registros_.guardar(r, Calculo::registroAbsurdo(r.qtde, r.tempo) ? leitor->ticket() : QString());
            }
            // The first record counts at once, then each full block: 600 records go up as 1, 256,
            // 256 and, after the loop, 87.
            if (++contados == kBloco || primeiro)
                contar();
            if (primeiro && aoBuscar_)
                aoBuscar_(conexao_);
            primeiro = false;
        }
        contar();
        query_.close();
        conexao_.close();
        if (etiquetas_)
            grupos_ = etiquetas_->agrupar();
    } catch (...) {
        // An exception leaving the thread's function would end the program, so it is stored here,
        // before the flag is raised. A second failure on closing is dropped to keep the first.
        erro_ = std::current_exception();
        falhou_.store(true, std::memory_order_release);
        try {
            conexao_.close();
        } catch (...) {
        }
    }
}

void BuscaParalela::esperar()
{
    // Later calls skip the join but rethrow the same stored failure.
    if (thread_.joinable())
        thread_.join();
    if (erro_)
        std::rethrow_exception(erro_);
}

const RegistrosGuardados& BuscaParalela::registros()
{
    esperar();
    return registros_;
}

EtiquetasAgrupadas* BuscaParalela::etiquetas()
{
    esperar();
    return etiquetas_.get();
}
