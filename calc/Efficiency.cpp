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

// A day-sector-employee row into its summary row of the table: found by its
// key, or appended with the row's identity.
template <class Resumo, std::size_t N>
void somarNaTabela(WorkTable& t, const Campo<Resumo> (&cs)[N], const LinhaTempo& l, bool diaria, double eficiencia)
{
    Resumo r{};
    identidade(r, l);
    if (campos::localizar(t, cs, r)) {
        r = campos::ler(t, cs);
        t.edit();
    } else {
        t.append();
    }
    somarNoResumo(r, l, diaria, eficiencia);
    campos::gravar(t, cs, r);
    t.post();
}

} // namespace

void TdmMarvessa::CalcularEficienciaLinhas()
{
    // The sector and sector-employee rows are summed by key in memory and
    // written once each, in the order of their first row, when they start
    // empty; rows already there are added to one percentage at a time.
    using campos::campoDoCodigo;
    const CodigoCampo setor = CodigoCampo::Setor, funcionario = CodigoCampo::Funcionario;
    const bool emMemoria =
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
        const bool diaria = EhDiaria(l.chave.data);
        if (emMemoria) {
            resumo.somar(l, diaria, eficiencia);
        } else {
            somarNaTabela(cdsSetores, kCamposSetores, l, diaria, eficiencia);
            somarNaTabela(cdsSetorFunc, kCamposSetorFunc, l, diaria, eficiencia);
        }
        resumo.somarDia(l, eficiencia);
        ++handled;
        FAtividade.fetch_add(1, std::memory_order_relaxed);
        if (FProgressEvent)
            FProgressEvent(total, handled, QStringLiteral("Calculando Eficiência"), handled == 1);
    }
    for (const LinhaSetor& r : resumo.setores()) {
        cdsSetores.append();
        campos::gravar(cdsSetores, kCamposSetores, r);
        cdsSetores.post();
    }
    for (const LinhaSetorFuncionario& r : resumo.setorFuncionarios()) {
        cdsSetorFunc.append();
        campos::gravar(cdsSetorFunc, kCamposSetorFunc, r);
        cdsSetorFunc.post();
    }
    FSetorDia = resumo.setorDia();
}

// A percentage of the reading day, or of the explicit period when one is set.
bool TdmMarvessa::EhDiaria(double Data) const
{
    // The reading day is a date, whatever time of day it was given with.
    return Data == daynum::datePart(FDataLeitura) || (FDataInicial <= Data && Data <= FDataFinal);
}

// The summary rows' interface: one percentage of a day, sector and employee.
void TdmMarvessa::AcumularSetor(const QString& Setor, const QString& NomeSetor, std::int32_t Ordem, double Data,
                                double Eficiencia)
{
    LinhaTempo l{};
    l.chave = ChaveLinha{Data, Setor, QString()};
    l.nomeSetor = NomeSetor;
    l.ordem = Ordem;
    somarNaTabela(cdsSetores, kCamposSetores, l, EhDiaria(Data), Eficiencia);
}

void TdmMarvessa::AcumularSetorFuncionario(const QString& Setor, const QString& Funcionario,
                                           const QString& NomeFuncionario, double Data, double Eficiencia)
{
    LinhaTempo l{};
    l.chave = ChaveLinha{Data, Setor, Funcionario};
    l.nomeFuncionario = NomeFuncionario;
    somarNaTabela(cdsSetorFunc, kCamposSetorFunc, l, EhDiaria(Data), Eficiencia);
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
