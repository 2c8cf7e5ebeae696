#include "calc/TdmMarvessa.h"
#include "calc/BuscaParalela.h"

#include "calc/CamposCalculados.h"
#include "data/SqlConnection.h"


TdmMarvessa* dmMarvessa = nullptr;

TdmMarvessa::TdmMarvessa()
    : cdsProdExped("cdsProdExped"),
      cdsOperacaoSetor("cdsOperacaoSetor"),
      cdsSetorAg("cdsSetorAg"),
      cdsProdTempo("cdsProdTempo"),
      cdsTempoSetor("cdsTempoSetor"),
      cdsSetores("cdsSetores"),
      cdsSetorFunc("cdsSetorFunc")
{
    // Design-time set-up: fixed statement texts, providers, links.
    sqlOperacaoSetor.sql() = sourcesql::kOperacoesSetor;
    sqlSetorAg.sql() = sourcesql::kSetoresAgrupados;

    dspProdExped.DataSet = &sqlProdExped;
    dspOperacaoSetor.DataSet = &sqlOperacaoSetor;
    dspSetorAg.DataSet = &sqlSetorAg;
    dspProdTempo.DataSet = &sqlProdTempo;
    cdsProdExped.setSource(dspProdExped.DataSet);
    cdsProdExped.setDayFields({QString::fromLatin1(sourcesql::kExpediente.dia)});
    cdsOperacaoSetor.setSource(dspOperacaoSetor.DataSet);
    cdsSetorAg.setSource(dspSetorAg.DataSet);
    cdsSetorAg.setIndexFieldNames(QString::fromLatin1(sourcesql::kSetor.codigo));
    cdsProdTempo.setSource(dspProdTempo.DataSet);

    declareFields();

    DataModuleCreate();
}

TdmMarvessa::~TdmMarvessa()
{
    DataModuleDestroy();
    if (dmMarvessa == this)
        dmMarvessa = nullptr;
}

void TdmMarvessa::declareFields()
{
    campos::declarar(*this, cdsTempoSetor, kCamposTempoSetor);
    campos::declarar(*this, cdsSetores, kCamposSetores);
    campos::declarar(*this, cdsSetorFunc, kCamposSetorFunc);
}

void TdmMarvessa::DataModuleCreate()
{
    FPeriodoProducao = std::make_unique<TPeriodoProducao>();
    FCodOperacaoTrocaFicha = QStringLiteral("TR");
    FProdTempoDecimal = QStringLiteral("-");
}

void TdmMarvessa::DataModuleDestroy()
{
    FPeriodoProducao.reset();
}

void TdmMarvessa::setSQLCOnnection(SqlConnection* Value)
{
    FSQLConnection = Value;
    for (SqlQuery* q : {&sqlProdSetor, &sqlProdExped, &sqlOperacaoSetor, &sqlCorteSetor, &sqlCodCxUnitSetor,
                        &sqlProdTempo, &sqlAux, &sqlSetorAg})
        q->setConnection(FSQLConnection);
}


namespace {

template <class Linha, std::size_t N>
void porValor(const WorkTable& t, const Campo<Linha> (&cs)[N], bool setor, bool funcionario)
{
    for (std::size_t i = 0; i < N; ++i)
        if (cs[i].codigo != CodigoCampo::Nenhum)
            campos::campo(t, i).byValue = cs[i].codigo == CodigoCampo::Setor ? setor : funcionario;
}

} // namespace

void TdmMarvessa::setCodigosNumericos(bool setor, bool funcionario)
{
    FSetoresNumericos = setor;
    FFuncionariosNumericos = funcionario;
    porValor(cdsTempoSetor, kCamposTempoSetor, setor, funcionario);
    porValor(cdsSetores, kCamposSetores, setor, funcionario);
    porValor(cdsSetorFunc, kCamposSetorFunc, setor, funcionario);
}
