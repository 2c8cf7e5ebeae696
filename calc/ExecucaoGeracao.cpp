// The generation run: the period, the three source stages and the
// accumulation of standard time and shift minutes per day, sector and
// employee.
#include "calc/TdmMarvessa.h"
#include "calc/CamposCalculados.h"
#include "calc/BuscaParalela.h"
#include "calc/ChavesRepetidas.h"
#include "calc/EtiquetasAgrupadas.h"
#include "calc/ImpressaoConsultas.h"
#include "calc/LeitorFonte.h"
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/FbResultSet.h"
#include "data/FbValue.h"
#include "data/Log.h"
#include "data/Platform.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>
#include <vector>

namespace {

using V = fb::Value;

// The three sources, as the log names them.
const char* const kFontes[] = {"producao", "corte", "etiquetas"};

} // namespace

// How one source stage reads its statement.
struct TdmMarvessa::SourceStage {
    ColunasFonte colunas;
    const char* mensagem;
    std::int32_t estagio; // 0, 1, 2 in the order of the run
};

void TdmMarvessa::GerarCdsEficiencia()
{
    // Period rule.
    if (FDataInicial > 0)
        FPeriodoProducao->setDataIni(FDataInicial);
    if (FDataFinal > 0)
        FPeriodoProducao->setDataFim(FDataFinal);
    if (FDataLeitura > 0) {
        const double dia = daynum::datePart(FDataLeitura);
        FPeriodoProducao->setDataIni(FAjustes.periodoMes ? dia - (daynum::toDate(dia).day() - 1)
                                                : FDataLeitura - (TPeriodoProducao::kDias - 1));
        FPeriodoProducao->setDataFim(FDataLeitura);
    }
    Gerar(true);
}

void TdmMarvessa::AtualizarDiaEficiencia()
{
    if (!TemBaseDia(FDataLeitura))
        throw std::logic_error("a refresh run needs a full run of the same reading day");
    // The earlier days keep what the full run computed only while the
    // look-ups it used are as it read them: else a full run, now.
    if (FSQLConnection && FSQLConnection->connected() &&
        impressaoConsultas(*FSQLConnection, FBase.alcance(), FBase.produtos()) != FBase.impressao()) {
        logfmt::write(QStringLiteral("lookups-changed"),
                      {{"day", daynum::toDate(FDataLeitura).toString(Qt::ISODate)}});
        DescartarBaseDia();
        GerarCdsEficiencia();
        return;
    }
    // The same statements, over the reading day alone.
    FPeriodoProducao->setDataIni(FDataLeitura);
    FPeriodoProducao->setDataFim(FDataLeitura);
    try {
        Gerar(false);
    } catch (...) {
        // The earlier rows went out of the table with the run: a full run next.
        DescartarBaseDia();
        throw;
    }
}

void TdmMarvessa::Gerar(bool completa)
{
    try {
        Executar(completa);
    } catch (const std::exception& e) {
        // A key the database holds twice fails a statement with the
        // server's words only: the keys are named first.
        if (FSQLConnection && FSQLConnection->connected())
            if (const std::optional<fb::DatabaseError> nomeado = comChavesNomeadas(e, *FSQLConnection))
                throw *nomeado;
        throw;
    }
}

void TdmMarvessa::Executar(bool completa)
{
    // Everything the run holds lives in one object, dropped however the run ends.
    FRun = std::make_unique<Execucao>();
    struct FimDaExecucao {
        std::unique_ptr<Execucao>& run;
        ~FimDaExecucao() { run.reset(); }
    } fim{FRun};

    FRegistrosLidos = 0;
    FRegistrosAbsurdos = 0;
    FPresentesNoDia.clear();
    FProgressoLeitura.store(0, std::memory_order_relaxed);
    FExecucaoCompleta.store(completa ? 1 : 0, std::memory_order_relaxed);
    FProdutosLidos.clear();
    if (completa) {
        FRun->produtosAnteriores = std::make_unique<QSet<QString>>();
        // The sectors', names' and operation times' print as the run
        // begins: one that changes while the run reads leaves no print.
        if (FDataLeitura > 0 && FSQLConnection && FSQLConnection->connected())
            FRun->impressaoInicio = impressaoConsultas(*FSQLConnection, AlcanceTempos::Nenhum);
    }
    // The sources first: those read beside the run start at once.
    PrepararConsultas(completa);
    AbrirFontes();
    TamanhosDosNomes();
    if (!completa)
        FBase.tomar(FTempos, FDataLeitura);
    PrepararCdsEficiencia();
    devolverMemoriaLivre(); // the last run's rows
    if (completa)
        DescartarBaseDia();
    AbrirCdsSetorAg();
    IniciarAcumulacao();
    ProcessarProducao();
    GravarAcumulacao(completa);
    CalcularEficiencia();
    if (completa && FDataLeitura > 0 && FDataInicial == 0 && FDataFinal == 0) {
        FBase.guardar(FTempos, FDataLeitura);
        if (FSQLConnection && FSQLConnection->connected()) {
            // The look-up tables read tell whether the product times were few
            // enough to read whole; the statements sent whole ask.
            const AlcanceTempos alcance =
                !FRun->consultas ? alcanceTempos(*FSQLConnection)
                : FRun->consultas->temposDoPeriodo() ? AlcanceTempos::Produtos
                                                     : AlcanceTempos::Tabela;
            QString impressao = impressaoConsultas(*FSQLConnection, alcance, *FRun->produtosAnteriores);
            if (!impressao.startsWith(FRun->impressaoInicio))
                impressao.clear(); // the next refresh runs full
            FBase.guardarConsultas(std::move(impressao), alcance, std::move(*FRun->produtosAnteriores));
        }
    }
    if (FRegistrosAbsurdos > kAbsurdosNomeados)
        logfmt::write(QStringLiteral("records-absurd"), {{"count", QString::number(FRegistrosAbsurdos)}});
}

// Large blocks freed in the middle of a full run go back to the system at
// once: the allocator would otherwise keep them, and a program that runs for
// weeks would hold each run's most. A refresh run frees a day's worth, which
// the next refresh takes again: handing it back would only cost both.
void TdmMarvessa::devolverMemoriaLivre() const
{
#ifdef __GLIBC__
    if (FExecucaoCompleta.load(std::memory_order_relaxed))
        ::malloc_trim(0);
#endif
}

void TdmMarvessa::DescartarBaseDia()
{
    FBase.descartar();
}

void TdmMarvessa::ProcessarProducao()
{
    ProcessarProdutoSetor();
    ProcessarCorteSetor();
    ProcessarEtiquetasUnitarias();
}

const TdmMarvessa::SourceStage& TdmMarvessa::estagio(int i)
{
    static const SourceStage estagios[3] = {
        {sourcesql::kEstagios[0], "Processando o Produto/Setor", 0},
        {sourcesql::kEstagios[1], "Processando o Corte/Setor", 1},
        {sourcesql::kEstagios[2], "Processando as Etiquetas Unitarias", 2},
    };
    return estagios[i];
}

const ColunasFonte& TdmMarvessa::colunasDoEstagio(int i)
{
    return estagio(i).colunas;
}

void TdmMarvessa::ProcessarProdutoSetor()
{
    processStage(sqlProdSetor, estagio(0));
}

void TdmMarvessa::ProcessarCorteSetor()
{
    processStage(sqlCorteSetor, estagio(1));
}

void TdmMarvessa::ProcessarEtiquetasUnitarias()
{
    processStage(sqlCodCxUnitSetor, estagio(2));
}

void TdmMarvessa::PrepararConsultas(bool completa)
{
    if (FAjustes.consultasOriginais || !FSQLConnection || !FSQLConnection->connected()) {
        FUltimaForma = {};
        FFormaLida = false;
        return;
    }
    if (completa || !FFormaLida) {
        FFormaLida = false;
        FUltimaForma = lerFormaConsultas(*FSQLConnection);
        FFormaLida = true;
    }
    FRun->forma = FUltimaForma;
    if (FRun->forma.algumaEnxuta()) {
        FRun->consultas = std::make_unique<TabelasConsulta>();
        // A refresh reads a large table of product times for its day
        // alone, as the full run before it found it large.
        FRun->consultas->ler(*FSQLConnection, {FPeriodoProducao->SqlDataIni(), FPeriodoProducao->SqlDataFim()},
                             !completa && FTemposDoPeriodo);
        if (completa)
            FTemposDoPeriodo = FRun->consultas->temposDoPeriodo();
        FArquivosConsulta.gravar(TabelasConsulta::sql(FRun->consultas->temposDoPeriodo()),
                                 QStringLiteral("sqlConsultas.sql"));
    }
}

const TabelasConsulta* TdmMarvessa::consultasDoEstagio(int estagio) const
{
    if (!FRun)
        return nullptr;
    const bool enxuta = estagio == 0 ? FRun->forma.producaoEnxuta : estagio == 2 && FRun->forma.etiquetasEnxutas;
    return enxuta ? FRun->consultas.get() : nullptr;
}

void TdmMarvessa::AbrirFontes()
{
    // The cutting records first, whole (LerCorte). Side by side, the unit
    // labels are read on an attachment of their own while the run's
    // attachment reads the production records: the cutting statement is
    // small, and a third attachment would cost the server more than it
    // saves. Either way the labels come one by one and are grouped by the
    // program, side by side on the fetch's thread. A refresh run reads one
    // day on its one attachment: attaching another would cost it more than
    // reading beside saves.
    const bool paralelas = FAjustes.consultasParalelas && FExecucaoCompleta.load(std::memory_order_relaxed) &&
                           FSQLConnection && FSQLConnection->connected();
    FRun->etiquetasNoPrograma = FRun->forma.etiquetasNoPrograma && FRun->consultas;
    MontarSqlProdSetor();
    MontarSqlCorteSetor();
    MontarSqlCodCxUnitSetor();
    LerCorte();
    sqlProdSetor.open();
    gravarConsulta(0);
    if (!paralelas) {
        FRun->abrirNaVez[2] = true;
        return;
    }
    FRun->buscas[2] = std::make_unique<BuscaParalela>(
        *FSQLConnection, sqlCodCxUnitSetor, estagio(2).colunas, consultasDoEstagio(2),
        FRun->etiquetasNoPrograma ? std::optional(FRun->forma.ordemEtiquetas) : std::nullopt,
        BuscaParalela::Contadores{FProgressoLeitura, FAtividade},
        FAoBuscar ? std::function<void(SqlConnection&)>([this](SqlConnection& c) { FAoBuscar(2, c); })
                  : std::function<void(SqlConnection&)>());
}

// The cutting statement groups its few records with their names: the
// server sorts them in memory several times their size, which it hands back
// when the statement ends. Read whole before the production records make
// the run's rows, that memory never stands beside them.
void TdmMarvessa::LerCorte()
{
    sqlCorteSetor.open();
    gravarConsulta(1);
    FRun->corte = std::make_unique<RegistrosGuardados>();
    if (!sqlCorteSetor.eof()) {
        LeitorFonte leitor(sqlCorteSetor, estagio(1).colunas, consultasDoEstagio(1));
        for (; !sqlCorteSetor.eof(); sqlCorteSetor.next()) {
            const RegistroFonte& r = leitor.ler();
            FProgressoLeitura.fetch_add(1, std::memory_order_relaxed);
            FAtividade.fetch_add(1, std::memory_order_relaxed);
            FRun->corte->guardar(r, registroAbsurdo(r.qtde, r.tempo) ? leitor.ticket() : QString());
        }
    }
    sqlCorteSetor.close();
}

void TdmMarvessa::TamanhosDosNomes()
{
    if (!sqlProdSetor.active())
        return;
    // The names' room is their columns': the statement's sub-selects, or
    // the look-up tables it was joined to in memory.
    std::vector<fb::Column> colunas = sqlProdSetor.columns();
    if (const TabelasConsulta* t = consultasDoEstagio(0))
        colunas.insert(colunas.end(), t->colunas().begin(), t->colunas().end());
    for (const fb::Column& c : colunas) {
        if (c.type != fb::ColumnType::Text || c.size <= 0)
            continue;
        campos::tamanhoDaColuna(cdsTempoSetor, kCamposTempoSetor, c.name, c.size);
        campos::tamanhoDaColuna(cdsSetores, kCamposSetores, c.name, c.size);
        campos::tamanhoDaColuna(cdsSetorFunc, kCamposSetorFunc, c.name, c.size);
    }
}

void TdmMarvessa::VerificarBuscas()
{
    if (!FRun)
        return;
    for (std::unique_ptr<BuscaParalela>& b : FRun->buscas)
        if (b && b->falhou())
            b->registros(); // its failure, now
}

void TdmMarvessa::processStage(SqlQuery& q, const SourceStage& stage)
{
    const std::function<double(const QString&)> trocaFicha = [this](const QString& setor) {
        return getTempoTrocaFicha(setor);
    };
    // A record that cannot be real is counted as it is, and logged: the first
    // ones of a run each, the rest in the run's count.
    auto avisarAbsurdo = [&](const RegistroFonte& r, const QString& ticket) {
        if (++FRegistrosAbsurdos > kAbsurdosNomeados)
            return;
        logfmt::write(QStringLiteral("record-absurd"),
                      {{"source", QString::fromLatin1(kFontes[std::clamp(stage.estagio, 0, 2)])},
                       {"ticket", ticket},
                       {"day", daynum::toDate(r.dateTime).toString(Qt::ISODate)},
                       {"sector", *r.setor},
                       {"employee", *r.funcionario},
                       {"quantity", QString::number(r.qtde, 'g', 15)},
                       {"time", QString::number(r.tempo, 'g', 15)}});
    };
    const double diaLeitura = FDataLeitura > 0 ? daynum::datePart(FDataLeitura) : -1;
    QString ultimoProduto;
    auto accumulate = [&](const RegistroFonte& r, const QString& ticket) {
        ++FRegistrosLidos;
        if (registroAbsurdo(r.qtde, r.tempo)) [[unlikely]]
            avisarAbsurdo(r, ticket);
        const double day = daynum::datePart(r.dateTime);
        if (day == diaLeitura)
            marcarPresente(*r.setor, *r.funcionario);
        else if (FRun && FRun->produtosAnteriores && stage.colunas.prod && *r.prod != ultimoProduto) {
            // The products of the earlier days, whose times a refresh checks.
            ultimoProduto = *r.prod;
            FRun->produtosAnteriores->insert(ultimoProduto);
        }
        double tempo = r.tempo;
        AcumulacaoTempos* a = acumulacao();
        if (!a) {
            if (!TemExpediente(*r.setor, *r.funcionario, day))
                return;
            if (tempo == 0 && stage.colunas.prod)
                tempo = getTempoProdutoSetor(*r.prod, *r.setor);
            const QString hora = stage.colunas.horaSaida ? *r.horaSaida : daynum::clockText(r.dateTime);
            AdicionarTempoSetor(*r.setor, *r.nomeSetor, day, r.ordem, *r.funcionario, *r.nomeFuncionario, r.qtde,
                                tempo, hora);
            return;
        }
        // Within a run: TemExpediente and AdicionarTempoSetor on the entry
        // of the record's day, sector and employee, found once.
        AcumulacaoTempos::Entrada& e = a->entrada(day, *r.setor, *r.funcionario);
        if (!e.turno || e.turno->qtde <= 0)
            return;
        if (tempo == 0 && stage.colunas.prod)
            tempo = getTempoProdutoSetor(*r.prod, *r.setor);
        // The clock text of a stage without one is made from the date-time,
        // and only when the shift has overtime to set it against.
        if (stage.colunas.horaSaida || e.turno->inicioHe.isEmpty())
            a->somar(e, *r.nomeSetor, r.ordem, *r.nomeFuncionario, r.qtde, tempo, *r.horaSaida, trocaFicha);
        else
            a->somar(e, *r.nomeSetor, r.ordem, *r.nomeFuncionario, r.qtde, tempo, daynum::clockText(r.dateTime),
                     trocaFicha);
    };
    // Records kept or grouped are walked with the progress receiver, which
    // needs their count first: a step for each record.
    auto passos = [&](std::int64_t total) {
        return [&, total = std::int32_t(total), visited = std::int32_t(0)](const RegistroFonte& r,
                                                                           const QString& ticket) mutable {
            accumulate(r, ticket);
            ++visited;
            if (FProgressEvent)
                FProgressEvent(total, visited, QString::fromUtf8(stage.mensagem), visited == 1);
        };
    };
    auto percorrer = [&](const RegistrosGuardados& g) { g.percorrer(passos(std::int64_t(g.size()))); };
    // The labels grouped by the program, in the order the grouped statement
    // gives its records.
    auto percorrerEtiquetas = [&](EtiquetasAgrupadas& etiquetas, std::int64_t grupos) {
        auto passo = passos(grupos);
        etiquetas.percorrer([&](const RegistroFonte& r) {
            passo(r, registroAbsurdo(r.qtde, r.tempo) ? etiquetas.ticket() : QString());
        });
    };
    // The open statement's rows to its end, each given to `cada`; a source
    // fetched beside this one that fails ends the run now.
    auto lerLinhas = [&](auto&& cada) {
        std::int64_t lidos = 0;
        for (; !q.eof(); q.next()) {
            cada();
            // Plain counts: the display only looks for a change.
            FProgressoLeitura.fetch_add(1, std::memory_order_relaxed);
            FAtividade.fetch_add(1, std::memory_order_relaxed);
            if (++lidos % 4096 == 0)
                VerificarBuscas();
        }
    };

    if (AcumulacaoTempos* a = acumulacao())
        a->setEstagio(stage.estagio);
    if (FRun && stage.estagio == 1 && FRun->corte) {
        percorrer(*FRun->corte);
        FRun->corte.reset();
        return;
    }
    // A source fetched beside the run: its records, in its order.
    if (FRun && FRun->buscas[stage.estagio]) {
        BuscaParalela& busca = *FRun->buscas[stage.estagio];
        if (EtiquetasAgrupadas* etiquetas = busca.etiquetas()) {
            percorrerEtiquetas(*etiquetas, busca.gruposEtiquetas());
        } else {
            const RegistrosGuardados& registros = busca.registros();
            if (stage.estagio < 2)
                gravarConsulta(stage.estagio);
            percorrer(registros);
        }
        FRun->buscas[stage.estagio].reset();
        devolverMemoriaLivre();
        return;
    }
    if (FRun && FRun->abrirNaVez[stage.estagio] && !q.active()) {
        q.open();
        if (stage.estagio < 2)
            gravarConsulta(stage.estagio);
    }
    // The unit labels one by one, grouped once all are read.
    if (FRun && FRun->etiquetasNoPrograma && stage.estagio == 2 && q.active()) {
        EtiquetasAgrupadas etiquetas(q, FRun->forma.ordemEtiquetas, *FRun->consultas);
        lerLinhas([&] { etiquetas.ler(); });
        q.close();
        VerificarBuscas();
        const std::int64_t grupos = etiquetas.agrupar();
        percorrerEtiquetas(etiquetas, grupos);
        return;
    }
    // The statement runs once. With a progress receiver its records are kept
    // for the walk; without one they are accumulated as they are read.
    RegistrosGuardados kept;
    const bool keep = bool(FProgressEvent);
    if (q.active() && !q.eof()) {
        LeitorFonte leitor(q, stage.colunas, consultasDoEstagio(stage.estagio));
        lerLinhas([&] {
            const RegistroFonte& r = leitor.ler();
            const QString ticket = registroAbsurdo(r.qtde, r.tempo) ? leitor.ticket() : QString();
            if (keep)
                kept.guardar(r, ticket);
            else
                accumulate(r, ticket);
        });
    }
    q.close();
    VerificarBuscas();
    percorrer(kept);
}

bool TdmMarvessa::TemExpediente(const QString& Setor, const QString& Funcionario, double Data)
{
    if (AcumulacaoTempos* a = acumulacao()) {
        const regra::Turno* t = a->entrada(Data, Setor, Funcionario).turno;
        return t && t->qtde > 0;
    }
    const QString func = FAjustes.porFuncionario ? Funcionario : QString();
    if (!cdsProdExped.active() || !cdsProdExped.findKey({V::date(Data), V::text(Setor), V::text(func)}))
        return false;
    return shiftFields().qtde->asInteger() > 0;
}

void TdmMarvessa::AdicionarTempoSetor(const QString& Setor, const QString& NomeSetor, double Data, std::int32_t Ordem,
                                      const QString& Funcionario, const QString& NomeFuncionario, double Qtde,
                                      double Tempo, const QString& HoraSaida)
{
    if (AcumulacaoTempos* a = acumulacao()) {
        AcumulacaoTempos::Entrada& e = a->entrada(Data, Setor, Funcionario);
        if (e.turno) {
            a->somar(e, NomeSetor, Ordem, NomeFuncionario, Qtde, Tempo, HoraSaida,
                     [this](const QString& setor) { return getTempoTrocaFicha(setor); });
            return;
        }
    }
    // Outside a run: the same rule, on the table's row, which then holds
    // the last run's rows too.
    TabelaTempoSetor();
    LinhaTempo l{};
    l.chave = ChaveLinha{Data, Setor, Funcionario};
    if (campos::localizar(cdsTempoSetor, kCamposTempoSetor, l)) {
        l = campos::ler(cdsTempoSetor, kCamposTempoSetor);
        cdsTempoSetor.edit();
    } else {
        l.nomeSetor = NomeSetor;
        l.ordem = Ordem;
        l.nomeFuncionario = NomeFuncionario;
        cdsTempoSetor.append();
    }
    regra::somarRegistro(l.soma, turno(shiftFields()), Data, regra::Agora::de(platform::clock().now()), Qtde, Tempo,
                         getTempoTrocaFicha(Setor), HoraSaida);
    campos::gravar(cdsTempoSetor, kCamposTempoSetor, l);
    cdsTempoSetor.post();
    FTemposNaTabela = true;
}

std::int32_t TdmMarvessa::TextoParaInteiro(const QString& Texto)
{
    bool ok = false;
    int v = Texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

std::int32_t TdmMarvessa::DiferencaMinutos(const QString& HoraInicial, const QString& HoraFinal)
{
    return regra::diferencaMinutos(HoraInicial, HoraFinal);
}
