/*
 * Creates the data module from an ini file in a temporary folder and checks what the start leaves
 * behind: open or closed connections, their parameters, the message boxes shown and the
 * calculation module. The order matters: the platform fakes come first so that boxes are recorded,
 * and the ini must be in place before CreateDmPrinc, since the configuration is read a single
 * time. Failures are seen through the ok flag and the recorded boxes, not through exceptions. The
 * last test covers the helpers that word those boxes, without any module.
 */
#include "app/ErrorReport.h"
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/DatabaseError.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"
#include "tests/common/FirebirdServer.h"
#include "tests/common/FixtureDb.h"

#include <gtest/gtest.h>

namespace {

// The first arg() replaces both %1 markers, so DB and ACESSO name the same database; the second
// fills in Chave, which selects the password.
QByteArray iniFor(const QString& db, int chave = 1)
{
    return QStringLiteral("[Tolvaneo]\nSetores=01\n[Paths]\nDB=%1\nACESSO=%1\n[Banco]\nChave=%2\n")
        .arg(db)
        .arg(chave)
        .toUtf8();
}

} // namespace

// A good start opens sqlCon alone. sqlConAcesso stays closed, even though the ini gives it a path,
// until something opens it.
TEST(Startup, AttachesToTheConfiguredDatabase)
{
    PlatformFakes fakes;
    FixtureDb db;
    IniFolder folder(iniFor(db.path()));
    auto dm = CreateDmPrinc();
    EXPECT_EQ(dmPrinc, dm.get());
    EXPECT_TRUE(dm->sqlCon.connected());
    EXPECT_FALSE(dm->sqlConAcesso.connected());
    EXPECT_EQ(dm->Versao(), "1.1.68");
    EXPECT_EQ(dm->PathOcor(), folder.path() + "/ocorrencias.xml");
    EXPECT_TRUE(dm->ConnectionParams().Loaded);
    EXPECT_EQ(dm->sqlCon.params().value("Database").value(), db.path());
    // The ini names neither user nor password: the program supplies both, the password according
    // to Chave, which is 1 here.
    EXPECT_EQ(dm->sqlCon.params().value("Password").value(), "plonqubir");
    EXPECT_EQ(dm->sqlCon.params().value("User_Name").value(), "SYSDBA");
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

// A successful connection also creates the calculation module, bound to the data module's own
// connection and reading date. It lives no longer than the data module: after the reset the global
// pointer must be null.
TEST(Startup, AfterConnectCreatesTheCalculationModule)
{
    PlatformFakes fakes;
    FixtureDb db;
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026 14:30\nAgruparFuncionario=0\n[Paths]\nDB=%1\n")
                         .arg(db.path())
                         .toUtf8());
    ScopedEnv lang("LC_ALL", QByteArray("C"));
    auto dm = CreateDmPrinc();
    ASSERT_NE(calculoPrincipal(), nullptr);
    EXPECT_EQ(calculoPrincipal()->SQLCOnnection(), &dm->sqlCon);
    // 46331 is 5 November 2026 counted in days from 30 December 1899, and 14:30 adds 14.5/24 of a
    // day, about 0.604. Read with the month first, the same text would be 11 May, day 46153.
    EXPECT_DOUBLE_EQ(dm->DataIndicador(), 46331.0 + 14.5 / 24);
    EXPECT_EQ(calculoPrincipal()->DataLeitura(), dm->DataIndicador());
    EXPECT_FALSE(calculoPrincipal()->ajustes().porFuncionario);
    dm.reset();
    EXPECT_EQ(calculoPrincipal(), nullptr);
}

TEST(Startup, MissingFileShowsOneBoxAndEndsTheProgram)
{
    PlatformFakes fakes;
    IniFolder folder; // no Marvessa.ini
    // Starts as the opposite of the expected value, so the test also fails if CreateDmPrinc leaves
    // the flag untouched.
    bool ok = true;
    auto dm = CreateDmPrinc(&ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(platform::terminateRequested());
    ASSERT_EQ(fakes.boxes.shown.size(), 2u);
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Falha ao carregar as configurações");
    EXPECT_EQ(fakes.boxes.shown[0].text, "Arquivo de configurações não encontrado.");
    EXPECT_EQ(fakes.boxes.shown[0].icon, platform::MsgIcon::Error);
    // The attach without a database path fails next, and is reported as such.
    EXPECT_EQ(fakes.boxes.shown[1].icon, platform::MsgIcon::Error);
    // With no file to give a Chave, the password is the same one that Chave=1 selects.
    EXPECT_EQ(dm->ConnectionParams().Password, "plonqubir");
    EXPECT_FALSE(dm->sqlCon.params().value("Database").has_value());
    EXPECT_FALSE(dm->sqlCon.connected());
}

// A Chave of 4 makes the loading itself fail: one box, no attach, and neither path nor password
// filled in.
TEST(Startup, FailingChaveLeavesTheConnectionClosedAndIsReportedOnce)
{
    PlatformFakes fakes;
    FixtureDb db;
    IniFolder folder(iniFor(db.path(), 4));
    bool ok = true;
    auto dm = CreateDmPrinc(&ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(dm->sqlCon.connected());
    EXPECT_EQ(dm->PathOcor(), "");
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Falha ao carregar o arquivo de configurações.");
    EXPECT_EQ(fakes.boxes.shown[0].caption, "app_tests");

    // A reading that failed is not repeated, even when the file is mended.
    folder.write("[Tolvaneo]\nTempoTroca=9\n[Banco]\nChave=1\n");
    // Whether this attach succeeds doesn't matter, so its error is swallowed. What counts is that
    // opening again doesn't trigger another reading of the file.
    try {
        dm->sqlCon.open(); // the embedded engine needs no password
    } catch (const fb::DatabaseError&) {
    }
    // The setting is in seconds and the value in milliseconds: the mended file's 9 would show as
    // 9000, so 5000 means it wasn't read.
    EXPECT_EQ(dm->TempoTroca(), 5000);
    EXPECT_EQ(dm->ConnectionParams().Password, "");
    EXPECT_FALSE(dm->sqlCon.params().value("Password").has_value());
}

// The file changes between the opening of the two connections. The second must still use the
// values of the first reading: 7 seconds, and an ACESSO path that the rewritten file no longer
// has.
TEST(Startup, TheConfigurationIsReadOnlyOnce)
{
    PlatformFakes fakes;
    FixtureDb db;
    FixtureDb access;
    IniFolder folder(QStringLiteral("[Tolvaneo]\nTempoTroca=7\n[Paths]\nDB=%1\nACESSO=%2\n")
                         .arg(db.path(), access.path())
                         .toUtf8());
    auto dm = CreateDmPrinc();
    ASSERT_TRUE(dm->sqlCon.connected());
    folder.write("[Tolvaneo]\nTempoTroca=9\n");
    dm->sqlConAcesso.open();
    EXPECT_TRUE(dm->sqlConAcesso.connected());
    EXPECT_EQ(dm->TempoTroca(), 7000);
    EXPECT_EQ(dm->sqlConAcesso.params().value("Database").value(), access.path());
}

TEST(Startup, AttachFailureCarriesTheClientText)
{
    PlatformFakes fakes;
    IniFolder folder(iniFor("/nonexistent/FABRICA.FDB"));
    bool ok = true;
    auto dm = CreateDmPrinc(&ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("/nonexistent/FABRICA.FDB")) << fakes.boxes.shown[0].text.toStdString();
    EXPECT_TRUE(fakes.boxes.shown[0].text.endsWith('.'));
}

// The password matters only through a server, since the embedded engine asks for none. The server
// has one password: Chave=2 gives it and Chave=1 gives another. Each block destroys its module and
// its folder before the next begins, and the single box counted at the end also proves that the
// first start showed none.
TEST(Startup, ServerAttachUsesThePasswordThatChaveSelects)
{
    PlatformFakes fakes;
    FixtureDb db;
    FirebirdServer server("bravtu47");
    {
        IniFolder folder(iniFor(server.url(db.path()), 2));
        bool ok = false;
        auto dm = CreateDmPrinc(&ok);
        EXPECT_TRUE(ok) << (fakes.boxes.shown.empty() ? "" : fakes.boxes.shown[0].text.toStdString());
        EXPECT_TRUE(dm->sqlCon.connected());
    }
    {
        IniFolder folder(iniFor(server.url(db.path()), 1));
        bool ok = true;
        auto dm = CreateDmPrinc(&ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(dm->sqlCon.connected());
        ASSERT_EQ(fakes.boxes.shown.size(), 1u);
        EXPECT_EQ(fakes.boxes.shown[0].text, "Your user name and password are not defined. Ask your database "
                                             "administrator to set up a Firebird login.");
    }
}

// A title drops the folder and everything from the first dot, and a name all in capitals keeps
// only its first one. A full stop is added after a letter or a digit; other endings and an empty
// text stay as they are.
TEST(ErrorReport, TitleAndFullStopRules)
{
    EXPECT_EQ(applicationTitle("/opt/tolvaneo/Tolvaneo.exe"), "Tolvaneo");
    EXPECT_EQ(applicationTitle("/opt/TOLVANEO"), "Tolvaneo");
    EXPECT_EQ(applicationTitle("tolvaneo.bin.old"), "tolvaneo");
    EXPECT_EQ(withFullStop("Falhou"), "Falhou.");
    EXPECT_EQ(withFullStop("Falhou."), "Falhou.");
    EXPECT_EQ(withFullStop("Falhou!"), "Falhou!");
    EXPECT_EQ(withFullStop("(3)"), "(3)");
    EXPECT_EQ(withFullStop("valor 3"), "valor 3.");
    EXPECT_EQ(withFullStop(""), "");
}
