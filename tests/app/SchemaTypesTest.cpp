// One month, typed as different factories type it: the figures are those of
// the month typed as the statements assume, or the program says plainly
// which column it cannot read.
#include "app/GenerationWorker.h"
#include "app/Report.h"
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "tests/app/MesGerado.h"
#include "tests/common/FixtureDb.h"

#include <QEventLoop>
#include <QTimer>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

// Each case loads the month into a database of its own, changes some column types with retipar and
// expects the tables of the unchanged month. --check must end with status 0 too, so none of these
// types may count as an error.
TEST(SchemaTypes, ClocksAsTimeOrWithSecondsGiveTheSameTables)
{
    const FixtureDb base(mes());
    const Saida esperada = tolvaneo(base.path(), "--report");
    ASSERT_EQ(esperada.status, 0) << esperada.err.toStdString();
    // Guards the comparisons below: two reports without rows would also be equal, so the reference
    // has to hold more than a thousand bytes first.
    ASSERT_GT(tabelas(esperada).size(), 1000);
    QString relogiosTime, relogiosSegundos;
    // The position handed to retipar moves along with the column: 4 and 5 for the first pair of
    // clocks, then 7 and 8 for the HE pair, with 6 skipped.
    int posicao = 4;
    for (const char* c : {"HORA_INICIO_PE", "HORA_FIM_PE"}) {
        relogiosTime += retipar("PRODUCAO_EXPEDIENTE", c, posicao, "time");
        // The last argument is an SQL expression over the column's own value: a clock written
        // 08:00 becomes 08:00:00, eight characters, which just fills the varchar(8).
        relogiosSegundos +=
            retipar("PRODUCAO_EXPEDIENTE", c, posicao, "varchar(8)", QStringLiteral("%1 || ':00'").arg(c));
        ++posicao;
    }
    posicao = 7;
    for (const char* c : {"HORA_INICIO_HE_PE", "HORA_FIM_HE_PE"}) {
        relogiosTime += retipar("PRODUCAO_EXPEDIENTE", c, posicao, "time");
        relogiosSegundos +=
            retipar("PRODUCAO_EXPEDIENTE", c, posicao, "varchar(8)", QStringLiteral("%1 || ':00'").arg(c));
        ++posicao;
    }
    // The two clock cases retype all four clock columns at once, and the CHAR case both employee
    // columns, so each case stands for a whole factory's habit and not for a single odd column.
    const struct {
        const char* nome;
        QString sql;
    } casos[] = {
        {"clocks typed TIME", relogiosTime},
        {"clocks as hh:mm:ss text", relogiosSegundos},
        {"codes as CHAR", retipar("PRODUCAO_SETOR", "FUNCIONAR_PS", 7, "char(3)") +
                              retipar("PRODUCAO_EXPEDIENTE", "FUNCIONARIO_PE", 3, "char(3)")},
        {"times as DOUBLE PRECISION", retipar("PRODUTO_TEMPO", "TEMPO_PT", 3, "double precision")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A fresh database for each case keeps the altered columns of one from reaching the next.
        FixtureDb db(mes());
        db.exec(c.sql);
        const Saida s = tolvaneo(db.path(), "--report");
        ASSERT_EQ(s.status, 0) << s.err.toStdString();
        // Compared inside EXPECT_TRUE, so a mismatch reports the expression and the case's name
        // and doesn't print two long byte arrays.
        EXPECT_TRUE(tabelas(s) == tabelas(esperada));
        EXPECT_EQ(tolvaneo(db.path(), "--check").status, 0);
    }
}

// Three of the cases must stop both --check and --report with status 1 and a message that names
// the column. The fourth only loses precision: --check ends with 0 and prints a warning.
TEST(SchemaTypes, WhatCannotBeReadRightIsRefusedByNameAndWhatLosesTheHourIsWarned)
{
    // linha is a fragment looked up within the output, so the words around it may change freely.
    // The clock turned into a timestamp is given the expression null, so its refusal has to rest
    // on the column's declared type and not on a value that fails to parse.
    const struct {
        const char* nome;
        QString sql;
        int status;
        const char* linha;
    } casos[] = {
        {"an employee code that is a number where the shift's is text",
         retipar("PRODUCAO_SETOR", "FUNCIONAR_PS", 7, "integer"), 1,
         "Os códigos de funcionário não têm um só tipo: PRODUCAO_SETOR.FUNCIONAR_PS (INTEGER) são números"},
        {"a sector code that is a number where the others are text",
         retipar("PRODUCAO_EXPEDIENTE", "SETOR_PE", 2, "integer"), 1,
         "Os códigos de setor não têm um só tipo: PRODUCAO_EXPEDIENTE.SETOR_PE (INTEGER) são números"},
        {"a clock that is a date", retipar("PRODUCAO_EXPEDIENTE", "HORA_FIM_PE", 5, "timestamp", "null"), 1,
         "A coluna PRODUCAO_EXPEDIENTE.HORA_FIM_PE é TIMESTAMP: um horário do expediente deve ser TIME ou texto"},
        {"an exit without its hour", retipar("PRODUCAO_SETOR", "DTSAIDA_PS", 4, "date"), 0,
         "Aviso: A coluna PRODUCAO_SETOR.DTSAIDA_PS é DATE, sem a hora"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureDb db(mes());
        db.exec(c.sql);
        const Saida check = tolvaneo(db.path(), "--check");
        EXPECT_EQ(check.status, c.status) << check.out.toStdString();
        // --check puts its findings on its output, refusals and warnings alike, whereas --report,
        // further down, must put the same words in its error text and leave its output empty.
        EXPECT_TRUE(check.out.contains(c.linha)) << check.out.toStdString();
        // A case that is merely warned about ends here; the rest of the loop applies to refusals.
        if (c.status == 0)
            continue;
        // A run stops with the same words, and no figure.
        const Saida report = tolvaneo(db.path(), "--report");
        EXPECT_EQ(report.status, 1);
        EXPECT_TRUE(report.err.contains(c.linha)) << report.err.toStdString();
        EXPECT_TRUE(report.out.isEmpty());
    }
}

namespace {

// The codes of a report's tables as a database of numeric codes holds them:
// "008" is 8.
QByteArray codigosComoNumeros(QByteArray tabelas)
{
    // The first group keeps the key and the opening quote, 0* swallows the leading zeros and the
    // second group takes the digits left. As that group needs at least one digit, "00" becomes "0"
    // and not an empty code. A code with a letter in it doesn't match and stays as it is, and so
    // does a key such as NOME_SETOR, because the quote must come right before the name.
    static const QRegularExpression codigo(QStringLiteral("(\"(?:SETOR|FUNCIONARIO|COD)\": \")0*(\\d+)\""));
    return QString::fromUtf8(tabelas).replace(codigo, QStringLiteral("\\1\\2\"")).toUtf8();
}

// Every code column of the month typed INTEGER.
QString codigosInteiros()
{
    // The statements of semChavesPrimarias lead the script and so take effect before the first
    // column is retyped. The sector and employee columns have to change in all these tables
    // together: retyping just one of them is the mixture that the test above expects to be
    // refused. A new code column in the month belongs in this list too.
    return semChavesPrimarias() + retipar("PRODUCAO_SETOR", "FUNCIONAR_PS", 7, "integer") +
           retipar("FICHA_CORTE_ATU_SETOR", "FUNCIONARIO_FS", 4, "integer") +
           retipar("CODCXUNIT", "FUNCIONARIO_CX", 6, "integer") +
           retipar("PRODUCAO_EXPEDIENTE", "FUNCIONARIO_PE", 3, "integer") +
           retipar("PRODUCAO_SETOR", "SETOR_PS", 3, "integer") + retipar("FICHA_CORTE_ATU_SETOR", "SETOR_FS", 2, "integer") +
           retipar("CODCXUNIT", "SETOR_CX", 4, "integer") + retipar("PRODUCAO_EXPEDIENTE", "SETOR_PE", 2, "integer") +
           retipar("SETOR", "COD_SE", 1, "integer") + retipar("SETOR", "SETOR_AGRUP_SE", 4, "integer") +
           retipar("PRODUTO_TEMPO", "SETOR_PT", 2, "integer") +
           retipar("PRODUCAO_OPERACAO_SETOR", "SETOR_PS", 2, "integer");
}

} // namespace

// Codes typed INTEGER in every table: the database matches them, and the
// settings written with zeros ('01', '001') select what they select when the
// codes are text, in the statements and in the pages' filters alike.
TEST(SchemaTypes, CodesTypedAsNumbersEverywhereGiveTheSameFiguresAndTheSameFilters)
{
    // The codes are written with their zeros, which an INTEGER column doesn't hold: the same
    // setting has to pick '004' in one database and 4 in the other.
    const QString filtro = QStringLiteral("Funcionarios= and (FUNCIONARIO IN ('001','004','012')\n");
    const FixtureDb base(mes());
    const Saida esperada = tolvaneo(base.path(), "--report");
    const Saida paginasEsperadas = tolvaneo(base.path(), "--snapshot", filtro);
    ASSERT_EQ(esperada.status, 0) << esperada.err.toStdString();
    ASSERT_EQ(paginasEsperadas.status, 0) << paginasEsperadas.err.toStdString();

    FixtureDb db(mes());
    db.exec(codigosInteiros());
    const Saida s = tolvaneo(db.path(), "--report");
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    // The text month's tables lose their leading zeros before the comparison, because a numeric
    // code comes out of the report without them.
    EXPECT_EQ(tabelas(s), codigosComoNumeros(tabelas(esperada)));
    const Saida check = tolvaneo(db.path(), "--check");
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();

    // The pages: the same sectors, each with the same employees.
    const Saida paginas = tolvaneo(db.path(), "--snapshot", filtro);
    ASSERT_EQ(paginas.status, 0) << paginas.err.toStdString();
    // Reduces a snapshot to one string a page: the names on the lines whose exibe is true, joined
    // by a bar. Codes are left out because the two databases write them differently. Using
    // std::string lets a failed comparison print readable names.
    auto nomes = [](const QByteArray& json) {
        std::vector<std::string> out;
        for (const QJsonValue& p : QJsonDocument::fromJson(json).object()[QStringLiteral("paginas")].toArray()) {
            QStringList linhas;
            for (const QJsonValue& l : p.toObject()[QStringLiteral("linhas")].toArray())
                if (l.toObject()[QStringLiteral("exibe")].toBool())
                    linhas << l.toObject()[QStringLiteral("nome")].toString();
            out.push_back(linhas.join(QLatin1Char('|')).toStdString());
        }
        return out;
    };
    // Rules out a comparison of two empty lists, and makes sure that more than one page is
    // involved.
    EXPECT_GT(nomes(paginasEsperadas.out).size(), 1);
    EXPECT_EQ(nomes(paginas.out), nomes(paginasEsperadas.out));
}

// The running window's runs go on a connection of their own, which reads the
// codes' types at its attach as the start does: a database whose codes are
// numbers gives them the tables --report gives.
TEST(SchemaTypes, TheWindowsRunsReadCodesTypedAsNumbersAsTheReportDoes)
{
    FixtureDb db(mes());
    db.exec(codigosInteiros());
    const Saida relatorio = tolvaneo(db.path(), "--report");
    ASSERT_EQ(relatorio.status, 0) << relatorio.err.toStdString();
    const QJsonObject esperado = QJsonDocument::fromJson(relatorio.out).object();

    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=01,02,03\n[Paths]\nDB=%1\n")
                         .arg(db.path())
                         .toUtf8());
    TdmPrinc dm;
    // Both flags are set before DataModuleCreate, the call that follows them. The run whose tables
    // are compared is the one started through the worker below.
    dm.setGeracaoInicialAdiada(true);
    dm.setConexaoAdiada(true);
    dm.DataModuleCreate();
    GenerationWorker worker(dm);
    QEventLoop espera;
    // Connected before start(), so that the end of the run has a receiver from the outset.
    QObject::connect(&worker, &GenerationWorker::concluida, &espera, &QEventLoop::quit);
    // Ends the wait after 120000 ms, two minutes, if concluida hasn't come. The loop then ends the
    // same way in both cases, and the check of running() after it tells a finished run from a
    // stuck one.
    QTimer::singleShot(120000, &espera, &QEventLoop::quit);
    worker.start();
    espera.exec();
    ASSERT_FALSE(worker.running());
    ASSERT_TRUE(worker.ultima().ok) << worker.ultima().erro.toStdString();
    QJsonArray tempoSetor;
    // This table is handed over one record at a time through a callback, so the array is built
    // here; the other two are converted whole by tableJson.
    worker.calc().PercorrerTempoSetor([&](const WorkTable& t) { tempoSetor.append(rowJson(t)); });
    // The comparison is between JSON values and not their text, so indentation and the order of
    // keys play no part.
    EXPECT_EQ(tempoSetor, esperado["tempo_setor"].toArray());
    EXPECT_EQ(tableJson(worker.calc().TabelaSetores()), esperado["setores"].toArray());
    EXPECT_EQ(tableJson(worker.calc().TabelaSetorFunc()), esperado["setor_func"].toArray());
}

// The same month in databases of other character sets (its names accented)
// gives the same tables, names and all: the connection speaks UTF8 and the
// server converts.
TEST(SchemaTypes, TheMonthInAnyCharacterSetGivesTheSameTables)
{
    const QString sql = mes(true);
    const FixtureDb base(sql);
    const Saida esperada = tolvaneo(base.path(), "--report");
    ASSERT_EQ(esperada.status, 0) << esperada.err.toStdString();
    // Without an accented letter in the data the comparisons would pass without any character
    // being converted.
    ASSERT_TRUE(esperada.out.contains("ç")) << "the month has no accented name";
    for (const char* conjunto : {"UTF8", "DOS850"}) {
        SCOPED_TRACE(conjunto);
        // The same script fills each database and only the character set given to the fixture
        // differs, so a difference in the tables can come from nothing else in the data.
        const FixtureDb db(sql, QString::fromLatin1(conjunto));
        const Saida s = tolvaneo(db.path(), "--report");
        ASSERT_EQ(s.status, 0) << s.err.toStdString();
        EXPECT_TRUE(tabelas(s) == tabelas(esperada));
    }
}
