// The sector and sector-employee means of a run, summed by key as the run
// keeps its rows, against the same rows summed in the table one row at a
// time: the same rows, the same order, the same bits.
#include "app/Geracao.h"
#include "app/Report.h"
#include "calc/PlanoGeracao.h"
#include "calc/TdmMarvessa.h"
#include "data/DayNumber.h"
#include "data/SqlConnection.h"
#include "tests/app/RelatorioGerado.h"
#include "tests/common/FixtureDb.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QByteArray resumos(TdmMarvessa& calc)
{
    QByteArray out;
    for (WorkTable* t : {&calc.cdsSetores, &calc.cdsSetorFunc})
        out += QJsonDocument(tableJson(*t)).toJson(QJsonDocument::Indented);
    return out;
}

} // namespace

// A whole month, and a month read at 07:40 with the day given at 08:30; a
// full run and a refresh run each.
TEST(Resumos, ARunsMeansAreThoseOfItsRowsSummedInTheTable)
{
    const struct {
        const char* agora;
        double hora; // of the reading day, in days
    } casos[] = {{"23:59", 0}, {"07:40", 8.5 / 24}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.agora);
        const FixtureDb db(mesGerado(QString::fromLatin1(c.agora)));
        SqlConnection con({QStringLiteral("User_Name=SYSDBA"), QStringLiteral("SQLDialect=3"),
                           QStringLiteral("Database=") + db.path()});
        TdmMarvessa calc;
        calc.setSQLCOnnection(&con);
        calc.setExpedienteProducaoPorFunc(true);
        const double dia = daynum::fromDate(QDate(2026, 11, 5)) + c.hora;
        const QDateTime agora(QDate(2026, 11, 5), QTime::fromString(QString::fromLatin1(c.agora), "HH:mm"));
        PlanoGeracao plano(60);
        for (const bool completa : {true, false}) {
            SCOPED_TRACE(completa ? "full" : "refresh");
            const ExecucaoGeracao run = executarGeracao(calc, con, plano, dia, agora);
            ASSERT_TRUE(run.ok) << run.erro.toStdString();
            ASSERT_EQ(run.completa, completa);
            const QByteArray daExecucao = resumos(calc);

            // The run's rows, percentages and all, in a module of their own.
            TdmMarvessa tabela;
            tabela.setDataLeitura(calc.DataLeitura());
            for (WorkTable* t : {&tabela.cdsTempoSetor, &tabela.cdsSetores, &tabela.cdsSetorFunc})
                tabela.LimparCds(*t);
            for (std::unique_ptr<WorkRow>& r : calc.TabelaTempoSetor().takeRows())
                tabela.cdsTempoSetor.appendRow(std::move(r));
            ASSERT_GT(tabela.cdsTempoSetor.recordCount(), 100);
            tabela.CalcularEficiencia();
            EXPECT_TRUE(resumos(tabela) == daExecucao) << primeiraDiferenca(resumos(tabela), daExecucao);
        }
    }
}
