// The unattended indicator from its start: connecting, refused attaches,
// first runs, causes and settings that cannot work.
#include "tests/display/UnattendedFixture.h"

#include <atomic>
#include <memory>

using namespace unattended;

TEST_F(Unattended, TheWindowSaysItIsConnectingFromItsFirstSecond)
{
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    server.pause(); // the network path cut: the attach hangs
    abrir(iniServidor());
    EXPECT_FALSE(dm->sqlCon.connected()); // the settings alone
    // Has to return while the attach hangs: the labels are checked straight after it, before the
    // event loop has run.
    window->iniciar();
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "Conectando ao banco de dados — aguarde");
    EXPECT_EQ(window->lblDetalhe->text(), "Servidor 127.0.0.1/" + QString::number(server.port()));
    // The event loop runs with the attach still pending, so anything that would replace the text
    // has its chance to do so.
    QTest::qWait(300);
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "Conectando ao banco de dados — aguarde");
    server.resume();
    // The page appears without a second iniciar(). Costura is sector 03, the first in Setores.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio() != nullptr; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
}

TEST_F(Unattended, RefusedAttachAtStartIsTriedAgainUntilTheServerIsUp)
{
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    server.stop();
    folder = std::make_unique<IniFolder>(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=03,11\n[Paths]\nDB=%1\n")
                                             .arg(server.url(db.path()))
                                             .toUtf8());
    // Unlike abrir(), this leaves the connection undeferred, so DataModuleCreate attaches by
    // itself and throws while the server is stopped.
    dm = std::make_unique<TdmPrinc>();
    dm->setGeracaoInicialAdiada(true);
    QString erro;
    CausaFalha causa = CausaFalha::Outra;
    try {
        dm->DataModuleCreate();
    } catch (const fb::DatabaseError& e) {
        erro = QString::fromUtf8(e.what());
        causa = e.causa();
    }
    ASSERT_FALSE(erro.isEmpty());
    worker = std::make_unique<GenerationWorker>(*dm);
    window = std::make_unique<TfrmPrincipal>(*dm);
    window->setWorker(worker.get());
    // Tries every 200 ms, so that the 600 ms wait below covers several of them.
    window->setIntervaloConexao(200);
    window->resize(1280, 720);
    // Hands over the failure already met, so the window can name the cause without waiting for a
    // try of its own.
    window->iniciar(erro, causa);
    // What is wrong, in the page area; no time of figures that never were.
    EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::SemDados);
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "Sem conexão com o servidor do banco de dados");
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));
    QTest::qWait(600); // a few refused tries
    EXPECT_EQ(window->frmRelatorio(), nullptr);
    const QJsonObject s = status();
    // s is const, so a missing key would read as undefined and not as null: both fields have to be
    // written, as nulls.
    EXPECT_TRUE(s["ultima_geracao"].isNull());
    EXPECT_TRUE(s["ultima_duracao_s"].isNull());
    EXPECT_FALSE(s["ultimo_erro"].isNull());
    EXPECT_EQ(s["dia_leitura"].toString(), "2026-11-05");
    EXPECT_EQ(s["inicio"].toString(), "2026-12-01T09:00:00");
    EXPECT_EQ(s["estado"].toString(), "sem-dados");
    EXPECT_EQ(s["motivo"].toString().toStdString(), "Sem conexão com o servidor do banco de dados");
    EXPECT_FALSE(s["dados_antigos"].toBool()); // no figures, old or new
    server.start();
    // The same window recovers by its own tries once the server listens; nothing here starts it
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio() != nullptr; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    EXPECT_FALSE(window->lblAviso->isVisibleTo(window.get()));
    EXPECT_TRUE(fakes.boxes.shown.empty());
    // The fake clock has stood still, so the time of the first figures equals inicio although real
    // seconds have passed.
    EXPECT_EQ(status()["ultima_geracao"].toString(), "2026-12-01T09:00:00");
}

TEST_F(Unattended, FirstRunShowsCalculandoOnlyWhileItRuns)
{
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    folder = std::make_unique<IniFolder>(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=03,11\n[Paths]\nDB=%1\n")
                                             .arg(server.url(db.path()))
                                             .toUtf8());
    dm = std::make_unique<TdmPrinc>();
    // Only the first run is deferred: DataModuleCreate attaches here. The window still begins with
    // "Conectando" because the worker's run makes a connection of its own.
    dm->setGeracaoInicialAdiada(true);
    dm->DataModuleCreate();
    worker = std::make_unique<GenerationWorker>(*dm);
    // The run attaches first (the window's runs have a connection of their
    // own), then reads slowly.
    worker->calc().setProgressEvent([](int, int, const QString&, bool) { QThread::msleep(300); });
    window = std::make_unique<TfrmPrincipal>(*dm);
    window->setWorker(worker.get());
    window->resize(1280, 720);
    window->iniciar();
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "Conectando ao banco de dados — aguarde");
    // Every progress call sleeps 300 ms, which keeps this text up long enough for the polling to
    // see it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblIndicadores->text() == "Calculando — aguarde"; }, 30000))
        << window->lblIndicadores->text().toStdString();
    EXPECT_EQ(window->estadoTela(), "aguarde");
    EXPECT_TRUE(status()["ultima_geracao"].isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio() != nullptr; }, 30000));
    EXPECT_FALSE(window->lblIndicadores->isVisibleTo(window.get()));
}

TEST_F(Unattended, EachCauseIsTheSameOnScreenInTheLogInStatusJsonAndInCheck)
{
    // db is the value of [Paths] DB, and banco the body of the [Banco] section.
    struct Case {
        const char* nome;
        QString db, banco;
        const char* causa;  // the log's word
        const char* titulo; // the screen's, status.json's and --check's words
    };
    QTemporaryDir secrets;
    {
        // The block closes the file, so the text is on disk before the program reads it.
        QFile f(secrets.filePath("errada"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outra\n");
    }
    // "parado" has to stay last: it stops the server, which is not started again, and the cases
    // before it need an answer from it.
    const Case cases[] = {
        {"senha", server.url(db.path()), "Usuario=SYSDBA\nSenhaArquivo=" + secrets.filePath("errada") + "\n", "senha",
         "Senha do banco de dados recusada"},
        {"arquivo", server.url(db.folder() + "/nao-existe.fdb"), "Chave=1\n", "arquivo",
         "Arquivo do banco de dados não encontrado"},
        {"parado", server.url(db.path()), "Chave=1\n", "conexao", "Sem conexão com o servidor do banco de dados"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        if (QLatin1String(c.nome) == QLatin1String("parado"))
            server.stop();
        log.clear();
        // Needed in each round, because fechar() takes the sink away. With no sink set, the list
        // can be cleared above without the mutex.
        captureLog();
        abrir(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=03\n[Paths]\nDB=%1\n[Banco]\n%2").arg(c.db, c.banco));
        // Longer than the 40 s wait below, so no second try comes in between and exactly one
        // run-failed line is expected.
        window->setIntervaloConexao(60000);
        window->iniciar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->ciclo().estado() == CicloIndicador::Estado::SemDados; }, 40000));
        EXPECT_EQ(window->lblIndicadores->text().toStdString(), c.titulo);
        EXPECT_EQ(status()["motivo"].toString().toStdString(), c.titulo);
        const QStringList failed = logLines("run-failed");
        ASSERT_EQ(failed.size(), 1);
        // The spaces on both sides make the cause match as a whole word.
        EXPECT_TRUE(failed[0].contains(QStringLiteral(" cause=%1 ").arg(c.causa))) << failed[0].toStdString();
        EXPECT_FALSE(failed[0].contains("outra")); // never the password

        QProcess check;
        // A separate process reads the same settings folder and meets the same failure, so its
        // words can be compared with the window's.
        check.start(TOLVANEO_EXE, {"--check", "--dir", folder->path()});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 1);
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("FALHA: %1: ").arg(QString::fromUtf8(c.titulo)))) << out.toStdString();
        fechar();
    }
}

TEST_F(Unattended, SettingsThatCannotWorkShowFromTheFirstSecondWithoutARun)
{
    // The position counts from 1: in "and (NOME" the unknown field starts at the sixth character.
    // The server is up in this case, so the error can only come from the settings.
    const std::pair<QString, const char*> cases[] = {
        {"[Tolvaneo]\nSetores=03\n", "Nenhum banco de dados configurado: falta [Paths] DB."},
        {"[Tolvaneo]\nSetores=03\nFuncionarios=and (NOME = 'x'\n[Paths]\nDB=" + server.url(db.path()) + "\n",
         "Configuração inválida em \"Funcionarios\", posição 6: campo desconhecido 'NOME' (os campos são, por exemplo, "
         "FUNCIONARIO e NOME_FUNCIONARIO)"},
    };
    for (const auto& [ini, erro] : cases) {
        log.clear();
        captureLog();
        abrir(ini);
        window->iniciar();
        // Checked with no event loop in between: the state must be set by the time iniciar()
        // returns.
        EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::ErroConfiguracao);
        EXPECT_EQ(window->lblIndicadores->text(), "Erro na configuração");
        // What is wrong, and that a person must act.
        EXPECT_EQ(window->lblDetalhe->text().toStdString(), std::string(erro) + "\n\nChame o responsável.");
        EXPECT_EQ(window->estadoTela(), "chame-o-responsavel");
        EXPECT_EQ(status()["motivo"].toString().toStdString(), erro);
        // Gives a run started by mistake time to show up. Both event names are asked for below,
        // since "run" does not match run-failed.
        QTest::qWait(200);
        EXPECT_FALSE(window->aguardandoGeracao());
        EXPECT_TRUE(logLines("run").isEmpty() && logLines("run-failed").isEmpty());
        fechar();
    }
}

TEST_F(Unattended, AFirstRunLongerThanTheOldLimitEndsInFiguresAndSaysHowFarItIs)
{
    captureLog();
    abrir(iniServidor());
    // A slow PC: every record and row takes 1.5 s, the whole run about 6 s.
    worker->calc().setProgressEvent([](int, int, const QString&, bool) { QThread::msleep(1500); });
    // The server answers on the side while the rows come slowly: no limit
    // of silence is reached, however short.
    worker->intervaloVigiaMs = 100;
    window->ciclo().setLimiteSemResposta(1000, 500);
    window->iniciar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lblDetalhe->text().contains("registros lidos"); }, 20000));
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "Calculando — aguarde");
    // The count must be exactly 2, while the seconds depend on the machine and are left to the
    // pattern.
    EXPECT_TRUE(QRegularExpression("^2 registros lidos em [0-9]+ s$").match(window->lblDetalhe->text()).hasMatch())
        << window->lblDetalhe->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frmRelatorio() != nullptr; }, 30000));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    // The figures alone would not prove this: a run could have been cancelled and a later one
    // succeeded.
    EXPECT_TRUE(logLines("run-cancel").isEmpty());
}

TEST_F(Unattended, AServerThatStallsIsCancelledEvenOnTheFirstRun)
{
    captureLog();
    abrir(iniServidor());
    // Attached and reading, the server stops: nothing more comes from it.
    auto pausado = std::make_shared<std::atomic<bool>>(false);
    worker->calc().setProgressEvent([this, pausado](int, int, const QString&, bool) {
        // exchange returns the old value, so only the first call pauses the server. Without this,
        // a progress call after the resume() below would freeze it again.
        if (!pausado->exchange(true))
            server.pause();
    });
    worker->intervaloVigiaMs = 200;
    window->ciclo().setLimiteSemResposta(1000, 1000);
    window->iniciar();
    // With no earlier figures to fall back on, the cancelled run leads to SemDados.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->ciclo().estado() == CicloIndicador::Estado::SemDados; }, 30000));
    server.resume();
    EXPECT_EQ(window->lblIndicadores->text().toStdString(), "O servidor do banco de dados não responde");
    const QStringList cancel = logLines("run-cancel");
    ASSERT_EQ(cancel.size(), 1);
    EXPECT_TRUE(cancel[0].contains("reason=no-answer")) << cancel[0].toStdString();
    // The state can change before the run itself is over, so its end is waited for separately,
    // with the server answering again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->aguardandoGeracao(); }, 30000));
}

TEST_F(Unattended, AServerKilledUnderAnOpenConnectionIsNamedAsTheConnection)
{
    captureLog();
    // start() is used here because the window must already have figures when the connection
    // breaks.
    start("03,11");
    finishCycle(); // the worker's connection is open
    server.kill();
    // This run meets the dead connection. finishCycle() still succeeds, as it waits for the end of
    // the run and not for new figures.
    finishCycle();
    // The cause stands in the notice and not in the page area, because the earlier figures are
    // kept; dados_antigos is true for the same reason.
    EXPECT_EQ(window->lblAvisoDetalhe->text().toStdString(), "sem conexão com o banco de dados");
    EXPECT_EQ(status()["motivo"].toString().toStdString(), "sem conexão com o banco de dados");
    EXPECT_TRUE(status()["dados_antigos"].toBool());
    const QStringList failed = logLines("run-failed");
    // One line only: the run of the first finishCycle() has to have succeeded.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].contains(" cause=conexao reason=\"sem conexão com o banco de dados\" ")) << failed[0].toStdString();
    server.start();
}
