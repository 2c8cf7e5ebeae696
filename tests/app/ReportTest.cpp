/*
 * Starts the real program with --report on a temporary ini and a fixture database, then checks
 * exit status, standard output and standard error. The successful runs cover the reported
 * settings, figures worked out by hand, accented paths and the exact JSON layout. The failing ones
 * expect status 1 and a message on standard error. Each database and ini folder is a local of its
 * test, so it has to outlive the child process that reads it.
 */
#include "app/Configuracoes.h"
#include "tests/app/IniFixture.h"
#include "tests/app/RelatorioGerado.h"
#include "tests/common/FixtureDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two streams are kept apart because the report has to be parsed alone, and a failure has to
// leave it empty.
struct ReportRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

ReportRun runReport(const QString& dir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This locale writes decimals with a comma; a number printed by its rules would spoil the JSON
    // that the tests parse.
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p.setProcessEnvironment(env);
    p.start(TOLVANEO_EXE, {"--report", "--dir", dir});
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

} // namespace

TEST(Report, PrintsTheSettingsWithoutThePassword)
{
    FixtureDb db;
    QTemporaryDir segredos;
    QFile senha(segredos.filePath("senha"));
    ASSERT_TRUE(senha.open(QIODevice::WriteOnly));
    senha.write("plonqubir\n");
    senha.close();
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=8\n"
                                    "Funcionarios=and X\nAgruparFuncionario=0\nSetores=03,11\nMeta=87,5\n"
                                    "[Metas]\n03=90\n[Paths]\nDB=%1\nACESSO=/a.fdb\n[Banco]\nUsuario=SYSDBA\nSenhaArquivo=%2\n"
                                    "[Web]\nChave=w3bk3y\n")
                         .arg(db.path(), senha.fileName())
                         .toUtf8());
    ReportRun r = runReport(folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonObject c = QJsonDocument::fromJson(r.out).object()["configuracao"].toObject();
    // Every setting by its key, as in use.
    for (const Configuracao& cfg : configuracoes())
        EXPECT_TRUE(c.contains(nome(cfg.id))) << cfg.chave;
    // The ini's 05/11/2026 is day first, so 5 November, and with no time given it stands for
    // midnight.
    EXPECT_EQ(c["DataBase"].toString(), "2026-11-05T00:00:00");
    // Written as 87,5 in the ini, yet a JSON number here, not text.
    EXPECT_EQ(c["Meta"].toDouble(), 87.5);
    EXPECT_EQ(c["Metas"].toObject(), QJsonObject({{"03", 90}}));
    // Resumo, MinutosCompleto, Contato and Porta are absent from the ini, so these checks pin
    // their defaults.
    EXPECT_EQ(c["Resumo"].toBool(), false);
    EXPECT_EQ(c["MinutosCompleto"].toInt(), 30);
    EXPECT_EQ(c["AgruparFuncionario"].toBool(), false);
    EXPECT_EQ(c["DB"].toString(), db.path());
    EXPECT_EQ(c["Usuario"].toString(), "SYSDBA");
    EXPECT_EQ(c["SenhaArquivo"].toString(), senha.fileName());
    EXPECT_TRUE(c["Contato"].toString().isEmpty());
    // A secret: whether it is set, never its text.
    EXPECT_EQ(c["Web.Chave"].toString(), "definida");
    // The raw bytes are searched, so the key's text is caught wherever it might be printed, not
    // just under Web.Chave.
    EXPECT_FALSE(r.out.contains("w3bk3y"));
    EXPECT_EQ(c["Porta"].toInt(), 0);
    // And what earlier reports gave.
    EXPECT_EQ(c["DataIndicador"].toString(), "2026-11-05T00:00:00");
    EXPECT_EQ(c["Simplificado"].toBool(), true);
    // The ini's 8 is reported multiplied by a thousand, so this value can't be compared directly
    // with the file.
    EXPECT_EQ(c["TempoTroca"].toInt(), 8000);
    EXPECT_EQ(c["Funcionarios"].toString(), "and X");
    EXPECT_EQ(c["PorFuncionario"].toBool(), false);
    // The ini's 03,11 comes out with each code in quotes, the form an SQL list of text values
    // takes.
    EXPECT_EQ(c["Setores"].toString(), "'03','11'");
    EXPECT_EQ(c["Database"].toString(), db.path());
    EXPECT_EQ(c["DatabaseAccess"].toString(), "/a.fdb");
    EXPECT_EQ(c["Versao"].toString(), "1.1.68");
    // The password stands only in the file that SenhaArquivo names; the report may show that
    // file's path but not its content.
    EXPECT_FALSE(r.out.contains("plonqubir"));
}

TEST(Report, HoldsTheWorkingTablesAfterTheFirstRun)
{
    // One sector, one employee, one shift and one ticket, so every expected figure below can be
    // worked out by hand.
    FixtureDb db(R"(
insert into SETOR values ('02', 'Costura', 2, '02');
insert into TABELA values ('38', '001', 'Ana');
insert into PRODUTO_TEMPO values ('P1', '02', 30);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '02', '001', '07:00', '15:00', 0, null, null, 0, 1, 0);
insert into PRODUCAO_SETOR values (1, 1, '02', '2026-11-05 10:00', '10:00', 480, '001');
insert into ITENSPV values (1, 1, 1, 'P1');
)");
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    ReportRun r = runReport(folder.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonObject root = QJsonDocument::fromJson(r.out).object();
    // Fatal on purpose: the next line takes row 0, which has to exist.
    ASSERT_EQ(root["tempo_setor"].toArray().size(), 1);
    QJsonObject row = root["tempo_setor"].toArray()[0].toObject();
    EXPECT_EQ(row["DATA"].toString(), "2026-11-05");
    EXPECT_EQ(row["SETOR"].toString(), "02");
    EXPECT_EQ(row["NOME_FUNCIONARIO"].toString(), "Ana");
    // 480 pieces at the product's standard time of 30 make 14400.
    EXPECT_EQ(row["TEMPO_TOT"].toDouble(), 14400);
    // The shift from 07:00 to 15:00 is 8 hours, or 480 minutes.
    EXPECT_EQ(row["MINUTOS_EXPEDIENTE"].toInt(), 480);
    // isNull is false for a missing key, so the field has to be present and hold an explicit null,
    // not 0.
    EXPECT_TRUE(row["TEMPO_TOT_HE"].isNull());
    // 480 minutes are 28800 seconds, and 14400 / 28800 is 50 percent.
    EXPECT_EQ(row["PERC_EFICIENCIA"].toDouble(), 50);
    QJsonObject setor = root["setores"].toArray()[0].toObject();
    EXPECT_EQ(setor["COD"].toString(), "02");
    // With a single row behind them, the sector's mean and the employee's monthly mean both equal
    // that row's 50.
    EXPECT_EQ(setor["MEDIA_EFICIENCIA"].toDouble(), 50);
    QJsonObject func = root["setor_func"].toArray()[0].toObject();
    EXPECT_EQ(func["FUNCIONARIO"].toString(), "001");
    EXPECT_EQ(func["MEDIA_EFICIENCIA_MES"].toDouble(), 50);
}

TEST(Report, AnAccentedPathOpensWhateverTheLocale)
{
    FixtureDb db("insert into SETOR values ('02', 'Costura', 2, '02');");
    const QString pasta = db.folder() + QStringLiteral("/Produção");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString path = pasta + QStringLiteral("/Fábrica.fdb");
    ASSERT_TRUE(QFile::rename(db.path(), path));
    // C names no UTF-8 encoding while the other two do. LC_ALL overrides LANG, and both are set so
    // that nothing from the machine's own locale shows through.
    for (const char* locale : {"C", "pt_BR.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\n[Paths]\nDB=%1\n").arg(path).toUtf8());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
        p.setProcessEnvironment(env);
        p.start(TOLVANEO_EXE, {"--report", "--dir", folder.path()});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Compared as UTF-8 bytes, so a path that opened correctly but lost its accents on the way
        // to the output still fails.
        EXPECT_TRUE(p.readAllStandardOutput().contains("\"Database\": \"" + path.toUtf8() + "\""));
    }
    // Gives the file back the name db knows before db goes out of scope.
    QFile::rename(path, db.path());
}

TEST(Report, FailingRunEndsWithStatusOne)
{
    // The missing table makes the run itself fail, after the settings have loaded; the message has
    // to name the table so that the cause can be found.
    FixtureDb db("drop table CODCXUNIT;");
    IniFolder folder(QStringLiteral("[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    ReportRun r = runReport(folder.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("tolvaneo: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("CODCXUNIT")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(Report, FailuresGoToStandardErrorWithExitStatusOne)
{
    {
        IniFolder folder; // no file
        ReportRun r = runReport(folder.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.startsWith("Falha ao carregar as configurações: Arquivo de configurações não encontrado.\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    {
        IniFolder folder("[Banco]\nChave=0\n[Paths]\nDB=/x.fdb\n");
        ReportRun r = runReport(folder.path());
        EXPECT_EQ(r.exitCode, 1);
        // endsWith, because the config-error event checked next is written to the same stream
        // before this closing line.
        EXPECT_TRUE(r.err.endsWith("tolvaneo: Falha ao carregar o arquivo de configurações.\n")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("event=config-error")) << r.err.toStdString();
    }
    {
        // No database: the screen's words, not the client's for an empty path.
        IniFolder folder("[Tolvaneo]\nSetores=03\n");
        ReportRun r = runReport(folder.path());
        EXPECT_EQ(r.exitCode, 1);
        // The whole stream is compared, so not even a log line may come with the message.
        EXPECT_EQ(r.err.toStdString(), "tolvaneo: Nenhum banco de dados configurado: falta [Paths] DB.\n");
        EXPECT_TRUE(r.out.isEmpty());
    }
}

// The report is written a row at a time, as Qt writes the whole document:
// read back and written again by Qt, it is the same bytes. With runs and
// without, with rows and with empty tables.
TEST(Report, WrittenRowByRowItIsTheDocumentQtWouldWrite)
{
    // One database fills the arrays and the other leaves them empty, since a row-by-row writer
    // handles separators and brackets differently in the two cases.
    const FixtureDb mes(mesGerado());
    const FixtureDb vazio;
    for (const QString& db : {mes.path(), vazio.path()}) {
        for (const QStringList& extra : {QStringList{}, QStringList{"--ciclos", "2"}}) {
            SCOPED_TRACE((db + ' ' + extra.join(' ')).toStdString());
            IniFolder folder(
                QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=01,02,03\n[Paths]\nDB=%1\n").arg(db).toUtf8());
            QProcess p;
            p.start(TOLVANEO_EXE, QStringList{"--report", "--dir", folder.path()} + extra);
            ASSERT_TRUE(p.waitForFinished(120000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            const QByteArray out = p.readAllStandardOutput();
            QJsonParseError erro{};
            const QJsonDocument doc = QJsonDocument::fromJson(out, &erro);
            ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
            // Qt sorts object keys and fixes indentation and number format, so a field written out
            // of alphabetical order fails here even though the JSON is valid.
            EXPECT_TRUE(doc.toJson(QJsonDocument::Indented) == out)
                << primeiraDiferenca(doc.toJson(QJsonDocument::Indented), out);
            if (db == mes.path()) {
                // Makes sure the comparison really covered many rows; two reports with empty
                // arrays would match as well.
                EXPECT_GT(doc["tempo_setor"].toArray().size(), 100);
            }
        }
    }
}
