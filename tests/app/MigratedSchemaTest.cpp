// Databases as migrations leave them: codes kept with trailing blanks, days
// that hold a time, clocks typed TIME or blank, names in four-byte
// characters or longer than the usual column, repeated keys, sources seen
// through views. The database answers the statements right in each case;
// the program must compare, cut and name as the database does.
#include "tests/app/MesGerado.h"
#include "tests/common/FixtureDb.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A column created CHAR(n) and filled (the engine pads each value with
// blanks), then altered to VARCHAR(10): the stored values keep the blanks.
QString charParaVarchar(const char* tabela, const char* coluna, int posicao, int n)
{
    return retipar(tabela, coluna, posicao, QStringLiteral("char(%1)").arg(n).toLatin1().constData()) +
           QStringLiteral("alter table %1 alter %2 type varchar(10);\ncommit;\n")
               .arg(QLatin1String(tabela), QLatin1String(coluna));
}

// The sectors' names in a report, by code.
QMap<QString, QString> nomesSetores(const Saida& s)
{
    QMap<QString, QString> nomes;
    for (const QJsonValue& v : QJsonDocument::fromJson(s.out).object()[QStringLiteral("setores")].toArray())
        nomes[v.toObject()[QStringLiteral("COD")].toString()] = v.toObject()[QStringLiteral("NOME")].toString();
    return nomes;
}

} // namespace

// Each database answers as the month as generated does: the same tables,
// and --check says the database is ready.
TEST(MigratedSchema, WhatTheDatabaseComparesAlikeGivesTheSameTables)
{
    const QString clocksVazios = QStringLiteral(
        "update PRODUCAO_EXPEDIENTE set HORA_INICIO_HE_PE = coalesce(HORA_INICIO_HE_PE, ''), "
        "HORA_FIM_HE_PE = coalesce(HORA_FIM_HE_PE, '');\ncommit;\n");
    // The tickets of the overtime's last half hour leave at its last minute.
    const QString saidasNoFimDaHoraExtra = QStringLiteral(
        "update PRODUCAO_SETOR set HORASAIDA_PS = '19:30', DTSAIDA_PS = cast(DTSAIDA_PS as date) + time '19:30' "
        "where HORASAIDA_PS >= '19:00';\ncommit;\n");
    const struct {
        const char* nome;
        bool agrupada;
        QString antes; // the same on the month it is compared with
        QString sql;
    } casos[] = {
        {"codes of the shift rows with trailing blanks", false, {},
         charParaVarchar("PRODUCAO_EXPEDIENTE", "SETOR_PE", 2, 3) +
             charParaVarchar("PRODUCAO_EXPEDIENTE", "FUNCIONARIO_PE", 3, 5)},
        {"the grouping sector and the ticket change's sector with trailing blanks", true, {},
         semChavesPrimarias() + charParaVarchar("SETOR", "SETOR_AGRUP_SE", 4, 3) +
             charParaVarchar("PRODUCAO_OPERACAO_SETOR", "SETOR_PS", 2, 3)},
        {"the production's employee and the labels' sector with trailing blanks", false, {},
         charParaVarchar("PRODUCAO_SETOR", "FUNCIONAR_PS", 7, 4) + charParaVarchar("CODCXUNIT", "SETOR_CX", 4, 3)},
        {"the shift rows' day holding a time", false, {},
         retipar("PRODUCAO_EXPEDIENTE", "DATA_PE", 1, "timestamp", QStringLiteral("DATA_PE + time '06:45'"))},
        {"the exit clock typed TIME, at the overtime's last minute", false, saidasNoFimDaHoraExtra,
         retipar("PRODUCAO_SETOR", "HORASAIDA_PS", 5, "time")},
        {"blank overtime clocks of CHAR(5) kept in a VARCHAR", false, clocksVazios,
         charParaVarchar("PRODUCAO_EXPEDIENTE", "HORA_INICIO_HE_PE", 7, 5) +
             charParaVarchar("PRODUCAO_EXPEDIENTE", "HORA_FIM_HE_PE", 8, 5)},
    };
    QByteArray esperadas[2];
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray esperada;
        if (!c.antes.isEmpty()) {
            FixtureDb base(mes(c.agrupada));
            base.exec(c.antes);
            const Saida s = tolvaneo(base.path(), "--report");
            ASSERT_EQ(s.status, 0) << s.err.toStdString();
            esperada = tabelas(s);
        } else if ((esperada = esperadas[c.agrupada]).isEmpty()) {
            FixtureDb base(mes(c.agrupada));
            const Saida s = tolvaneo(base.path(), "--report");
            ASSERT_EQ(s.status, 0) << s.err.toStdString();
            esperada = esperadas[c.agrupada] = tabelas(s);
        }
        ASSERT_GT(esperada.size(), 1000);
        FixtureDb db(mes(c.agrupada));
        db.exec(c.antes + c.sql);
        const Saida s = tolvaneo(db.path(), "--report");
        ASSERT_EQ(s.status, 0) << s.err.toStdString();
        EXPECT_TRUE(tabelas(s) == esperada);
        const Saida check = tolvaneo(db.path(), "--check");
        EXPECT_EQ(check.status, 0) << check.out.toStdString();
    }
}

// Names are kept whole in the room their column gives: a four-byte
// character is never cut in two, and a wider column is not cut to the usual
// forty characters.
TEST(MigratedSchema, NamesKeepTheRoomTheirColumnGives)
{
    const QString quarenta = QStringLiteral("Costura de cabedal, linhas de montagem ") + QChar(0xD83D) + QChar(0xDC5F);
    ASSERT_EQ(quarenta.toUcs4().size(), 40);
    const QString longo1 = QStringLiteral("Montagem de calçados femininos da linha de verão, turno A");
    const QString longo2 = QStringLiteral("Montagem de calçados femininos da linha de verão, turno B");
    FixtureDb estreita(mes());
    estreita.exec(retipar("SETOR", "NOME_SE", 2, "varchar(40) character set utf8") +
                  QStringLiteral("update SETOR set NOME_SE = '%1' where COD_SE = '02';\n").arg(quarenta));
    FixtureDb larga(mes());
    larga.exec(retipar("SETOR", "NOME_SE", 2, "varchar(60)") +
               QStringLiteral("update SETOR set NOME_SE = '%1' where COD_SE = '01';\n"
                              "update SETOR set NOME_SE = '%2' where COD_SE = '03';\n")
                   .arg(longo1, longo2));
    for (const FixtureDb* db : {&estreita, &larga}) {
        const Saida s = tolvaneo(db->path(), "--report");
        ASSERT_EQ(s.status, 0) << s.err.toStdString();
        const QMap<QString, QString> nomes = nomesSetores(s);
        if (db == &estreita) {
            EXPECT_EQ(nomes.value("02").toStdString(), quarenta.toStdString());
        } else {
            EXPECT_EQ(nomes.value("01").toStdString(), longo1.toStdString());
            EXPECT_EQ(nomes.value("03").toStdString(), longo2.toStdString());
        }
        EXPECT_EQ(tolvaneo(db->path(), "--check").status, 0);
    }
}

// A key the statements expect once and the database holds twice: the run
// and --check name the table and the code, not only the server's words.
TEST(MigratedSchema, ARepeatedKeyIsNamed)
{
    const struct {
        const char* nome;
        QString sql;
        const char* texto;
    } casos[] = {
        {"two sectors with one code", "insert into SETOR values ('02', 'Costura nova', 2, '02');",
         "SETOR tem dois registros com COD_SE = '02'"},
        {"two names for one employee", "insert into TABELA values ('38', '009', 'Outro Nome');",
         "TABELA tem dois registros com NUM_TA = '38' e COD_TA = '009'"},
        {"two times for one product in one sector", "insert into PRODUTO_TEMPO values ('10001', '03', 61);",
         "PRODUTO_TEMPO tem dois registros com PRODUTO_PT = '10001' e SETOR_PT = '03'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureDb db(mes());
        db.exec(semChavesPrimarias() + c.sql);
        // Looked up in memory, and by the statements sent whole.
        for (const QString& forma : {QString(), QStringLiteral("[Banco]\nConsultasOriginais=S\n")}) {
            SCOPED_TRACE(forma.toStdString());
            const Saida report = tolvaneo(db.path(), "--report", forma);
            EXPECT_EQ(report.status, 1);
            EXPECT_TRUE(report.err.contains(c.texto)) << report.err.toStdString();
            EXPECT_TRUE(report.out.isEmpty());
        }
        const Saida check = tolvaneo(db.path(), "--check");
        EXPECT_EQ(check.status, 1);
        EXPECT_TRUE(check.out.contains(c.texto)) << check.out.toStdString();
    }
}

// Sources granted as views: --check names them as views and gives its index
// advice for the table under each, never a create index on a view.
TEST(MigratedSchema, SourcesReadThroughViewsGetNoIndexAdviceOnTheView)
{
    FixtureDb base(mes());
    const Saida esperada = tolvaneo(base.path(), "--report");
    ASSERT_EQ(esperada.status, 0) << esperada.err.toStdString();
    FixtureDb db(mes());
    db.exec(QStringLiteral(
        "create table CX_DADOS (COD_CX varchar(20) not null primary key, PROG_CX integer, FICHA_CX integer,\n"
        "  SETOR_CX varchar(2), DTBAIXA_CX timestamp, FUNCIONARIO_CX varchar(3), PROD_CX varchar(8));\ncommit;\n"
        "insert into CX_DADOS select * from CODCXUNIT;\ncommit;\ndrop table CODCXUNIT;\ncommit;\n"
        "create view CODCXUNIT as select * from CX_DADOS;\n"
        "create table PS_DADOS (PROG_PS integer not null, FICHA_PS integer not null, SETOR_PS varchar(2) not null,\n"
        "  DTSAIDA_PS timestamp, HORASAIDA_PS varchar(5), QTDE_PS numeric(15,3), FUNCIONAR_PS varchar(3));\n"
        "commit;\ncreate index IDX_PS_DADOS_SAIDA on PS_DADOS (DTSAIDA_PS);\n"
        "insert into PS_DADOS select * from PRODUCAO_SETOR;\ncommit;\ndrop table PRODUCAO_SETOR;\ncommit;\n"
        "create view PRODUCAO_SETOR as select * from PS_DADOS;\ncommit;\n"));
    const Saida s = tolvaneo(db.path(), "--report");
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    EXPECT_TRUE(tabelas(s) == tabelas(esperada));
    const Saida check = tolvaneo(db.path(), "--check");
    EXPECT_EQ(check.status, 0) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains("on CODCXUNIT")) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains("on PRODUCAO_SETOR")) << check.out.toStdString();
    // The view over a table without the index: the advice names the table.
    EXPECT_TRUE(check.out.contains("Lida por uma visão: CODCXUNIT, visão de CX_DADOS")) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("Lida por uma visão: PRODUCAO_SETOR, visão de PS_DADOS")) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("create index IDX_DTBAIXA_CX on CX_DADOS (DTBAIXA_CX);")) << check.out.toStdString();
    // The view over a table with it: no advice.
    EXPECT_FALSE(check.out.contains("PS_DADOS (DTSAIDA_PS)")) << check.out.toStdString();
}
