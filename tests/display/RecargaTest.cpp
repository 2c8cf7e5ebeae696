// systemctl reload on a running indicator: settings read again without
// closing the window.
#include "display/Recarga.h"
#include "tests/display/UnattendedFixture.h"

#include <csignal>
#include <memory>

using namespace unattended;

namespace {

QString ini(const QString& db, const QString& tolvaneo)
{
    return QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\n%1\n[Paths]\nDB=%2\n").arg(tolvaneo, db);
}

// The indicator as its own process, offscreen, with what it writes on
// standard error.
struct Processo {
    QProcess indicator;
    QByteArray err;

    explicit Processo(const QString& pasta)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        indicator.setProcessEnvironment(env);
        indicator.start(TOLVANEO_EXE, {"--dir", pasta});
    }
    // Waits until the log has the text.
    bool espera(const QByteArray& trecho)
    {
        return QTest::qWaitFor(
            [&] {
                err += indicator.readAllStandardError();
                return err.contains(trecho);
            },
            30000);
    }
    pid_t pid() const { return pid_t(indicator.processId()); }
};

// The worker's next run held before it reads its database, until soltar()
// or the end of the test (a failed check never leaves the worker held).
class ExecucaoSegura {
public:
    explicit ExecucaoSegura(GenerationWorker& worker)
    {
        worker.beforeRun = [estado = estado_] {
            if (estado->execucoes++ == 0)
                while (estado->segura)
                    QThread::msleep(10);
        };
    }
    ~ExecucaoSegura() { soltar(); }
    ExecucaoSegura(const ExecucaoSegura&) = delete;
    ExecucaoSegura& operator=(const ExecucaoSegura&) = delete;
    void soltar() { estado_->segura = false; }
    // Runs begun so far.
    int execucoes() const { return estado_->execucoes; }

private:
    struct Estado {
        std::atomic<bool> segura{true};
        std::atomic<int> execucoes{0};
    };
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};

// A running window with its first figures from the server's database, whose
// next run the test holds (ExecucaoSegura) while it reloads.
class RecargaEmExecucao : public Unattended {
protected:
    void primeirasFiguras()
    {
        window->show();
        window->iniciar();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window->codigoAtual() == "03" && !window->aguardandoGeracao(); }, 30000));
    }
    // The next run begun and held before it reads its database.
    void proximaSegura(const ExecucaoSegura& segura)
    {
        window->ProximaPagina();
        ASSERT_TRUE(window->aguardandoGeracao());
        ASSERT_TRUE(QTest::qWaitFor([&] { return segura.execucoes() == 1; }, 10000));
    }
    // The settings moved to another database and read again while a run
    // goes on: the run is cut, as its log line says. Timed from the reload.
    QElapsedTimer recarregarPara(Recarga& recarga, const QString& banco)
    {
        folder->write(ini(banco, "TempoTroca=3600\nSetores=03").toUtf8());
        QElapsedTimer relogio;
        relogio.start();
        recarga.recarregar();
        EXPECT_TRUE(logLines("run-cancel").value(0).contains("reason=database-changed"))
            << logLines("run-cancel").value(0).toStdString();
        return relogio;
    }
};

} // namespace

TEST_F(Unattended, AReloadChangesThePageTimeAndTheTargetOnTheRunningWindow)
{
    captureLog();
    const QString url = server.url(db.path());
    abrir(ini(url, "TempoTroca=3600\nSetores=03,11"));
    Recarga recarga(*dm, *worker, *window);
    window->show();
    window->iniciar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->codigoAtual() == "03" && window->frmRelatorio(); }, 30000));
    QPointer<TfrmRelatorio> pagina = window->frmRelatorio();
    EXPECT_EQ(pagina->faixaSetor->classeDiario(), ClasseMeta::Nenhuma);

    folder->write(ini(url, "TempoTroca=1\nMeta=75\nSetores=03,11").toUtf8());
    recarga.recarregar();
    ASSERT_EQ(logLines("reload").size(), 1);
    EXPECT_TRUE(logLines("reload")[0].contains("result=applied")) << logLines("reload")[0].toStdString();
    EXPECT_TRUE(logLines("reload")[0].contains("changed=TempoTroca,Meta")) << logLines("reload")[0].toStdString();
    // The page on show stays whole, with no run, until the new page time
    // ends (not the old hour); the next page has the new time and target.
    EXPECT_EQ(window->frmRelatorio(), pagina.data());
    EXPECT_TRUE(pagina->isVisible());
    EXPECT_FALSE(window->aguardandoGeracao());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->codigoAtual() == "11"; }, 5000));
    EXPECT_TRUE(pagina.isNull());
    ASSERT_TRUE(window->frmRelatorio() && window->frmRelatorio()->isVisible());
    EXPECT_EQ(window->frmRelatorio()->trocaPagina->interval(), 1000);
    EXPECT_NE(window->frmRelatorio()->faixaSetor->classeDiario(), ClasseMeta::Nenhuma);
    EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::Rotacao);

    // A file that cannot be used changes nothing, and says so.
    folder->write(ini(url, "TempoTroca=600\nSetores=").toUtf8());
    recarga.recarregar();
    ASSERT_EQ(logLines("reload").size(), 2);
    EXPECT_TRUE(logLines("reload")[1].contains("result=refused")) << logLines("reload")[1].toStdString();
    EXPECT_EQ(status()["ultimo_erro"].toString(), "Nenhum setor configurado em \"Setores\".");
    EXPECT_EQ(dm->TempoTroca(), 1000);
    EXPECT_EQ(dm->Setores(), "'03','11'");
    EXPECT_TRUE(window->panelAviso->isVisible());
    EXPECT_EQ(window->lblAviso->text().toStdString(), "CONFIGURAÇÃO RECUSADA");
    EXPECT_EQ(window->lblAvisoDetalhe->text().toStdString(),
              "a tela segue as anteriores: Nenhum setor configurado em \"Setores\".");
    EXPECT_EQ(window->estadoTela(), "configuracao-recusada");
    EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::Rotacao);

    // New sectors: a run, while the figures on show stay on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 30000));
    folder->write(ini(url, "TempoTroca=1\nMeta=75\nSetores=11").toUtf8());
    recarga.recarregar();
    EXPECT_TRUE(logLines("reload")[2].contains("changed=Setores")) << logLines("reload")[2].toStdString();
    EXPECT_TRUE(window->aguardandoGeracao());
    EXPECT_FALSE(window->panelAviso->isVisible());
    EXPECT_EQ(status()["ultimo_erro"], QJsonValue::Null);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ciclo().rotacao().setores() == 1; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->codigoAtual() == "11"; }, 5000));
    EXPECT_EQ(window->lblTItulo->text(), "Montagem");
}

TEST_F(Unattended, SighupReloadsTheRunningProgram)
{
    folder = std::make_unique<IniFolder>(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03,11").toUtf8());
    Processo p(folder->path());
    ASSERT_TRUE(p.indicator.waitForStarted(10000));
    QProcess& indicator = p.indicator;
    QByteArray& err = p.err;
    auto espera = [&](const QByteArray& trecho) { return p.espera(trecho); };
    ASSERT_TRUE(espera("event=first-figures")) << err.toStdString();
    folder->write(ini(server.url(db.path()), "TempoTroca=20\nRelogio=S\nSetores=03,11").toUtf8());
    ::kill(pid_t(indicator.processId()), SIGHUP);
    ASSERT_TRUE(espera("event=reload result=applied")) << err.toStdString();
    EXPECT_TRUE(err.contains("changed=TempoTroca,Relogio")) << err.toStdString();
    folder->write("[Tolvaneo]\nSetores=03\n");
    ::kill(pid_t(indicator.processId()), SIGHUP);
    ASSERT_TRUE(espera("event=reload result=refused")) << err.toStdString();
    EXPECT_EQ(indicator.state(), QProcess::Running);
    indicator.terminate();
    ASSERT_TRUE(indicator.waitForFinished(10000));
    err += indicator.readAllStandardError();
    EXPECT_TRUE(err.contains("event=stop signal=SIGTERM")) << err.toStdString();
}

TEST_F(RecargaEmExecucao, AReloadToAnotherDatabaseDuringARunNeverShowsTheOldDatabasesFiguresAsNew)
{
    captureLog();
    FixtureDb outro{sectorSql("03", "Costura Nova", 3, "001", 1)};
    abrir(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03"));
    Recarga recarga(*dm, *worker, *window);
    ASSERT_NO_FATAL_FAILURE(primeirasFiguras());
    EXPECT_EQ(window->lblTItulo->text(), "Costura");

    // The next run is held before it reads the old database; the reload to
    // the other one comes meanwhile.
    ExecucaoSegura segura(*worker);
    ASSERT_NO_FATAL_FAILURE(proximaSegura(segura));
    folder->write(ini(server.url(outro.path()), "TempoTroca=3600\nSetores=03").toUtf8());
    recarga.recarregar();
    ASSERT_TRUE(logLines("reload").value(0).contains("changed=DB")) << logLines("reload").value(0).toStdString();
    // The old database's figures stay on show, marked old.
    EXPECT_TRUE(status()["dados_antigos"].toBool());
    EXPECT_EQ(status()["motivo"].toString().toStdString(), "banco de dados novo em cálculo");
    const QJsonValue geracao = status()["ultima_geracao"];

    // The run begun before the reload is left behind: the new database's
    // run starts at once, and only its figures are new; the old run, let
    // go, never reports.
    EXPECT_TRUE(window->aguardandoGeracao());
    ASSERT_TRUE(QTest::qWaitFor([&] { return segura.execucoes() == 2; }, 10000));
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
    segura.soltar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 30000));
    EXPECT_FALSE(status()["dados_antigos"].toBool());
    EXPECT_NE(status()["ultima_geracao"], geracao);
    window->ProximaPagina();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblTItulo->text() == "Costura Nova"; }, 10000))
        << window->lblTItulo->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->deixados() == 0; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura Nova");
    EXPECT_TRUE(logLines("run-discarded").isEmpty());
}

TEST_F(RecargaEmExecucao, AReloadToAnotherDatabaseCutsARunStuckOnTheOldServer)
{
    captureLog();
    FixtureDb outro{sectorSql("03", "Costura Nova", 3, "001", 1)};
    abrir(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03"));
    Recarga recarga(*dm, *worker, *window);
    ASSERT_NO_FATAL_FAILURE(primeirasFiguras());

    // The next run is on its way to the old server, which stops answering.
    ExecucaoSegura segura(*worker);
    ASSERT_NO_FATAL_FAILURE(proximaSegura(segura));
    server.pause();
    segura.soltar();
    QTest::qWait(500); // the run now waits on the server
    const QElapsedTimer relogio = recarregarPara(recarga, outro.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 15000));
    EXPECT_LT(relogio.elapsed(), 15000);
    EXPECT_FALSE(status()["dados_antigos"].toBool());
    window->ProximaPagina();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblTItulo->text() == "Costura Nova"; }, 10000))
        << window->lblTItulo->text().toStdString();
    server.resume();
}

// The first run is still attaching to a server that takes the connection
// and never answers, when the settings move to a local file: the attach,
// which no cancel reaches, is left behind, and the file's figures show at
// once instead of after the attach's time limit.
TEST_F(RecargaEmExecucao, AReloadLeavesBehindAnAttachThatNeverAnswers)
{
    captureLog();
    FixtureDb outro{sectorSql("03", "Costura Nova", 3, "001", 1)};
    abrir(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03"));
    Recarga recarga(*dm, *worker, *window);
    server.pause();
    window->show();
    window->iniciar();
    ASSERT_TRUE(window->aguardandoGeracao());
    QTest::qWait(1000); // the attach now waits on the server
    ASSERT_TRUE(window->ciclo().conectando());
    const QElapsedTimer relogio = recarregarPara(recarga, outro.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblTItulo->text() == "Costura Nova"; }, 15000))
        << window->lblTItulo->text().toStdString();
    EXPECT_LT(relogio.elapsed(), 10000);
    EXPECT_EQ(worker->deixados(), 1); // the attach still waits, on its own thread
    EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::Rotacao);
    EXPECT_TRUE(window->ciclo().ultimoErro().isEmpty());
    // The server back: the attach left behind ends, and reports nothing.
    server.resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->deixados() == 0; }, 40000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura Nova");
    EXPECT_TRUE(window->ciclo().ultimoErro().isEmpty());
    EXPECT_TRUE(logLines("run-discarded").isEmpty());
}

TEST_F(Unattended, AFifoForTheSettingsAndASignalFloodDoNotKeepSigtermWaiting)
{
    folder = std::make_unique<IniFolder>(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03,11").toUtf8());
    Processo p(folder->path());
    ASSERT_TRUE(p.indicator.waitForStarted(10000));
    QProcess& indicator = p.indicator;
    QByteArray& err = p.err;
    auto espera = [&](const QByteArray& trecho) { return p.espera(trecho); };
    ASSERT_TRUE(espera("event=first-figures")) << err.toStdString();
    // The settings file replaced by a FIFO nobody writes, then far more
    // reload signals than the signal pipe holds.
    const QByteArray ini = QFile::encodeName(folder->path() + "/Marvessa.ini");
    ASSERT_EQ(::unlink(ini.constData()), 0);
    ASSERT_EQ(::mkfifo(ini.constData(), 0600), 0);
    const pid_t pid = pid_t(indicator.processId());
    for (int i = 0; i < 200000; ++i)
        ::kill(pid, SIGHUP);
    ASSERT_TRUE(espera("event=reload result=refused")) << err.toStdString();
    EXPECT_TRUE(err.contains("não é um arquivo comum")) << err.toStdString();
    // Signals that came together made few reloads, not one each.
    QTest::qWait(1000);
    err += indicator.readAllStandardError();
    EXPECT_LT(err.count("event=reload "), 20) << err.count("event=reload ");
    QElapsedTimer relogio;
    relogio.start();
    indicator.terminate();
    ASSERT_TRUE(indicator.waitForFinished(10000)) << err.toStdString();
    EXPECT_LT(relogio.elapsed(), 6000);
    err += indicator.readAllStandardError();
    EXPECT_TRUE(err.contains("event=stop signal=SIGTERM")) << err.toStdString();
}

TEST_F(Unattended, AReloadToAnotherDatabaseWhileTheOldServerIsStoppedNeverHoldsTheWindow)
{
    // The program as a service runs it: first figures from a server, the
    // server frozen, the settings pointed at a local file, SIGHUP.
    FixtureDb outro{sectorSql("03", "Costura Nova", 3, "001", 1)};
    folder = std::make_unique<IniFolder>(ini(server.url(db.path()), "TempoTroca=3600\nSetores=03").toUtf8());
    Processo p(folder->path());
    ASSERT_TRUE(p.indicator.waitForStarted(10000));
    ASSERT_TRUE(p.espera("event=first-figures")) << p.err.toStdString();
    // The log line comes just before status.json is written with the run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status()["ultima_geracao"].isString(); }, 10000));
    ASSERT_FALSE(status()["dados_antigos"].toBool());
    server.pause();
    folder->write(ini(outro.path(), "TempoTroca=3600\nSetores=03").toUtf8());
    ::kill(p.pid(), SIGHUP);
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(p.espera("event=reload result=applied")) << p.err.toStdString();
    // The window marks the old database's figures old at once, while the
    // old server answers nothing; the old connection is closed on a thread
    // of its own, and the new database's figures follow within seconds.
    ASSERT_TRUE(p.espera("event=stale")) << p.err.toStdString();
    EXPECT_TRUE(p.err.contains("reason=\"banco de dados novo em cálculo\"")) << p.err.toStdString();
    ASSERT_TRUE(p.espera("event=fresh")) << p.err.toStdString();
    EXPECT_LT(relogio.elapsed(), 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status()["dados_antigos"].toBool(); }, 5000));
    server.resume();
    // The window answered signals all along: SIGTERM ends it at once.
    relogio.restart();
    p.indicator.terminate();
    ASSERT_TRUE(p.indicator.waitForFinished(10000));
    EXPECT_LT(relogio.elapsed(), 3000);
    p.err += p.indicator.readAllStandardError();
    EXPECT_TRUE(p.err.contains("event=stop signal=SIGTERM")) << p.err.toStdString();
}

TEST_F(RecargaEmExecucao, AReloadThereAndBackWhileARunIsStuckEndsOnTheSettingsInForce)
{
    captureLog();
    FixtureDb outro{sectorSql("03", "Costura Nova", 3, "001", 1)};
    const QString aqui = ini(server.url(db.path()), "TempoTroca=3600\nSetores=03");
    abrir(aqui);
    Recarga recarga(*dm, *worker, *window);
    ASSERT_NO_FATAL_FAILURE(primeirasFiguras());
    ExecucaoSegura segura(*worker);
    ASSERT_NO_FATAL_FAILURE(proximaSegura(segura));
    // A → B → A within a second, while the run on A is stuck.
    folder->write(ini(server.url(outro.path()), "TempoTroca=3600\nSetores=03").toUtf8());
    recarga.recarregar();
    folder->write(aqui.toUtf8());
    recarga.recarregar();
    const QStringList recargas = logLines("reload");
    ASSERT_EQ(recargas.size(), 2);
    EXPECT_TRUE(recargas[0].contains("changed=DB")) << recargas[0].toStdString();
    EXPECT_TRUE(recargas[1].contains("changed=DB")) << recargas[1].toStdString();
    EXPECT_TRUE(status()["dados_antigos"].toBool());

    // Each reload left the run going on behind, the one held on A and then
    // B's: a run on A follows at once, and only its figures show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return segura.execucoes() == 3 && !window->aguardandoGeracao(); }, 30000));
    EXPECT_FALSE(status()["dados_antigos"].toBool());
    window->ProximaPagina();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio() && window->codigoAtual() == "03"; }, 10000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    segura.soltar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->deixados() == 0; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    EXPECT_TRUE(logLines("run-discarded").isEmpty());
    EXPECT_EQ(dm->ConnectionParams().Database, server.url(db.path()));
}
