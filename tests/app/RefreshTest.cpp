// Refresh runs: the reading day read again, the days before kept from the
// last full run, on a factory reached through a private server.
#include "app/Geracao.h"
#include "app/Report.h"
#include "calc/PlanoGeracao.h"
#include "calc/TabelasConsulta.h"
#include "calc/Calculo.h"
#include "data/WorkTable.h"
#include "data/Log.h"
#include "data/SqlConnection.h"
#include "tests/app/IniFixture.h"
#include "tests/app/RelatorioGerado.h"
#include "tests/common/Fakes.h"
#include "tests/common/FirebirdServer.h"
#include "tests/common/FixtureDb.h"
#include "tests/common/Isql.h"

#include <QJsonArray>

#include <algorithm>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

const double kDay = 46331.0; // 2026-11-05

QString ticket(int ficha, const QString& setor, const QString& when, int qtde, const QString& func)
{
    return QStringLiteral("insert into ITENSPV values (1, %1, 1, 'P1');\n"
                          "insert into PRODUCAO_SETOR values (1, %1, '%2', '%3', '%4', %5, '%6');\n")
        .arg(ficha)
        .arg(setor, when, when.right(5))
        .arg(qtde)
        .arg(func);
}

QString shift(const QString& day, const QString& setor, const QString& func)
{
    return QStringLiteral("insert into PRODUCAO_EXPEDIENTE values ('%1', '%2', '%3', '08:00', '16:00', 0, null, null, "
                          "0, 1, 0);\n")
        .arg(day, setor, func);
}

// A month with two sectors, employees in both, grouped sectors and earlier days.
QString month()
{
    QString sql = "insert into SETOR values ('03', 'Costura', 3, '03');\n"
                  "insert into SETOR values ('11', 'Montagem', 11, '03');\n"
                  "insert into TABELA values ('38', '001', 'Ana');\n"
                  "insert into TABELA values ('38', '002', 'Bruno');\n"
                  "insert into PRODUTO_TEMPO values ('P1', '03', 60);\n";
    int ficha = 1;
    for (const char* day : {"2026-10-10", "2026-11-01", "2026-11-04", "2026-11-05"}) {
        for (const char* func : {"001", "002"}) {
            for (const char* setor : {"03", "11"}) {
                sql += shift(day, setor, func);
                sql += shift(day, setor, QString());
                sql += ticket(ficha, setor, QString(day) + " 10:00", 30 + ficha * 7, func);
                ++ficha;
            }
        }
    }
    return sql;
}

// The rows of a table keyed by the fields that name them.
std::map<QString, QJsonObject> keyed(WorkTable& table, const QStringList& keys)
{
    std::map<QString, QJsonObject> out;
    for (const QJsonValue& v : tableJson(table)) {
        const QJsonObject row = v.toObject();
        QStringList k;
        for (const QString& key : keys)
            k << row[key].toVariant().toString();
        out[k.join('/')] = row;
    }
    return out;
}

void expectSameTables(Calculo& a, Calculo& b)
{
    const std::pair<WorkTable*, WorkTable*> tables[] = {
        {&a.TabelaTempoSetor(), &b.TabelaTempoSetor()}, {&a.TabelaSetores(), &b.TabelaSetores()}, {&a.TabelaSetorFunc(), &b.TabelaSetorFunc()}};
    const QStringList keys[] = {{"DATA", "SETOR", "FUNCIONARIO"}, {"COD"}, {"SETOR", "FUNCIONARIO"}};
    for (int t = 0; t < 3; ++t) {
        const auto x = keyed(*tables[t].first, keys[t]), y = keyed(*tables[t].second, keys[t]);
        ASSERT_EQ(x.size(), y.size()) << tables[t].first->name().toStdString();
        for (const auto& [key, row] : x) {
            ASSERT_TRUE(y.count(key)) << key.toStdString();
            for (auto it = row.begin(); it != row.end(); ++it) {
                const QJsonValue other = y.at(key)[it.key()];
                if (it->isDouble())
                    EXPECT_NEAR(it->toDouble(), other.toDouble(), 1e-9 * std::max(1.0, std::abs(it->toDouble())))
                        << key.toStdString() << " " << it.key().toStdString();
                else
                    EXPECT_EQ(*it, other) << key.toStdString() << " " << it.key().toStdString();
            }
        }
    }
}

class Refresh : public ::testing::Test {
protected:
    Refresh() { fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0))); }
    void connect(Calculo& calc, SqlConnection& con, bool porFuncionario)
    {
        con.open();
        calc.setSQLCOnnection(&con);
        calc.configurar({.porFuncionario = porFuncionario});
    }
    ExecucaoGeracao run(Calculo& calc, SqlConnection& con, PlanoGeracao& plano, double day = kDay)
    {
        const ExecucaoGeracao e = executarGeracao(calc, con, plano, day, fakes.clock.now());
        EXPECT_TRUE(e.ok) << e.erro.toStdString();
        return e;
    }
    // calc's tables against those of a full run, now, on a connection of its own.
    void expectSameAsANewFullRun(Calculo& calc, bool porFuncionario)
    {
        SqlConnection con(params());
        const std::unique_ptr<Calculo> full = novoCalculo();
        connect(*full, con, porFuncionario);
        PlanoGeracao plano(30);
        ASSERT_TRUE(run(*full, con, plano).completa);
        expectSameTables(calc, *full);
    }
    void sql(const QString& s) { runIsql(server.url(db.path()), s + "commit;", "SYSDBA", "plonqubir"); }
    QStringList params() const
    {
        return {"User_Name=SYSDBA", "Password=plonqubir", "SQLDialect=3", "Database=" + server.url(db.path())};
    }

    PlatformFakes fakes;
    IniFolder folder;
    FixtureDb db{month()};
    FirebirdServer server{"plonqubir"};
};

} // namespace

TEST_F(Refresh, RecordsOfTheReadingDayAppearAfterARefreshEarlierOnesAfterTheNextFullRun)
{
    SqlConnection con(params());
    const std::unique_ptr<Calculo> modulo = novoCalculo();
    Calculo& calc = *modulo;
    connect(calc, con, true);
    PlanoGeracao plano(30);
    EXPECT_TRUE(run(calc, con, plano).completa);
    const double tempo = [&] {
        calc.TabelaSetores().locate("COD", {fb::Value::text("03")});
        return calc.TabelaSetores().fieldByName("MEDIA_EFICIENCIA").asFloat();
    }();

    sql(ticket(100, "03", "2026-11-05 11:00", 480, "001"));
    fakes.clock.set(fakes.clock.now().addSecs(600));
    const ExecucaoGeracao dia = run(calc, con, plano);
    EXPECT_FALSE(dia.completa);
    EXPECT_EQ(dia.registros, 5); // the reading day's four records and the new one
    calc.TabelaSetores().locate("COD", {fb::Value::text("03")});
    EXPECT_GT(calc.TabelaSetores().fieldByName("MEDIA_EFICIENCIA").asFloat(), tempo);

    // A record of an earlier day waits for the next full run.
    sql(ticket(101, "11", "2026-11-04 12:00", 900, "002"));
    const auto row = [&] {
        EXPECT_TRUE(calc.TabelaTempoSetor().locate("DATA;SETOR;FUNCIONARIO",
                                              {fb::Value::date(kDay - 1), fb::Value::text("11"), fb::Value::text("002")}));
        return calc.TabelaTempoSetor().fieldByName("QTDE_FICHAS").asInteger();
    };
    fakes.clock.set(fakes.clock.now().addSecs(600));
    EXPECT_FALSE(run(calc, con, plano).completa);
    EXPECT_EQ(row(), 1);
    fakes.clock.set(fakes.clock.now().addSecs(30 * 60));
    EXPECT_TRUE(run(calc, con, plano).completa);
    EXPECT_EQ(row(), 2);
}

TEST_F(Refresh, FullThenTwoRefreshesEqualOneFullRunInBothShiftGroupings)
{
    for (const bool porFuncionario : {true, false}) {
        SqlConnection con(params());
        const std::unique_ptr<Calculo> modulo = novoCalculo();
        Calculo& calc = *modulo;
        connect(calc, con, porFuncionario);
        PlanoGeracao plano(30);
        EXPECT_TRUE(run(calc, con, plano).completa);
        sql(ticket(200 + porFuncionario * 10, "03", "2026-11-05 13:00", 120, "002") +
            shift("2026-11-05", "03", "003") + ticket(201 + porFuncionario * 10, "03", "2026-11-05 13:30", 60, "003"));
        EXPECT_FALSE(run(calc, con, plano).completa);
        sql(ticket(202 + porFuncionario * 10, "11", "2026-11-05 14:00", 30, "001"));
        EXPECT_FALSE(run(calc, con, plano).completa);

        SCOPED_TRACE(porFuncionario ? "per employee" : "per sector");
        expectSameAsANewFullRun(calc, porFuncionario);
    }
}

// A look-up the earlier days used, changed as a DBA would between a full run
// and the next refresh: the refresh gives the tables a new full run gives.
// Unchanged, a refresh stays a refresh.
TEST_F(Refresh, ALookUpChangedSinceTheFullRunGivesAFullRunsTables)
{
    sql(semChavesPrimarias() + ticket(300, "11", "2026-11-01 09:00", 50, "009") + shift("2026-11-01", "11", "009") +
        "insert into TABELA values ('38', '009', 'Carla');\n"
        "insert into PRODUTO_TEMPO values ('P2', '03', 40);\n");
    SqlConnection con(params());
    const std::unique_ptr<Calculo> modulo = novoCalculo();
    Calculo& calc = *modulo;
    connect(calc, con, true);
    PlanoGeracao plano(30);
    ASSERT_TRUE(run(calc, con, plano).completa);
    const char* const mudancas[] = {
        "update PRODUTO_TEMPO set TEMPO_PT = 95 where PRODUTO_PT = 'P1';",           // a standard time corrected
        "insert into PRODUCAO_OPERACAO_SETOR values ('TR', '11', 7);",              // a ticket-change time
        "update SETOR set NOME_SE = 'Costura Fina' where COD_SE = '03';",           // a sector renamed
        "update SETOR set ORDEM_SE = 1 where COD_SE = '11';",                       // its place
        "update SETOR set SETOR_AGRUP_SE = '11' where COD_SE = '11';",              // its grouping
        "update TABELA set DESC_TA = 'Carla Souza' where COD_TA = '009';",          // an employee renamed
        "insert into PRODUTO_TEMPO values ('P1', '11', 20);",                       // a time added
        "delete from PRODUTO_TEMPO where PRODUTO_PT = 'P1' and SETOR_PT = '11';",   // and removed
    };
    for (const char* mudanca : mudancas) {
        SCOPED_TRACE(mudanca);
        fakes.clock.set(fakes.clock.now().addSecs(60));
        EXPECT_FALSE(run(calc, con, plano).completa); // nothing changed yet
        sql(QString::fromLatin1(mudanca) + "\n");
        fakes.clock.set(fakes.clock.now().addSecs(60));
        EXPECT_TRUE(run(calc, con, plano).completa);

        expectSameAsANewFullRun(calc, true);
    }

    // A table of product times too large to print whole: the earlier days'
    // products are printed alone. One no record names may change and the
    // refresh stays a refresh; one an earlier day names may not.
    sql(QStringLiteral("set term ^;\nexecute block as declare p integer = 0; begin\n"
                       "  while (p < %1) do begin insert into PRODUTO_TEMPO values ('X' || :p, '03', 1); p = p + 1; end\n"
                       "end^\nset term ;^\n")
            .arg(TabelasConsulta::kTemposInteiros));
    fakes.clock.set(fakes.clock.now().addSecs(60));
    EXPECT_TRUE(run(calc, con, plano).completa);
    for (const auto& [mudanca, completa] : {std::pair("update PRODUTO_TEMPO set TEMPO_PT = 41 where PRODUTO_PT = 'P2';", false),
                                           std::pair("update PRODUTO_TEMPO set TEMPO_PT = 2 where PRODUTO_PT = 'X7';", false),
                                           std::pair("update PRODUTO_TEMPO set TEMPO_PT = 50 where PRODUTO_PT = 'P1';", true)}) {
        SCOPED_TRACE(mudanca);
        sql(QString::fromLatin1(mudanca) + "\n");
        fakes.clock.set(fakes.clock.now().addSecs(60));
        EXPECT_EQ(run(calc, con, plano).completa, completa);
    }
    expectSameAsANewFullRun(calc, true);

    // A key held twice that only an earlier day's record uses: refused, named,
    // as a full run refuses it.
    sql("insert into TABELA values ('38', '009', 'Carla S.');\n");
    fakes.clock.set(fakes.clock.now().addSecs(60));
    const ExecucaoGeracao e = executarGeracao(calc, con, plano, kDay, fakes.clock.now());
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.erro.contains("TABELA tem dois registros com NUM_TA = '38' e COD_TA = '009'")) << e.erro.toStdString();
}

TEST_F(Refresh, ANewReadingDayAFailedRunAndZeroMinutesMakeFullRuns)
{
    SqlConnection con(params());
    const std::unique_ptr<Calculo> modulo = novoCalculo();
    Calculo& calc = *modulo;
    connect(calc, con, true);
    PlanoGeracao plano(30);
    EXPECT_TRUE(run(calc, con, plano).completa);
    EXPECT_FALSE(run(calc, con, plano).completa);
    EXPECT_TRUE(run(calc, con, plano, kDay + 1).completa); // the day moved on
    EXPECT_FALSE(run(calc, con, plano, kDay + 1).completa);

    // A failed run: the next is full.
    server.stop();
    const ExecucaoGeracao falhou = executarGeracao(calc, con, plano, kDay + 1, fakes.clock.now());
    EXPECT_FALSE(falhou.ok);
    server.start();
    EXPECT_TRUE(run(calc, con, plano, kDay + 1).completa);

    PlanoGeracao sempre(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(run(calc, con, sempre).completa);
}

TEST_F(Refresh, ReportCyclesSayWhatEachRunWas)
{
    for (const auto& [minutos, tipos] : {std::pair<QString, QStringList>{"", {"completa", "dia", "dia"}},
                                         std::pair<QString, QStringList>{"MinutosCompleto=0\n",
                                                                         {"completa", "completa", "completa"}}}) {
        folder.write(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03,11\n%1[Paths]\nDB=%2\n")
                         .arg(minutos, server.url(db.path()))
                         .toUtf8());
        QProcess p;
        p.start(TOLVANEO_EXE, {"--report", "--ciclos", "3", "--dir", folder.path()});
        ASSERT_TRUE(p.waitForFinished(120000));
        const QByteArray err = p.readAllStandardError();
        ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
        const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        const QJsonArray execucoes = out["execucoes"].toArray();
        ASSERT_EQ(execucoes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(execucoes[i].toObject()["tipo"].toString(), tipos[i]);
            EXPECT_GE(execucoes[i].toObject()["segundos"].toDouble(), 0);
        }
        EXPECT_EQ(execucoes[0].toObject()["registros"].toInt(), 16);
        EXPECT_EQ(execucoes[1].toObject()["registros"].toInt(), tipos[1] == "dia" ? 4 : 16);
        EXPECT_FALSE(out["setores"].toArray().isEmpty());
        // The log says the same.
        const QString log = QString::fromUtf8(err);
        EXPECT_EQ(log.count(" event=run kind=full "), tipos.count("completa")) << log.toStdString();
        EXPECT_EQ(log.count(" event=run kind=day "), tipos.count("dia")) << log.toStdString();
    }
}


// A generated month whose reading day introduces a sector and an employee in
// every sector, with employees not yet at work when it was read (ties on the
// day's figure), all three sources, overtime and accented names.
TEST(RefreshGeneratedMonth, RefreshRunsLeaveAFullRunsTablesByteForByteWithOrWithoutATime)
{
    const FixtureDb db(mesGerado());
    IniFolder folder;

    const Relatorio unica = relatorio(folder, db.path(), "2026-11-05", 1);
    ASSERT_EQ(unica.tipos, QStringList{"completa"});
    // The reading day brings a sector and an employee that no earlier day has.
    QSet<QString> setores[2], funcionarios[2];
    for (const QJsonValue& v : unica.tempoSetor) {
        const int dia = v["DATA"].toString() == "2026-11-05";
        setores[dia] << v["SETOR"].toString();
        funcionarios[dia] << v["FUNCIONARIO"].toString();
    }
    EXPECT_FALSE(setores[1].subtract(setores[0]).isEmpty());
    EXPECT_FALSE(funcionarios[1].subtract(funcionarios[0]).isEmpty());
    for (const QString& dataBase : {QStringLiteral("2026-11-05"), QStringLiteral("2026-11-05 08:30")}) {
        SCOPED_TRACE(dataBase.toStdString());
        const Relatorio ciclos = relatorio(folder, db.path(), dataBase, 3);
        EXPECT_EQ(ciclos.tipos, (QStringList{"completa", "dia", "dia"}));
        EXPECT_TRUE(ciclos.tabelas == unica.tabelas) << primeiraDiferenca(ciclos.tabelas, unica.tabelas);
        // A time in DataBase changes no figure.
        const QByteArray umaSo = relatorio(folder, db.path(), dataBase, 1).tabelas;
        EXPECT_TRUE(umaSo == unica.tabelas) << primeiraDiferenca(umaSo, unica.tabelas);
    }
}

// Periodo=Mes: the monthly figures are the calendar month's up to the
// reading day. A full run reads from the 1st, each day's rows as the 31
// days' run has them; refresh runs leave a full run's tables.
TEST(RefreshGeneratedMonth, TheCalendarMonthStartsOnTheFirstAndRefreshesAsAFullRun)
{
    const FixtureDb db(mesGerado());
    IniFolder folder;
    const Relatorio dias = relatorio(folder, db.path(), "2026-11-05", 1);
    const Relatorio mes = relatorio(folder, db.path(), "2026-11-05", 1, {}, "Periodo=Mes");
    QJsonArray doMes;
    QString primeiro = QStringLiteral("9999");
    for (const QJsonValue& v : dias.tempoSetor) {
        primeiro = std::min(primeiro, v["DATA"].toString());
        if (v["DATA"].toString() >= QLatin1String("2026-11-01"))
            doMes.append(v);
    }
    ASSERT_LT(primeiro, QStringLiteral("2026-11-01")); // the 31 days reach into October
    ASSERT_FALSE(doMes.isEmpty());
    EXPECT_EQ(mes.tempoSetor, doMes);
    EXPECT_NE(mes.tabelas, dias.tabelas); // the period's means are the month's

    const Relatorio ciclos = relatorio(folder, db.path(), "2026-11-05", 3, {}, "Periodo=Mes");
    EXPECT_EQ(ciclos.tipos, (QStringList{"completa", "dia", "dia"}));
    EXPECT_TRUE(ciclos.tabelas == mes.tabelas) << primeiraDiferenca(ciclos.tabelas, mes.tabelas);
}
