/*
 * Runs the indicator window against a real database server that the tests stop, freeze and start
 * again, and checks that the screen, the status file and the log tell the same story. Time comes
 * from a fake clock, so the hours expected in texts and log lines are the ones a test has set,
 * while timers and waits run on real time. Calculation runs go on beside the page rotation:
 * turning past the last sector starts one, and aguardandoGeracao tells whether it is still out. A
 * test that reads the log calls captureLog before start, and start comes before any use of the
 * window.
 */
#include "tests/display/UnattendedFixture.h"

using namespace unattended;

TEST_F(Unattended, ServerOutageShowsANoticeAndTheRotationGoesOn)
{
    captureLog();
    start("03,11");
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));

    server.stop();
    finishCycle();
    EXPECT_TRUE(fakes.boxes.shown.empty()); // no modal box
    EXPECT_TRUE(window->lblAviso->isVisibleTo(window.get()));
    // The hour is that of the last good figures, not of the failure, and ultima_geracao below must
    // keep it too.
    EXPECT_EQ(window->lblAviso->text().toStdString(), "DADOS ANTIGOS — desde 09:00");
    EXPECT_EQ(window->estadoTela(), "dados-antigos");
    EXPECT_EQ(window->lblTItulo->text(), "Costura"); // the last good figures, from the first sector
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblDia->text(), "50%");
    EXPECT_TRUE(window->frmRelatorio()->trocaPagina->isActive());
    EXPECT_FALSE(status()["ultimo_erro"].isNull());
    EXPECT_EQ(status()["ultima_geracao"].toString(), "2026-12-01T09:00:00");
    // The first failure after the server stopped names the connection, on
    // screen and in status.json alike.
    // The cause in Portuguese, never the client's words.
    EXPECT_EQ(window->lblAvisoDetalhe->text().toStdString(), "sem conexão com o banco de dados");
    EXPECT_TRUE(status()["dados_antigos"].toBool());
    EXPECT_EQ(status()["motivo"].toString().toStdString(), "sem conexão com o banco de dados");
    const QStringList failed = logLines("run-failed");
    // An ASSERT, because the lines below index failed[0] and would read past an empty list.
    ASSERT_EQ(failed.size(), 1);
    // Two dates in one line: time= is the clock's (1 December), day= is the configured reading day
    // (5 November).
    EXPECT_TRUE(failed[0].startsWith("time=2026-12-01T09:00:00 event=run-failed day=2026-11-05 seconds=")) << failed[0].toStdString();
    EXPECT_TRUE(failed[0].contains(" error=\"")) << failed[0].toStdString();
    EXPECT_TRUE(failed[0].contains(" database=" + server.url(db.path()) + " ")) << failed[0].toStdString();
    ASSERT_EQ(logLines("stale").size(), 1);
    EXPECT_TRUE(logLines("stale")[0].contains("reason=\"sem conexão com o banco de dados\"")) << logLines("stale")[0].toStdString();
    EXPECT_TRUE(logLines("fresh").isEmpty());

    server.start();
    // Half an hour later, so the recovered run's stamp (09:30) cannot be mistaken for the first
    // one's (09:00).
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    finishCycle();
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    const QJsonObject s = status();
    EXPECT_TRUE(s["ultimo_erro"].isNull());
    EXPECT_FALSE(s["dados_antigos"].toBool());
    EXPECT_TRUE(s["motivo"].isNull());
    EXPECT_EQ(s["ultima_geracao"].toString(), "2026-12-01T09:30:00");
    EXPECT_EQ(s["setor_em_exibicao"].toString(), "03");
    EXPECT_EQ(s["dia_leitura"].toString(), "2026-11-05");
    EXPECT_TRUE(s["ultima_duracao_s"].isDouble());
    const QStringList runs = logLines("run");
    ASSERT_EQ(runs.size(), 1); // the first run was the start's own
    EXPECT_TRUE(QRegularExpression("^time=2026-12-01T09:30:00 event=run kind=full day=2026-11-05 seconds=[0-9]+\\.[0-9]{2} "
                                   "records=2 rows=2$")
                    .match(runs[0])
                    .hasMatch())
        << runs[0].toStdString();
    EXPECT_EQ(logLines("recovered").size(), 1);
    // stale and fresh are logged when the state changes, not on every cycle, so one outage and its
    // recovery leave one of each.
    EXPECT_EQ(logLines("stale").size(), 1);
    EXPECT_EQ(logLines("fresh").size(), 1);
}

TEST_F(Unattended, TheRotationGoesOnWithTheNextSectorWhenARunEnds)
{
    start("03,11");
    finishCycle(); // the cycle starts again on 03 while the run goes on, and the run ends
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    // One turn from 03 must reach 11. If the new figures put the rotation back at its beginning,
    // this turn would not show Montagem.
    window->ProximaPagina();
    EXPECT_EQ(window->lblTItulo->text(), "Montagem");
}

TEST_F(Unattended, SectorOnShowIsInTheStatusFileAsItChanges)
{
    start("03,11");
    EXPECT_EQ(status()["setor_em_exibicao"].toString(), "03");
    window->ProximaPagina();
    // Nothing waits between the turn and this read, so the file has to be written by the page
    // change itself, not by the next run.
    EXPECT_EQ(status()["setor_em_exibicao"].toString(), "11");
}

TEST_F(Unattended, WithoutAConfiguredDayTheReadingDayMovesOnAtMidnight)
{
    captureLog();
    // Set before start, because with no configured day the first reading already takes its day
    // from the clock.
    fakes.clock.set(QDateTime(QDate(2026, 11, 5), QTime(23, 50)));
    start("03,11", {});
    finishCycle();
    EXPECT_EQ(status()["dia_leitura"].toString(), "2026-11-05");
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblDia->text(), "50%");

    fakes.clock.set(QDateTime(QDate(2026, 11, 6), QTime(0, 5)));
    finishCycle();
    EXPECT_EQ(status()["dia_leitura"].toString(), "2026-11-06");
    const QStringList runs = logLines("run");
    // Two cycles, two lines: the calculation made by start itself is not logged as a run.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[0].contains(" day=2026-11-05 ")) << runs[0].toStdString();
    EXPECT_TRUE(runs[1].contains(" day=2026-11-06 ")) << runs[1].toStdString();
    // The new day has no tickets yet; the month still holds the day before.
    window->reiniciarRotacao();
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblDia->text(), "0%");
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblMes->text(), "50%");
}

TEST_F(Unattended, AConfiguredDayStaysAfterMidnight)
{
    fakes.clock.set(QDateTime(QDate(2026, 11, 6), QTime(0, 5)));
    // With no second argument start configures 2026-11-05, so a clock already on the 6th must not
    // move the reading day.
    start("03,11");
    finishCycle();
    EXPECT_EQ(status()["dia_leitura"].toString(), "2026-11-05");
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblDia->text(), "50%");
}

TEST_F(Unattended, AHungServerIsCancelledWhileTheRotationGoesOn)
{
    captureLog();
    start("03,11");
    finishCycle(); // the worker's connection is open
    worker->intervaloVigiaMs = 200;
    // Short limits let the cancel come well within the 20-second wait below; the 120000 set at the
    // end would outlast it.
    window->ciclo().setLimiteSemResposta(1000, 1000);
    // Paused, not stopped: a stopped server makes the run fail by itself, while a frozen one
    // leaves it waiting on an open connection until the worker's watch ends it.
    server.pause();
    // A run starts only when a cycle ends, so pages are turned until one is out; the bound of 5
    // keeps a run that never starts from looping forever.
    for (int i = 0; i < 5 && !window->aguardandoGeracao(); ++i)
        window->ProximaPagina(); // the run starts and hangs on the frozen server
    ASSERT_TRUE(window->aguardandoGeracao());
    // The rotation goes on with the last good figures meanwhile.
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    window->ProximaPagina();
    EXPECT_EQ(window->lblTItulo->text(), "Montagem");
    EXPECT_TRUE(window->frmRelatorio()->trocaPagina->isActive());
    // Cancelled, then cut off, within the limit; counted as failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ciclo().ultimoErro().isEmpty(); }, 20000));
    EXPECT_TRUE(window->ciclo().ultimoErro().startsWith("Geração cancelada após")) << window->ciclo().ultimoErro().toStdString();
    EXPECT_TRUE(window->lblAviso->isVisibleTo(window.get()));
    // Not the text of a stopped server ("sem conexão"): the two causes are told apart on the
    // screen.
    EXPECT_EQ(window->lblAvisoDetalhe->text().toStdString(), "servidor do banco de dados não responde");
    EXPECT_FALSE(status()["ultimo_erro"].isNull());
    EXPECT_EQ(logLines("run-cancel").size(), 1);
    // The error is set before the run has come back. The server is still frozen here, so the run
    // must end without its answer, and only then is run-failed counted, to catch a second entry
    // for the same run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 20000));
    EXPECT_EQ(logLines("run-failed").size(), 1);
    EXPECT_TRUE(window->ciclo().saudavel());
    server.resume();
    // The next cycle attaches again and recovers.
    window->ciclo().setLimiteSemResposta(120000, 10000);
    finishCycle();
    EXPECT_TRUE(window->ciclo().ultimoErro().isEmpty());
}

TEST_F(Unattended, PagesThatNeverTurnStillGetNewFigures)
{
    start("03,11");
    // Taken down in reverse order of making: the window points to the worker, and both hold a
    // reference to dm.
    window.reset();
    worker.reset();
    dm.reset();
    // TempoTroca=0 keeps the page timer off, so no turn ever ends a cycle and the recompute
    // interval alone must start the runs.
    folder->write(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=0\nSetores=03,11\n"
                                 "[Paths]\nDB=%1\n")
                      .arg(server.url(db.path()))
                      .toUtf8());
    bool ok = false;
    dm = CreateDmPrinc(&ok);
    ASSERT_TRUE(ok);
    worker = std::make_unique<GenerationWorker>(*dm);
    window = std::make_unique<TfrmPrincipal>(*dm, *calculoPrincipal());
    window->setWorker(worker.get());
    window->ciclo().setIntervaloRecalculo(200);
    window->setIntervaloNovaTentativa(200); // the cycle's timer ticks often enough
    window->resize(1280, 720);
    window->FormCreate();
    EXPECT_FALSE(window->frmRelatorio()->trocaPagina->isActive());
    EXPECT_EQ(window->frmRelatorio()->faixaSetor->lblDia->text(), "50%");
    // The new row takes the day from 50% to 100%, so the change on screen proves a new run.
    // Without the commit the indicator's own connection would not see it.
    runIsql(server.url(db.path()),
            "insert into PRODUCAO_SETOR values (1, 1, '03', '2026-11-05 11:00', '11:00', 240, '001');\ncommit;", "SYSDBA",
            "plonqubir");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio()->faixaSetor->lblDia->text() == "100%"; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    // The cycle length is the recompute interval: the stale rule works.
    fakes.clock.set(fakes.clock.now().addSecs(3600));
    // Moving the fake clock fires no timer, so the age is worked out again by hand.
    window->atualizarIdade();
    EXPECT_TRUE(window->dadosAntigos());
}

TEST_F(Unattended, FiguresOlderThanTwoCyclesSaySo)
{
    start("03,11");
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 10)));
    finishCycle(); // a cycle ends at 09:10, figures of 09:10
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 20)));
    // Holds the run for two real seconds, so that the clock can pass the limit while the figures
    // on show are still those of 09:10.
    worker->beforeRun = [] { QThread::msleep(2000); };
    for (int i = 0; i < 5 && !window->aguardandoGeracao(); ++i)
        window->ProximaPagina(); // a cycle of 10 minutes ends; its run hangs
    window->atualizarIdade();
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));
    // With cycles of 10 minutes the limit is 20: at 09:20 the figures are 10 minutes old and
    // stand, at 09:31 they are 21 minutes old and the notice appears.
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 31)));
    window->atualizarIdade();
    EXPECT_TRUE(window->lblAviso->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblAviso->text().toStdString(), "DADOS ANTIGOS — desde 09:10");
    // No run has failed, so the reason given is the slow calculation, not the database.
    EXPECT_EQ(window->lblAvisoDetalhe->text().toStdString(), "cálculo demorando");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 30000));
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));
}

TEST_F(Unattended, EscapeIsAnsweredWhileARunGoesOn)
{
    start("03,11");
    worker->beforeRun = [] { QThread::msleep(1500); };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->ProximaPagina();
    window->ProximaPagina(); // the run starts
    ASSERT_TRUE(window->aguardandoGeracao());
    // The answer is No, so the window stays open for the checks that follow.
    fakes.boxes.answer = platform::MsgResult::No;
    QElapsedTimer t;
    t.start();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The run sleeps 1500 ms; were it on the window's own thread, the key could not be answered in
    // under 200.
    EXPECT_LT(t.elapsed(), 200);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text, "Deseja finalizar o programa?");
    // The run is let out before the test ends, so that teardown does not meet it halfway.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 30000));
}

TEST_F(Unattended, NoIndicatorsStateEndsOnceFiguresAppear)
{
    start("05");
    EXPECT_TRUE(window->showBg());
    EXPECT_EQ(window->lblDetalhe->text(), "Nenhum dos setores configurados existe na tabela SETOR: 05.");
    // A short retry interval, since with no sector to show it is this timer that has to find the
    // new one.
    window->setIntervaloNovaTentativa(200);
    window->ProximaPagina(); // still nothing: the state stays, the retry timer runs
    EXPECT_TRUE(window->showBg());
    // Sector 05 is added while the window waits; no page is turned after this, so the figures must
    // appear through the retry alone.
    runIsql(server.url(db.path()), sectorSql("05", "Expedição", 5, "003", 3) + "commit;", "SYSDBA", "plonqubir");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->showBg(); }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Expedição");
    EXPECT_TRUE(window->frmRelatorio()->isVisibleTo(window.get()));
}

