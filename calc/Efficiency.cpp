// Efficiency percentages per day, sector and employee, and their daily and
// period means per sector and per employee.
#include "calc/TdmMarvessa.h"
#include "calc/CamposCalculados.h"
#include "calc/ResumoEficiencia.h"
#include "data/DayNumber.h"

namespace {

using V = fb::Value;

// A row's percentage: its standard time over its available time in
// staff-seconds; none for a row without any.
std::optional<double> percentual(const regra::Soma& s)
{
    const double tempo = (s.temTempoTot ? s.tempoTot : 0) + (s.temTempoTotHe ? s.tempoTotHe : 0);
    const double n = double(s.minutosExpediente) - s.minutosInativo;
    const double x = s.minutosExtras;
    const double f = s.qtdeFuncionarios;
    const double fh = s.qtdeFuncionariosHe;
    const double disponivel = n * 60 * f + x * 60 * fh;
    if (n + x > 0 && f + fh > 0 && disponivel != 0)
        return tempo / disponivel * 100;
    return std::nullopt;
}

} // namespace

void TdmMarvessa::CalcularEficiencia()
{
    FSetorDia.clear();
    // Outside a run, a table that holds the rows is what the caller sees
    // (it may have written rows of its own): its visible rows are read as
    // typed rows, and get their percentages back.
    const bool daTabela = !FRun && (FTemposNaTabela || FTempos.empty()) && cdsTempoSetor.active();
    if (daTabela) {
        FTempos.clear();
        FTempos.reserve(size_t(cdsTempoSetor.recordCount()));
        for (cdsTempoSetor.first(); !cdsTempoSetor.eof(); cdsTempoSetor.next())
            FTempos.push_back(campos::ler(cdsTempoSetor, kCamposTempoSetor));
    } else if (FTemposNaTabela) {
        // The table's copy would no longer hold the percentages.
        esvaziar(cdsTempoSetor);
    }
    FTemposNaTabela = daTabela;
    CalcularEficienciaLinhas();
    if (daTabela) {
        auto l = FTempos.cbegin();
        for (cdsTempoSetor.first(); !cdsTempoSetor.eof() && l != FTempos.cend(); cdsTempoSetor.next(), ++l) {
            cdsTempoSetor.edit();
            campos::gravar(cdsTempoSetor, kCamposTempoSetor, *l);
            cdsTempoSetor.post();
        }
    }
}

namespace {

// Whether the field para keeps whole every text the field de holds. The
// run's rows hold their codes as the day table's fields cut them; a summary
// field that cut them again could not find a row by its whole code.
bool cabe(const WorkField* de, const WorkField* para)
{
    return para->size() <= 0 || (de->size() > 0 && de->size() <= para->size());
}

// A summary row into the table: folded into the table's row of its key when
// the table may hold one (procurar), appended otherwise.
template <class Resumo, std::size_t N>
void gravarResumo(WorkTable& t, const Campo<Resumo> (&cs)[N], const Resumo& r, bool procurar)
{
    if (procurar && campos::localizar(t, cs, r)) {
        Resumo e = campos::ler(t, cs);
        juntarEficiencia(e, r);
        t.edit();
        campos::gravar(t, cs, e);
    } else {
        t.append();
        campos::gravar(t, cs, r);
    }
    t.post();
}

template <class Resumo, std::size_t N>
void gravarResumos(WorkTable& t, const Campo<Resumo> (&cs)[N], const std::vector<Resumo>& rs, bool procurar)
{
    for (const Resumo& r : rs)
        gravarResumo(t, cs, r, procurar);
}

} // namespace

void TdmMarvessa::CalcularEficienciaLinhas()
{
    // The run's rows are summed by key in memory, then each summary row is
    // written once: appended, in the order of its first row, when the
    // tables start empty and keep the codes whole; otherwise folded into
    // the row of its key where the table has one (rows a caller added, or
    // codes the table's fields cut to one key).
    using campos::campoDoCodigo;
    const CodigoCampo setor = CodigoCampo::Setor, funcionario = CodigoCampo::Funcionario;
    const bool soAcrescentar =
        cdsSetores.active() && cdsSetorFunc.active() && !cdsSetores.filtered() && !cdsSetorFunc.filtered() &&
        cdsSetores.isEmpty() && cdsSetorFunc.isEmpty() &&
        cabe(campoDoCodigo(cdsTempoSetor, kCamposTempoSetor, setor), campoDoCodigo(cdsSetores, kCamposSetores, setor)) &&
        cabe(campoDoCodigo(cdsTempoSetor, kCamposTempoSetor, setor), campoDoCodigo(cdsSetorFunc, kCamposSetorFunc, setor)) &&
        cabe(campoDoCodigo(cdsTempoSetor, kCamposTempoSetor, funcionario),
             campoDoCodigo(cdsSetorFunc, kCamposSetorFunc, funcionario));

    // Kept for this calculation only: the tables keep the summaries, and
    // the days' figures are kept apart.
    ResumoEficiencia resumo;
    const auto total = std::int32_t(FTempos.size());
    std::int32_t handled = 0;
    for (LinhaTempo& l : FTempos) {
        if (const std::optional<double> p = percentual(l.soma))
            l.percEficiencia = p;
        const double eficiencia = l.percEficiencia.value_or(0);
        resumo.somar(l, EhDiaria(l.chave.data), eficiencia);
        ++handled;
        FAtividade.fetch_add(1, std::memory_order_relaxed);
        if (FProgressEvent)
            FProgressEvent(total, handled, QStringLiteral("Calculando Eficiência"), handled == 1);
    }
    gravarResumos(cdsSetores, kCamposSetores, resumo.setores(), !soAcrescentar);
    gravarResumos(cdsSetorFunc, kCamposSetorFunc, resumo.setorFuncionarios(), !soAcrescentar);
    FSetorDia = resumo.setorDia();
}

// A percentage of the reading day, or of the explicit period when one is set.
bool TdmMarvessa::EhDiaria(double Data) const
{
    // The reading day is a date, whatever time of day it was given with.
    return Data == daynum::datePart(FDataLeitura) || (FDataInicial <= Data && Data <= FDataFinal);
}

// The summary rows' interface: one percentage of a day, sector and employee,
// folded into its row by the rule a run's rows are.
void TdmMarvessa::AcumularSetor(const QString& Setor, const QString& NomeSetor, std::int32_t Ordem, double Data,
                                double Eficiencia)
{
    LinhaSetor r{};
    r.codigo = Setor;
    r.nome = NomeSetor;
    r.ordem = Ordem;
    somarEficiencia(r, EhDiaria(Data), Eficiencia);
    gravarResumo(cdsSetores, kCamposSetores, r, true);
}

void TdmMarvessa::AcumularSetorFuncionario(const QString& Setor, const QString& Funcionario,
                                           const QString& NomeFuncionario, double Data, double Eficiencia)
{
    LinhaSetorFuncionario r{};
    r.setor = Setor;
    r.funcionario = Funcionario;
    r.nomeFuncionario = NomeFuncionario;
    somarEficiencia(r, EhDiaria(Data), Eficiencia);
    gravarResumo(cdsSetorFunc, kCamposSetorFunc, r, true);
}

void TdmMarvessa::LimparCds(WorkTable& Tabela)
{
    // The day-sector-employee table stands for the run's rows: emptied,
    // they go too.
    if (&Tabela == &cdsTempoSetor) {
        FTempos.clear();
        FTemposNaTabela = false;
    }
    esvaziar(Tabela);
}

void TdmMarvessa::esvaziar(WorkTable& Tabela)
{
    if (Tabela.active()) {
        Tabela.deleteVisible();
        return;
    }
    Tabela.createDataSet();
    Tabela.setLogChanges(false);
}

void TdmMarvessa::PrepararCdsEficiencia()
{
    LimparCds(cdsTempoSetor);
    LimparCds(cdsSetores);
    LimparCds(cdsSetorFunc);
    cdsOperacaoSetor.close();
    cdsOperacaoSetor.open();
    cdsOperacaoSetor.setIndexFieldNames(
        sourcesql::listaCampos({sourcesql::kOperacaoSetor.operacao, sourcesql::kOperacaoSetor.setor}));
}
