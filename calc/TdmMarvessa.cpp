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
    sqlOperacaoSetor.sql() << QStringLiteral("select * from PRODUCAO_OPERACAO_SETOR")
                           << QStringLiteral("order by OPERACAO_PS, SETOR_PS");
    sqlSetorAg.sql() << QStringLiteral("select s.cod_se, s.setor_agrup_se from setor s");

    dspProdExped.DataSet = &sqlProdExped;
    dspOperacaoSetor.DataSet = &sqlOperacaoSetor;
    dspSetorAg.DataSet = &sqlSetorAg;
    dspProdTempo.DataSet = &sqlProdTempo;
    cdsProdExped.setSource(dspProdExped.DataSet);
    cdsProdExped.setDayFields({QStringLiteral("DATA_PE")});
    cdsOperacaoSetor.setSource(dspOperacaoSetor.DataSet);
    cdsSetorAg.setSource(dspSetorAg.DataSet);
    cdsSetorAg.setIndexFieldNames(QStringLiteral("COD_SE"));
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
void porValor(TdmMarvessa& dm, const Campo<Linha> (&cs)[N], bool setor, bool funcionario)
{
    for (const Campo<Linha>& c : cs)
        if (c.codigo != CodigoCampo::Nenhum)
            (dm.*c.campo)->byValue = c.codigo == CodigoCampo::Setor ? setor : funcionario;
}

} // namespace

void TdmMarvessa::setCodigosNumericos(bool setor, bool funcionario)
{
    FSetoresNumericos = setor;
    FFuncionariosNumericos = funcionario;
    porValor(*this, kCamposTempoSetor, setor, funcionario);
    porValor(*this, kCamposSetores, setor, funcionario);
    porValor(*this, kCamposSetorFunc, setor, funcionario);
}
