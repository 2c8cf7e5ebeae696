/*
 * Drives the main window from start to rotation against a small fixture database, a generated
 * settings file and a faked clock and message box. A test calls start() with the configured
 * sectors and further settings lines; that writes the settings, creates the data module, hooks the
 * calculation's progress event and lets FormCreate() show the first page. The tests then turn
 * pages by calling ProximaPagina() themselves and read labels, geometry, pixels or the JSON from
 * describePage() and describeResumo(). The window holds a reference to the data module, so a test
 * that starts twice must destroy the window first and the module second.
 */
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/Log.h"
#include "display/MarcaMeta.h"
#include "display/Screen.h"
#include "display/Snapshot.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmPrincipal.h"
#include "display/TfrmRelatorio.h"
#include "display/TfrmResumo.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"
#include "tests/common/FixtureDb.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Sectors 03 and 11 with employees on the reading day 2026-11-05; sector 07
// has figures but is not configured.
const char* kFactory = R"(
insert into SETOR values ('03', 'Costura', 3, '03');
insert into SETOR values ('11', 'Montagem', 11, '11');
insert into SETOR values ('07', 'Expedição', 7, '07');
insert into TABELA values ('38', '001', 'Ana');
insert into TABELA values ('38', '002', 'Bruno');
insert into TABELA values ('38', '003', 'Carla');
insert into PRODUTO_TEMPO values ('P1', '03', 60);
insert into PRODUTO_TEMPO values ('P1', '11', 60);
insert into PRODUTO_TEMPO values ('P1', '07', 60);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '03', '001', '08:00', '16:00', 0, null, null, 0, 1, 0);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '03', '002', '08:00', '16:00', 0, null, null, 0, 1, 0);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '11', '003', '08:00', '16:00', 0, null, null, 0, 1, 0);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '07', '001', '08:00', '16:00', 0, null, null, 0, 1, 0);
insert into ITENSPV values (1, 1, 1, 'P1');
insert into ITENSPV values (1, 2, 1, 'P1');
insert into ITENSPV values (1, 3, 1, 'P1');
insert into ITENSPV values (1, 4, 1, 'P1');
insert into PRODUCAO_SETOR values (1, 1, '03', '2026-11-05 10:00', '10:00', 240, '001');
insert into PRODUCAO_SETOR values (1, 2, '03', '2026-11-05 10:00', '10:00', 384, '002');
insert into PRODUCAO_SETOR values (1, 3, '11', '2026-11-05 10:00', '10:00', 120, '003');
insert into PRODUCAO_SETOR values (1, 4, '07', '2026-11-05 10:00', '10:00', 120, '001');
)";

// Holds the environment and the window of one test. With the figures above, 240 in the eight-hour
// shift (480 minutes) reads 50% for Ana, 384 reads 80% for Bruno and 120 gives Carla 25%; the
// expected percentages and ranks below follow from these.
class MainWindow : public ::testing::Test {
protected:
    // Brings the program up as far as its first page. It returns void because the ASSERT macros of
    // GoogleTest compile only in such functions.
    void start(const QString& setores, const QString& extra = {})
    {
        fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0))); // the reading day is past
        // The further lines land at the end of [Tolvaneo], ahead of [Paths], so they may also open
        // a section of their own, as "[Metas]" does below. The three texts go in through one arg()
        // call, which keeps a percent sign inside one of them from being taken for a placeholder.
        // The long page time keeps the timer from turning a page in the middle of a test.
        folder = std::make_unique<IniFolder>(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=3600\n"
                                                           "Setores=%1\n%2\n[Paths]\nDB=%3\n")
                                                 .arg(setores, extra, db.path())
                                                 .toUtf8());
        bool ok = false;
        dm = CreateDmPrinc(&ok);
        ASSERT_TRUE(ok);
        ASSERT_NE(calculoPrincipal(), nullptr);
        // Counts calculations by the first progress message of the efficiency step; the later
        // messages of the same step come with first false and are not counted. After start() the
        // count is still 0, so it measures the recalculations that follow.
        calculoPrincipal()->setProgressEvent([this](int, int, const QString& msg, bool first) {
            if (first && msg == QStringLiteral("Calculando Eficiência"))
                ++runs;
        });
        window = std::make_unique<TfrmPrincipal>(*dm, *calculoPrincipal());
        // The size is set before FormCreate() because the tests check positions that depend on
        // 1920 by 1080, such as the centred text of the empty state.
        window->resize(1920, 1080);
        window->FormCreate();
    }
    // Lists the rows on show as "rank name", from top to bottom. The page keeps its row widgets
    // even when there are fewer employees, so rows without content are skipped.
    QStringList names() const
    {
        QStringList out;
        for (auto* row : window->frmRelatorio()->linhas)
            if (row->ExibirConteudo())
                out << row->lblRank->text() + " " + row->lblNome->text();
        return out;
    }

    PlatformFakes fakes;
    ScopedEnv locale{"LC_ALL", QByteArray("C")};
    FixtureDb db{kFactory};
    // Members are destroyed in reverse order: the window goes before the data module it refers to,
    // and both go before the settings folder and the database declared above them.
    std::unique_ptr<IniFolder> folder;
    std::unique_ptr<TdmPrinc> dm;
    std::unique_ptr<TfrmPrincipal> window;
    // Adds up over the whole test; a second start() does not set it back to 0.
    int runs = 0;
};

} // namespace

// Checks the rotation by hand: sector 03, sector 11, then round again to 03. Sector 07 has figures
// on the same day and must not turn up.
TEST_F(MainWindow, RotatesTheConfiguredSectorsAndRecomputesAfterTheLast)
{
    start("03,11");
    ASSERT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.shown[0].text.toStdString();
    TfrmRelatorio* page = window->frmRelatorio();
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    // Bruno's 80% ranks above Ana's 50%, although her records come first in the database.
    EXPECT_EQ(names(), QStringList({"001 Bruno", "002 Ana"}));
    EXPECT_EQ(page->faixaSetor->lblDia->text(), "65%"); // (80 + 50) / 2
    // The order number is the third column of SETOR, and it picks the page's colours. Both 3 and
    // 11 lie within the palette of 15, so they come back unchanged.
    EXPECT_EQ(page->OrdemSetor(), 3);
    EXPECT_TRUE(page->trocaPagina->isActive());

    window->ProximaPagina();
    EXPECT_EQ(window->lblTItulo->text(), "Montagem");
    EXPECT_EQ(names(), QStringList({"001 Carla"}));
    EXPECT_EQ(page->OrdemSetor(), 11);
    // Going from one sector to the next uses the figures already calculated.
    EXPECT_EQ(runs, 0);

    window->ProximaPagina(); // past the last sector: a new run, then the first sector
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    EXPECT_FALSE(window->showBg());
}

// The setting holds an SQL continuation whose last parenthesis the program adds. The configured
// text therefore leaves one open, and the expected filter ends in one more ")" than was written.
TEST_F(MainWindow, EmployeeFilterTakesTheConfiguredContinuation)
{
    start("03", "Funcionarios=and (FUNCIONARIO IN ('001')");
    // The continuation is joined directly to the sector, with no space between. The code 03, made
    // of digits, goes in bare, while A1 is put in quotes.
    EXPECT_EQ(window->filtroFuncionarios("03"), "Setor=03and (FUNCIONARIO IN ('001'))");
    EXPECT_EQ(window->filtroFuncionarios("A1"), "Setor='A1'and (FUNCIONARIO IN ('001'))");
    // The filter reaches the calculation too: without Bruno, Ana moves up from second to first.
    EXPECT_EQ(names(), QStringList({"001 Ana"}));
}

// A configured sector that matches nothing is not a settings error: the window shows its tiled
// background with a text, and no calculation is counted.
TEST_F(MainWindow, NoMatchingSectorShowsTheTiledEmptyState)
{
    start("99");
    EXPECT_TRUE(window->showBg());
    // Accepts both a page that was never created and one that exists but is hidden.
    EXPECT_TRUE(!window->frmRelatorio() || !window->frmRelatorio()->isVisibleTo(window.get()));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(window->lblIndicadores->text(), "Sem indicadores.");
    // Sector 99 is not in the sector table: the screen says so.
    EXPECT_EQ(window->lblDetalhe->text(), "Nenhum dos setores configurados existe na tabela SETOR: 99.");
    // The pixel is taken near the left edge, away from the centred text, and may fall on either of
    // the two tile colours.
    QImage shot = window->grab().toImage();
    const QColor tile = shot.pixelColor(20, 400);
    EXPECT_TRUE(tile.name() == "#6cb6ff" || tile.name() == "#aed7ff") << tile.name().toStdString();
    EXPECT_TRUE(window->lblIndicadores->isVisibleTo(window.get()));
    // Centred vertically for a text 39 pixels high: (1080 - 39) / 2 is 520 in whole numbers.
    EXPECT_EQ(window->lblIndicadores->y(), (1080 - 39) / 2);
}

// A faulty setting must be reported in four places: the page area, the cycle's state, the log and
// status.json. No message box may appear.
TEST_F(MainWindow, SettingsThatCannotWorkAreShownInThePageAreaWithoutABox)
{
    struct Case {
        QString setores, extra, detalhe;
    };
    // Positions count from 1 in the text as configured. In "and (FUNCIONARIO # 3" the "#" is
    // character 18. In the last case 64 open parentheses are accepted and the 65th is refused;
    // after the four characters of "and " it is character 69, however many follow.
    const Case cases[] = {
        {"", "", "Nenhum setor configurado em \"Setores\"."},
        // The program closes the continuation's parenthesis: a fault there is
        // at the end of the text the technician wrote.
        {"03", "Funcionarios=and (FUNCIONARIO IN ('001',",
         "Configuração inválida em \"Funcionarios\", no fim do texto: falta um campo, um texto ou um número antes de ')'"},
        {"03", "Funcionarios=and (FUNCIONARIO # 3",
         "Configuração inválida em \"Funcionarios\", posição 18: caractere inesperado '#'"},
        {"03", "Funcionarios=and " + QString(14000, QLatin1Char('(')),
         "Configuração inválida em \"Funcionarios\", posição 69: mais de 64 parênteses abertos um dentro do outro"},
    };
    for (const Case& c : cases) {
        QStringList log;
        // The sink is in place before start() because the error is logged while the program comes
        // up.
        logfmt::setSink([&](const QString& l) { log << l; });
        start(c.setores, c.extra);
        // The sink refers to the log list of this pass, so it has to be removed before the list
        // goes out of scope.
        logfmt::setSink({});
        EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.shown[0].text.toStdString();
        EXPECT_EQ(window->ciclo().estado(), CicloIndicador::Estado::ErroConfiguracao);
        EXPECT_TRUE(!window->frmRelatorio() || !window->frmRelatorio()->isVisibleTo(window.get()));
        EXPECT_EQ(window->lblIndicadores->text(), "Erro na configuração");
        EXPECT_EQ(window->lblDetalhe->text().toStdString(), c.detalhe.toStdString() + "\n\nChame o responsável.");
        EXPECT_EQ(window->lblTItulo->text(), "");
        EXPECT_TRUE(log.join('\n').contains("event=config-error error=")) << log.join('\n').toStdString();
        // The status file is written beside the settings file. It carries the bare message,
        // without the request to call someone that the screen adds.
        QFile f(folder->path() + "/status.json");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QJsonObject status = QJsonDocument::fromJson(f.readAll()).object();
        EXPECT_EQ(status["estado"].toString(), "erro-configuracao");
        EXPECT_EQ(status["ultimo_erro"].toString().toStdString(), c.detalhe.toStdString());
        // The next start() replaces the data module before it replaces the window. Dropping the
        // window here first keeps it from outliving the module it refers to.
        window.reset();
        dm.reset();
    }
}

// Escape leads to a question, and the answer decides: No leaves the window open and the rotation
// running, Yes closes it.
TEST_F(MainWindow, EscapeAsksBeforeClosing)
{
    start("03");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The answer is set before the key is sent, because keyClick() delivers the key and runs the
    // question before it returns.
    fakes.boxes.answer = platform::MsgResult::No;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].caption, "Tolvaneo");
    EXPECT_EQ(fakes.boxes.shown[0].text, "Deseja finalizar o programa?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->frmRelatorio()->trocaPagina->isActive());
    fakes.boxes.answer = platform::MsgResult::Yes;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindow, TheClockShowsTheTimeOfDayOnlyWhenAskedAndFollowsTheClock)
{
    start("03");
    EXPECT_FALSE(window->lblRelogio->isVisibleTo(window.get()));
    // Kept for the comparison at the end: the title has to give up width once the clock stands
    // beside it.
    const int tituloSemRelogio = window->lblTItulo->width();
    window.reset();
    dm.reset();

    start("03", "Relogio=S");
    ASSERT_TRUE(window->lblRelogio->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblRelogio->text(), "09:00");
    // At 09:01:59 the clock must read 09:01: seconds are cut off, not rounded up to the next
    // minute.
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 1, 59)));
    // Called directly, so the test does not have to wait for the clock to refresh by itself.
    window->atualizarRelogio();
    EXPECT_EQ(window->lblRelogio->text(), "09:01");
    // The clock stands at the right end, clear of the reading day and of the
    // title, which stays centred.
    const QRect relogio = window->lblRelogio->geometry(), info = window->lblInfo->geometry(),
                titulo = window->lblTItulo->geometry();
    // QRect::right() is the last pixel inside the rectangle, so width - 21 leaves 20 pixels free
    // at the edge.
    EXPECT_EQ(relogio.right(), window->width() - 21);
    EXPECT_LE(info.right(), relogio.left());
    // The reading day's text ends at the right edge of its label. Its start is therefore that edge
    // less the text's width, and the title may reach into the empty part of the label but not into
    // the text.
    EXPECT_LE(titulo.right(), info.left() + info.width() - window->lblInfo->fontMetrics().horizontalAdvance(window->lblInfo->text()));
    // Equal margins left and right mean the title is centred in the window, not merely in the
    // space the clock leaves over.
    EXPECT_EQ(titulo.left(), window->width() - 1 - titulo.right());
    EXPECT_LT(window->lblTItulo->width(), tituloSemRelogio);
    EXPECT_EQ(window->lblRelogio->font(), window->lblTItulo->font()); // as large as the sector's name
}

// Follows one target through the class of each row, the JSON description and the pixels drawn,
// then starts again without a target.
TEST_F(MainWindow, ATargetDrawsEachPercentageInItsClass)
{
    start("03", "Meta=75");
    TfrmRelatorio* page = window->frmRelatorio();
    auto* bruno = qobject_cast<TfrmFuncionarioSetorSimplificado*>(page->linhas[0]);
    auto* ana = qobject_cast<TfrmFuncionarioSetorSimplificado*>(page->linhas[1]);
    auto* vazia = qobject_cast<TfrmFuncionarioSetorSimplificado*>(page->linhas[2]);
    ASSERT_TRUE(bruno && ana && vazia);
    // Bruno 80% at or above 75, the sector's 65% within 10 points below,
    // Ana 50% further below; a row without an employee has no chip.
    EXPECT_EQ(bruno->lblDia->text(), "80%");
    EXPECT_EQ(page->faixaSetor->lblDia->text(), "65%");
    EXPECT_EQ(ana->lblDia->text(), "50%");
    EXPECT_EQ(bruno->classeDiario(), ClasseMeta::Acima);
    EXPECT_EQ(page->faixaSetor->classeDiario(), ClasseMeta::Perto);
    EXPECT_EQ(ana->classeDiario(), ClasseMeta::Abaixo);
    EXPECT_EQ(vazia->classeDiario(), ClasseMeta::Nenhuma);
    const QJsonObject descricao = describePage(*window);
    EXPECT_EQ(descricao["faixa"].toObject()["classe_diario"].toString(), "perto");
    EXPECT_EQ(descricao["linhas"].toArray()[0].toObject()["classe_diario"].toString(), "acima");
    EXPECT_EQ(descricao["linhas"].toArray()[1].toObject()["classe_diario"].toString(), "abaixo");
    // For a row without a class the key is left out altogether, rather than written with an empty
    // value.
    EXPECT_FALSE(descricao["linhas"].toArray()[2].toObject().contains("classe_diario"));
    // The figure stands on its chip, in the chip's text colour.
    for (auto* row : {bruno, ana}) {
        const QImage imagem = row->grab().toImage();
        // value(0) gives a null pointer when the row has no chip, which the assertion after it
        // catches.
        auto* fundo = row->findChildren<FundoMeta*>().value(0);
        ASSERT_TRUE(fundo && fundo->isVisibleTo(row));
        EXPECT_TRUE(fundo->geometry().intersects(row->lblDia->geometry()));
        // The sample lies five sixths of the way across the chip and 4 pixels below its top edge,
        // where it meets the chip's background and not the digits in the middle.
        const QColor dentro = imagem.pixelColor(fundo->geometry().center().x() + fundo->width() / 3,
                                                fundo->geometry().top() + 4);
        EXPECT_EQ(dentro, estiloMeta(row->classeDiario()).fundo) << dentro.name().toStdString();
    }

    // Without a target no chip and no class: the pages as designed.
    window.reset();
    dm.reset();
    start("03");
    auto* semMeta = qobject_cast<TfrmFuncionarioSetorSimplificado*>(window->frmRelatorio()->linhas[0]);
    EXPECT_EQ(semMeta->classeDiario(), ClasseMeta::Nenhuma);
    for (auto* fundo : semMeta->findChildren<FundoMeta*>())
        EXPECT_FALSE(fundo->isVisibleTo(semMeta));
    EXPECT_FALSE(describePage(*window)["linhas"].toArray()[0].toObject().contains("classe_diario"));
}

// [Metas]: sector 03's own target (75) on its page and its overview row; the
// other sector keeps Meta (60).
TEST_F(MainWindow, ASectorsOwnTargetColoursItsPageAndItsOverviewRow)
{
    start("03,11", "Resumo=S\nMeta=60\n[Metas]\n03=75");
    // The overview comes first, so it can be described straight after start().
    const QJsonArray setores = describeResumo(*window)["setores"].toArray();
    ASSERT_EQ(setores.size(), 2);
    EXPECT_EQ(setores[0].toObject()["diario"].toString(), "65%");
    EXPECT_EQ(setores[0].toObject()["classe_diario"].toString(), "perto"); // 65 against 75, not 60
    // The expected class is worked out from the figure on show, with the sign removed, against 60.
    // The check thus covers which target is used, not the figure itself.
    const QString diario11 = setores[1].toObject()["diario"].toString();
    EXPECT_EQ(setores[1].toObject()["classe_diario"].toString(),
              nomeClasseMeta(classeMeta(QString(diario11).remove('%').toLongLong(), 60)));

    window->ProximaPagina();
    ASSERT_EQ(window->lblTItulo->text(), "Costura");
    TfrmRelatorio* page = window->frmRelatorio();
    // 65% is near 75 but would be above 60, so this class proves that the page took the sector's
    // own target.
    EXPECT_EQ(page->faixaSetor->classeDiario(), ClasseMeta::Perto);
    auto* bruno = qobject_cast<TfrmFuncionarioSetorSimplificado*>(page->linhas[0]);
    ASSERT_TRUE(bruno);
    EXPECT_EQ(bruno->lblDia->text(), "80%");
    EXPECT_EQ(bruno->classeDiario(), ClasseMeta::Acima);
}

// The monthly column's heading says which period its figures are of.
TEST_F(MainWindow, TheMonthlyHeadingNamesTheCalendarMonthWhenThatIsThePeriod)
{
    // Looks the window up at each call, so it still works after the second start() has put another
    // window in place. The callers compare whole label texts, so a longer heading that merely
    // contains the words would not match.
    auto titulosDoResumo = [&] {
        QStringList titulos;
        for (QLabel* l : window->frmResumo()->findChildren<QLabel*>())
            titulos << l->text();
        return titulos;
    };
    start("03,11", "Resumo=S");
    EXPECT_TRUE(titulosDoResumo().contains("Desempenho mensal"));
    window->ProximaPagina();
    EXPECT_EQ(window->frmRelatorio()->lblMensal->text().toStdString(), "Desempenho mensal");
    window.reset();
    dm.reset();
    start("03,11", "Resumo=S\nPeriodo=Mes");
    EXPECT_TRUE(titulosDoResumo().contains("Desempenho do mês")) << titulosDoResumo().join('|').toStdString();
    EXPECT_FALSE(titulosDoResumo().contains("Desempenho mensal"));
    window->ProximaPagina();
    EXPECT_EQ(window->frmRelatorio()->lblMensal->text().toStdString(), "Desempenho do mês");
}

TEST_F(MainWindow, AnOverviewOfEverySectorComesFirstWhenAsked)
{
    // With a target of 60 the sector's 65% is above it, unlike in the tests with 75.
    start("03,11", "Resumo=S\nMeta=60");
    ASSERT_TRUE(window->frmResumo());
    EXPECT_TRUE(window->frmResumo()->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblTItulo->text(), "Visão geral");
    const QJsonObject resumo = describeResumo(*window);
    EXPECT_TRUE(resumo["resumo"].toBool());
    const QJsonArray setores = resumo["setores"].toArray();
    ASSERT_EQ(setores.size(), 2);
    EXPECT_EQ(setores[0].toObject()["codigo"].toString(), "03");
    EXPECT_EQ(setores[0].toObject()["nome"].toString(), "03 · Costura"); // the code first, beside the name
    EXPECT_EQ(setores[0].toObject()["diario"].toString(), "65%");
    EXPECT_EQ(setores[0].toObject()["classe_diario"].toString(), "acima");
    EXPECT_EQ(setores[1].toObject()["codigo"].toString(), "11");
    // After the overview's time, the sectors as before.
    window->ProximaPagina();
    EXPECT_FALSE(window->frmResumo()->isVisibleTo(window.get()));
    EXPECT_EQ(window->lblTItulo->text(), "Costura");
    EXPECT_EQ(names(), QStringList({"001 Bruno", "002 Ana"}));
}

// Three employees of sector 03 worked on 04/11; on the reading day 05/11
// Ana has a record, Bruno a shift and no record, Carla neither.
TEST(AbsentEmployee, ShowsADashWhereAShiftWithoutWorkShowsZero)
{
    // Sets up its own surroundings instead of using the fixture class, because the database has to
    // hold other shifts and records.
    PlatformFakes fakes;
    ScopedEnv locale{"LC_ALL", QByteArray("C")};
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    QString sql = QStringLiteral("insert into SETOR values ('03', 'Costura', 3, '03');\n"
                                 "insert into PRODUTO_TEMPO values ('P1', '03', 60);\n");
    // Numbers the records, so that each has an item of its own, the same in ITENSPV and in
    // PRODUCAO_SETOR.
    int ficha = 0;
    // Adds one employee's day to the script: a shift, a work record of 240, or both. The absent
    // employee is made by not calling it for that day.
    auto trabalho = [&](const char* dia, const char* func, bool turno, bool registro) {
        if (turno)
            sql += QStringLiteral("insert into PRODUCAO_EXPEDIENTE values ('%1', '03', '%2', '08:00', '16:00', 0, "
                                  "null, null, 0, 1, 0);\n")
                       .arg(QLatin1String(dia), QLatin1String(func));
        if (registro) {
            ++ficha;
            // The first arg() fills both places of %1; the second then fills %2 and %3, the lowest
            // numbers left.
            sql += QStringLiteral("insert into ITENSPV values (1, %1, 1, 'P1');\n"
                                  "insert into PRODUCAO_SETOR values (1, %1, '03', '%2 10:00', '10:00', 240, '%3');\n")
                       .arg(ficha)
                       .arg(QLatin1String(dia), QLatin1String(func));
        }
    };
    // The day before gives all three a figure for the month, which brings Carla onto the page
    // although she has nothing on the reading day.
    for (const char* func : {"001", "002", "003"})
        trabalho("2026-11-04", func, true, true);
    trabalho("2026-11-05", "001", true, true);
    trabalho("2026-11-05", "002", true, false);
    sql += "insert into TABELA values ('38', '001', 'Ana');\n"
           "insert into TABELA values ('38', '002', 'Bruno');\n"
           "insert into TABELA values ('38', '003', 'Carla');\n";
    const FixtureDb db(sql);
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSimplificado=S\nTempoTroca=3600\nMeta=75\n"
                                    "Setores=03\n[Paths]\nDB=%1\n")
                         .arg(db.path())
                         .toUtf8());
    bool ok = false;
    auto dm = CreateDmPrinc(&ok);
    ASSERT_TRUE(ok);
    TfrmPrincipal window(*dm, *calculoPrincipal());
    window.resize(1920, 1080);
    window.FormCreate();
    // Rows are looked up by name, so the test does not depend on their rank.
    QMap<QString, TfrmFuncionarioSetorSimplificado*> linhas;
    for (auto* row : window.frmRelatorio()->linhas)
        if (row->ExibirConteudo())
            linhas[row->lblNome->text()] = qobject_cast<TfrmFuncionarioSetorSimplificado*>(row);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas["Ana"]->lblDia->text(), "50%");
    EXPECT_EQ(linhas["Bruno"]->lblDia->text(), "0%");
    // Zero is a measured figure and is judged against the target of 75; the dash further down is
    // no figure and gets no class.
    EXPECT_EQ(linhas["Bruno"]->classeDiario(), ClasseMeta::Abaixo);
    EXPECT_EQ(linhas["Carla"]->lblDia->text(), "—");
    EXPECT_EQ(linhas["Carla"]->classeDiario(), ClasseMeta::Nenhuma);
    // The month is hers as before; the rank order is the calculation's.
    EXPECT_EQ(linhas["Carla"]->lblMes->text(), linhas["Bruno"]->lblMes->text());
    // Leaves a picture in the temporary folder for looking at; nothing is checked against it.
    window.grab().save(QDir::temp().filePath("tolvaneo-ausente.png"));
}
