// The run's accumulation: the shift rows taken in, the standard-time rows
// summed by day, sector and employee, and the summaries written to the
// working tables.
#include "calc/TdmMarvessa.h"
#include "calc/CamposCalculados.h"
#include "data/DayNumber.h"
#include "data/Platform.h"

#include <algorithm>
#include <vector>

void TdmMarvessa::IniciarAcumulacao()
{
    // The shift rows, each read once: the first of a day, sector and employee
    // in the statement's order (a find on the table's index gives the same
    // one), damaged rows left out.
    FRun->acumulacao = std::make_unique<AcumulacaoTempos>(
        daynum::datePart(FPeriodoProducao->DataIni()), FPeriodoProducao->DataFim(),
        regra::Agora::de(platform::clock().now()), FAjustes.porFuncionario);
    AcumulacaoTempos& a = *FRun->acumulacao;
    const double diaLeitura = FDataLeitura > 0 ? daynum::datePart(FDataLeitura) : -1;
    FShiftFields.reset(); // the table's fields are made anew by the opening
    cdsProdExped.close();
    sqlProdExped.close();
    sqlProdExped.sql() = sourcesql::prodExped(filtrosFonte());
    setPeriodParams(sqlProdExped);
    cdsProdExped.openEach([&] {
        if (ExpedienteDanificado())
            return;
        const ShiftFields& pe = shiftFields();
        a.adicionarTurno(ChaveLinha{pe.data->asDateTime(), pe.setor->asString(), pe.funcionario->asString()},
                         [&] { return turno(pe); });
        if (pe.data->asDateTime() == diaLeitura && pe.qtde->asInteger() > 0)
            marcarPresente(pe.setor->asString(), FAjustes.porFuncionario ? pe.funcionario->asString() : QString());
    });
    cdsProdExped.close();
}

LinhaTempo TdmMarvessa::comoNaTabela(LinhaTempo l) const
{
    campos::cortar(cdsTempoSetor, kCamposTempoSetor, l);
    return l;
}

WorkTable& TdmMarvessa::TabelaTempoSetor()
{
    if (!FTemposNaTabela && !FTempos.empty()) {
        esvaziar(cdsTempoSetor);
        for (const LinhaTempo& l : FTempos)
            gravarLinha(l);
        FTemposNaTabela = true;
        cdsTempoSetor.first();
    }
    return cdsTempoSetor;
}

void TdmMarvessa::PercorrerTempoSetor(const std::function<void(const WorkTable&)>& cadaLinha)
{
    if (FTemposNaTabela || FTempos.empty()) {
        if (!cdsTempoSetor.active())
            return;
        for (cdsTempoSetor.first(); !cdsTempoSetor.eof(); cdsTempoSetor.next())
            cadaLinha(cdsTempoSetor);
        return;
    }
    // The table holds each row alone while it is shown, and is left empty.
    for (const LinhaTempo& l : FTempos) {
        esvaziar(cdsTempoSetor);
        gravarLinha(l);
        cadaLinha(cdsTempoSetor);
    }
    esvaziar(cdsTempoSetor);
}

void TdmMarvessa::gravarLinha(const LinhaTempo& l)
{
    cdsTempoSetor.append();
    campos::gravar(cdsTempoSetor, kCamposTempoSetor, l);
    cdsTempoSetor.post();
}

void TdmMarvessa::GravarAcumulacao(bool completa)
{
    if (!acumulacao())
        return;
    // Only the rows are kept: the shift rows and the lookups go first.
    std::vector<LinhaTempo> linhas = FRun->acumulacao->tomarLinhas();
    FRun->acumulacao.reset();
    devolverMemoriaLivre();
    FTempos.clear();
    FTemposNaTabela = false;
    if (completa) {
        // Rows in the order of their first record, each with its stage for
        // the days a refresh run takes from this run.
        FTempos = std::move(linhas);
        for (LinhaTempo& l : FTempos)
            l = comoNaTabela(std::move(l));
        return;
    }

    // A refresh run: the reading day's rows stand, among the earlier days'
    // rows, where a full run on the same records puts them.
    FTempos = FBase.juntar(std::move(linhas), [this](LinhaTempo l) { return comoNaTabela(std::move(l)); });
}
