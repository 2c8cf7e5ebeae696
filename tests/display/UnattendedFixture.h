/*
 * Builds a small factory database behind a Firebird server that tests can pause, stop or kill, and
 * runs the indicator's window on it with a generation worker. A test brings the program up with
 * start(), which has figures at once, or with abrir(), which leaves connecting and the first run
 * to iniciar(). Sectors are then shown through finishCycle(), and the outcome is read from the
 * window, from status.json and from the captured log. The window and the worker both point into
 * the data module, so everything is taken down in the order window, worker, module.
 */
#pragma once

// A factory reached through a server of the test's own, and the indicator on
// it as the program runs it: the fixture of the unattended tests.
#include "app/GenerationWorker.h"
#include "app/TdmPrinc.h"
#include "data/DatabaseError.h"
#include "data/Log.h"
#include "calc/Calculo.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmPrincipal.h"
#include "display/TfrmRelatorio.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"
#include "tests/common/FirebirdServer.h"
#include "tests/common/FixtureDb.h"
#include "tests/common/Isql.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace unattended {


// Gives one sector a product, one worker's shift and one production entry, all dated 2026-11-05,
// the reading day of the settings below, so that the sector has something to show. Each arg()
// fills the lowest numbers left, so the calls must keep the order of %1 to %5.
inline QString sectorSql(const QString& cod, const QString& nome, int ordem, const QString& func, int ficha)
{
    return QStringLiteral(
               "insert into SETOR values ('%1', '%2', %3, '%1');\n"
               "insert into PRODUTO_TEMPO values ('P%1', '%1', 60);\n"
               "insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '%1', '%4', '08:00', '16:00', 0, null, null, 0, 1, 0);\n"
               "insert into ITENSPV values (1, %5, 1, 'P%1');\n"
               "insert into PRODUCAO_SETOR values (1, %5, '%1', '2026-11-05 10:00', '10:00', 240, '%4');\n")
        .arg(cod, nome)
        .arg(ordem)
        .arg(func)
        .arg(ficha);
}

// A factory reached through a server of the test's own, the indicator on it
// with a generation worker.
class Unattended : public ::testing::Test {
protected:
    // Connects and calculates inside CreateDmPrinc, before the window exists. A failed ASSERT here
    // leaves only this method, not the calling test. dataBase is a whole line put in front of
    // Simplificado, so it has to end in a newline or be empty.
    void start(const QString& setores, const QString& dataBase = QStringLiteral("DataBase=05/11/2026\n"),
               const QString& secoes = {})
    {
        folder = std::make_unique<IniFolder>(QStringLiteral("[Tolvaneo]\n%3Simplificado=S\n"
                                                           "TempoTroca=3600\nSetores=%1\n[Paths]\nDB=%2\n%4")
                                                 .arg(setores, server.url(db.path()), dataBase, secoes)
                                                 .toUtf8());
        bool ok = false;
        dm = CreateDmPrinc(&ok);
        ASSERT_TRUE(ok) << (fakes.boxes.shown.empty() ? "" : fakes.boxes.shown[0].text.toStdString());
        worker = std::make_unique<GenerationWorker>(*dm);
        window = std::make_unique<TfrmPrincipal>(*dm, *calculoPrincipal());
        window->setWorker(worker.get());
        window->resize(1280, 720);
        window->FormCreate();
    }
    // The indicator as the program starts it: the settings read, the window
    // up, the worker to attach. The test may set the worker and the window
    // up further before iniciar().
    void abrir(const QString& ini)
    {
        // Both deferrals must be set before DataModuleCreate, which then neither attaches nor
        // calculates. A server that is down therefore cannot make this method fail.
        folder = std::make_unique<IniFolder>(ini.toUtf8());
        dm = std::make_unique<TdmPrinc>();
        dm->setGeracaoInicialAdiada(true);
        dm->setConexaoAdiada(true);
        dm->DataModuleCreate();
        worker = std::make_unique<GenerationWorker>(*dm);
        window = std::make_unique<TfrmPrincipal>(*dm);
        window->setWorker(worker.get());
        window->resize(1280, 720);
    }
    QString iniServidor(const QString& setores = QStringLiteral("03,11")) const
    {
        return QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=%1\n[Paths]\nDB=%2\n")
            .arg(setores, server.url(db.path()));
    }
    // Lets one test go through several setups in a loop. The sink goes first because it writes
    // into this fixture's log; the module goes last because the window and the worker refer to it.
    void fechar()
    {
        logfmt::setSink({});
        window.reset();
        worker.reset();
        dm.reset();
    }
    // Shows sectors until the cycle ends and waits for the run it starts.
    void finishCycle()
    {
        // Five page turns are the upper bound, so a cycle that never ends fails at the ASSERT
        // below instead of looping for ever. The wait after it is over when the run ends, whether
        // it brought figures or failed.
        for (int i = 0; i < 5 && !window->aguardandoGeracao(); ++i)
            window->ProximaPagina();
        ASSERT_TRUE(window->aguardandoGeracao());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 60000));
    }
    QJsonObject status() const
    {
        QFile f(folder->path() + "/status.json");
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // The resets do nothing after fechar(). For the other tests they end the window and the worker
    // while the server and the database still exist.
    void TearDown() override
    {
        logfmt::setSink({});
        window.reset();
        worker.reset();
        dm.reset();
    }

    // Almost a month after the reading day, so a date taken from the clock cannot pass for one
    // taken from the settings.
    void SetUp() override { fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0))); }

    // Members are built in this order and destroyed in reverse: the fakes outlast the window and
    // the worker, and the database exists before the server is started.
    PlatformFakes fakes;
    ScopedEnv locale{"LC_ALL", QByteArray("C")};
    FixtureDb db{sectorSql("03", "Costura", 3, "001", 1) + sectorSql("11", "Montagem", 11, "002", 2)};
    FirebirdServer server{"plonqubir"};
    std::unique_ptr<IniFolder> folder;
    std::unique_ptr<TdmPrinc> dm;
    std::unique_ptr<GenerationWorker> worker;
    std::unique_ptr<TfrmPrincipal> window;
    QStringList log;
    void captureLog()
    {
        // Appending and reading take the same mutex, since a line may be logged on another thread
        // while the test looks at the list.
        logfmt::setSink([this](const QString& l) {
            QMutexLocker lock(&logMutex);
            log << l;
        });
    }
    QStringList logLines(const QString& event)
    {
        QMutexLocker lock(&logMutex);
        // The name must be followed by a space or the end of the line: "run" finds event=run but
        // not event=run-failed or event=run-cancel.
        return log.filter(QRegularExpression(" event=" + event + "( |$)"));
    }
    QMutex logMutex;
};

} // namespace unattended
