/*
 * Sets up the calculation module and answers two small queries from it: the sector codes, and one
 * day's source records counted by sector. Construction gives fixed statements their texts, links
 * the fetched tables to their statements, declares the built tables' fields and creates the period
 * object. The connection starts null, so it must be set before a statement is opened. The day
 * count reuses the module's own statements and period, and so changes what they hold.
 */
#include "calc/TdmMarvessa.h"
#include "calc/BuscaParalela.h"

#include "calc/CamposCalculados.h"
#include "data/SqlConnection.h"


TdmMarvessa* dmMarvessa = nullptr;

std::unique_ptr<Calculo> novoCalculo()
{
    return std::make_unique<TdmMarvessa>();
}

Calculo* calculoPrincipal()
{
    return dmMarvessa;
}

void setCalculoPrincipal(Calculo* calculo)
{
    // Every module is a TdmMarvessa: the program's is also reached by name.
    dmMarvessa = static_cast<TdmMarvessa*>(calculo);
}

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
    // CodigosSetores walks this table, so its list follows the order of the sector code.
    cdsSetorAg.setIndexFieldNames(QString::fromLatin1(sourcesql::kSetor.codigo));
    cdsProdTempo.setSource(dspProdTempo.DataSet);

    declareFields();

    DataModuleCreate();
}

TdmMarvessa::~TdmMarvessa()
{
    DataModuleDestroy();
    // Other modules made by novoCalculo can be destroyed without touching the global pointer; only
    // the registered one clears it, so that it never dangles.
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
    // A statement added to the module must join this list, or it keeps its old connection when the
    // module changes to another.
    for (SqlQuery* q : {&sqlProdSetor, &sqlProdExped, &sqlOperacaoSetor, &sqlCorteSetor, &sqlCodCxUnitSetor,
                        &sqlProdTempo, &sqlAux, &sqlSetorAg})
        q->setConnection(FSQLConnection);
}


namespace {

template <class Linha, std::size_t N>
void porValor(const WorkTable& t, const Campo<Linha> (&cs)[N], bool setor, bool funcionario)
{
    // Position i in the declaration array also addresses the table's field, so both must keep the
    // same order. Fields that hold no code are left as they are.
    for (std::size_t i = 0; i < N; ++i)
        if (cs[i].codigo != CodigoCampo::Nenhum)
            campos::campo(t, i).byValue = cs[i].codigo == CodigoCampo::Setor ? setor : funcionario;
}

} // namespace

// The flags are kept for callers and also pushed into the three built tables: with (true, false),
// sector fields compare by value and employee fields by text.
void TdmMarvessa::setCodigosNumericos(bool setor, bool funcionario)
{
    FSetoresNumericos = setor;
    FFuncionariosNumericos = funcionario;
    porValor(cdsTempoSetor, kCamposTempoSetor, setor, funcionario);
    porValor(cdsSetores, kCamposSetores, setor, funcionario);
    porValor(cdsSetorFunc, kCamposSetorFunc, setor, funcionario);
}

QStringList TdmMarvessa::CodigosSetores()
{
    QStringList codigos;
    // A closed table gives an empty list, not an error.
    if (!cdsSetorAg.active())
        return codigos;
    // The field is resolved once and read again on each row as the cursor moves; the walk leaves
    // the table at its end.
    const WorkField& cod = cdsSetorAg.fieldByName(QString::fromLatin1(sourcesql::kSetor.codigo));
    for (cdsSetorAg.first(); !cdsSetorAg.eof(); cdsSetorAg.next())
        codigos << cod.asString();
    return codigos;
}

QMap<QString, qint64> TdmMarvessa::RegistrosDoDia(double dia, QStringList& absurdos)
{
    QMap<QString, qint64> count;
    setGravarConsultas(false);
    // Both ends on the same day cover it from 00:00:00 to 23:59:59. The period stays on this day
    // after the call.
    PeriodoProducao()->setDataIni(dia);
    PeriodoProducao()->setDataFim(dia);
    AbrirSqlProdSetor();
    AbrirSqlCorteSetor();
    AbrirSqlCodCxUnitSetor();
    SqlQuery* const fontes[] = {&sqlProdSetor, &sqlCorteSetor, &sqlCodCxUnitSetor};
    for (int i = 0; i < 3; ++i) {
        // The columns as the run reads them.
        SqlQuery* q = fontes[i];
        const ColunasFonte& st = colunasDoEstagio(i);
        // A stage without a given column has a null name, which becomes index -1; the ticket text
        // below tests for it before reading.
        auto col = [&](const char* name) { return name ? q->columnIndex(QString::fromLatin1(name)) : -1; };
        const int c = col(st.setor), f = col(st.funcionario), qt = col(st.qtde), t = col("TEMPO"), p = col(st.prog),
                  fi = col(st.ficha);
        for (; !q->eof(); q->next()) {
            // A record is counted before its values are judged, so an absurd one is in the count
            // as well as in the list.
            ++count[q->value(c).asText()];
            const double qtde = q->value(qt).asFloat(), tempo = q->value(t).asFloat();
            if (registroAbsurdo(qtde, tempo))
                absurdos << QStringLiteral("ficha %1, setor %2, funcionário %3: quantidade %4, tempo %5")
                                .arg(p < 0 ? QStringLiteral("de corte") : q->value(p).asText() + QLatin1Char('/') + q->value(fi).asText(),
                                     q->value(c).asText(), q->value(f).asText(), QString::number(qtde, 'g', 15),
                                     QString::number(tempo, 'g', 15));
        }
        q->close();
    }
    return count;
}
