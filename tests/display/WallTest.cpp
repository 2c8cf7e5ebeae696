// The indicator on the screens a factory hangs on a wall: sizes and shapes,
// states read from across the floor, no keyboard, no window manager.
#include "app/GenerationWorker.h"
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/DatabaseError.h"
#include "display/QtMessageBoxes.h"
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmPrincipal.h"
#include "display/TfrmRelatorio.h"
#include "display/TFuncionario.h"
#include "display/TfrmResumo.h"
#include "display/TfrmfuncionarioSetorBase.h"
#include "tests/app/IniFixture.h"
#include "tests/common/Fakes.h"
#include "tests/common/FirebirdServer.h"
#include "tests/common/FixtureDb.h"
#include "tests/common/Isql.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Two sectors, seven employees in the first (two pages), names with markup
// and a long one.
QString factory()
{
    QString sql = "insert into SETOR values ('03', 'Costura', 3, '03');\n"
                  "insert into SETOR values ('11', 'Montagem e Acabamento de Calçados Fem', 11, '11');\n"
                  "insert into PRODUTO_TEMPO values ('P1', '03', 60);\n"
                  "insert into PRODUTO_TEMPO values ('P1', '11', 60);\n";
    const QStringList names = {"José <b>&amp;</b>", "Maria Aparecida dos Santos Nascimento Ferreira da Silva Lima",
                               "Ana", "Bruno Lima", "Carla Souza", "Davi Rocha", "Eva Melo"};
    for (int i = 0; i < names.size(); ++i) {
        const QString cod = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const QString setor = i < 6 ? "03" : "11";
        sql += QStringLiteral("insert into TABELA values ('38', '%1', '%2');\n").arg(cod, QString(names[i]).replace("'", "''"));
        sql += QStringLiteral("insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '%1', '%2', '08:00', '16:00', 0, "
                              "null, null, 0, 1, 0);\n")
                   .arg(setor, cod);
        sql += QStringLiteral("insert into ITENSPV values (1, %1, 1, 'P1');\n").arg(i + 1);
        sql += QStringLiteral("insert into PRODUCAO_SETOR values (1, %1, '%2', '2026-11-05 10:00', '10:00', %3, '%4');\n")
                   .arg(i + 1)
                   .arg(setor)
                   .arg(100 + 50 * i)
                   .arg(cod);
    }
    return sql;
}

QString ini(const QString& db, const QString& extra = {})
{
    return QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSimplificado=S\nTempoTroca=3600\nSetores=03,11\n%2"
                          "[Paths]\nDB=%1\n")
        .arg(db, extra);
}

struct ProcessRun {
    int exitCode;
    QByteArray out, err;
};

ProcessRun tolvaneo(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
             int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(TOLVANEO_EXE, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Mean absolute difference per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c)
            sum += std::abs(qRed(p[c]) - qRed(q[c])) + std::abs(qGreen(p[c]) - qGreen(q[c])) +
                   std::abs(qBlue(p[c]) - qBlue(q[c]));
    }
    return sum / (3.0 * x.width() * x.height());
}

class Wall : public ::testing::Test {
protected:
    void SetUp() override { setScreenSize({1920, 1080}); }
    void TearDown() override { setScreenSize({}); }
    PlatformFakes fakes;
    ScopedEnv locale{"LC_ALL", QByteArray("C")};
    FixtureDb db{factory()};
};

} // namespace

TEST_F(Wall, LargerScreensShowTheDesignScaledUpWhole)
{
    IniFolder folder(ini(db.path()).toUtf8());
    QTemporaryDir out;
    for (const char* size : {"1920x1080", "3840x2160", "2560x1440"}) {
        const ProcessRun r = tolvaneo({"--dir", folder.path(), "--snapshot", out.filePath(size), "--size", size});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QStringList pages = QDir(out.filePath("1920x1080")).entryList({"*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3); // two pages of 03, one of 11
    for (const char* size : {"3840x2160", "2560x1440"}) {
        for (const QString& page : pages) {
            const QImage design(out.filePath("1920x1080/" + page));
            const QImage big(out.filePath(QString(size) + "/" + page));
            ASSERT_EQ(QString("%1x%2").arg(big.width()).arg(big.height()), QString(size));
            const QImage down = big.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double d = meanDifference(design, down);
            EXPECT_LT(d, 3.0) << size << " " << page.toStdString();
            if (page == pages.first())
                down.save(out.filePath(QString("down-") + size + ".png"));
        }
    }
}

TEST_F(Wall, EveryTextStaysInsideItsBoxOnEveryShape)
{
    IniFolder folder(ini(db.path()).toUtf8());
    bool ok = false;
    auto dm = CreateDmPrinc(&ok);
    ASSERT_TRUE(ok);
    for (const QSize size : {QSize(1080, 1920), QSize(1280, 1024), QSize(1920, 1080), QSize(1366, 768), QSize(2560, 1080), QSize(2580, 1080)}) {
        setScreenSize(size);
        TfrmPrincipal window(*dm, *calculoPrincipal());
        window.resize(size);
        window.FormCreate();
        window.show();
        for (int sector = 0; sector < 2; ++sector) {
            for (int page = 0; page < window.frmRelatorio()->Paginas(); ++page) {
                window.frmRelatorio()->setPaginaAtual(page);
                QApplication::processEvents();
                for (QLabel* l : window.findChildren<QLabel*>()) {
                    if (!l->isVisibleTo(&window) || l->text().isEmpty() || !l->pixmap().isNull())
                        continue;
                    const QFontMetrics m = l->fontMetrics();
                    const QString where = QString("%1x%2 %3 \"%4\"")
                                              .arg(size.width())
                                              .arg(size.height())
                                              .arg(l->objectName(), l->text());
                    if (!l->wordWrap()) {
                        EXPECT_LE(m.horizontalAdvance(l->text()), l->width()) << where.toStdString();
                    }
                    EXPECT_LE(m.height(), l->height() + 2) << where.toStdString();
                    // Inside the window.
                    const QRect r(l->mapTo(&window, QPoint(0, 0)), l->size());
                    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(r)) << where.toStdString();
                }
                // The percentages on the line of their names.
                for (auto* row : window.frmRelatorio()->linhas) {
                    auto* s = qobject_cast<TfrmFuncionarioSetorSimplificado*>(row);
                    if (!s || !row->ExibirConteudo())
                        continue;
                    const int nome = row->lblNome->geometry().center().y();
                    EXPECT_NEAR(s->lblDia->geometry().center().y(), nome, row->height() / 6 + 8)
                        << size.width() << "x" << size.height();
                }
            }
            window.ProximaPagina();
        }
        if (size == QSize(1080, 1920))
            window.grab().save(QDir::temp().filePath("tolvaneo-portrait.png"));
    }
    setScreenSize({});
}

TEST_F(Wall, StateTextsForAStoppedServerAMissingFileAndARefusedPassword)
{
    FirebirdServer server("plonqubir");
    // A lost connection is waited for; a missing file or a refused password
    // calls a person, named when the settings name one.
    struct Case {
        QString db, extra, titulo, estado, pede;
        bool stop;
    };
    const Case cases[] = {
        {server.url(db.path()), "", "Sem conexão com o servidor do banco de dados", "sem-conexao", "Aguarde.", true},
        {server.url(db.folder() + "/nao-existe.fdb"), "[Tolvaneo]\nContato=TI — ramal 214\nDistante=S\n",
         "Arquivo do banco de dados não encontrado", "chame-o-responsavel", "Chame o responsável: TI — ramal 214.", false},
        {server.url(db.path()), "[Banco]\nChave=2\n", "Senha do banco de dados recusada", "chame-o-responsavel",
         "Chame o responsável.", false},
    };
    for (const Case& c : cases) {
        if (c.stop)
            server.stop();
        else
            server.start();
        IniFolder folder(ini(c.db, c.extra).toUtf8());
        TdmPrinc dm;
        dm.setGeracaoInicialAdiada(true);
        QString erro;
        CausaFalha causa = CausaFalha::Outra;
        try {
            dm.DataModuleCreate();
        } catch (const fb::DatabaseError& e) {
            erro = QString::fromUtf8(e.what());
            causa = e.causa();
        }
        ASSERT_FALSE(erro.isEmpty());
        GenerationWorker worker(dm);
        TfrmPrincipal window(dm);
        window.setWorker(&worker);
        window.resize(1920, 1080);
        window.iniciar(erro, causa);
        window.show();
        QTest::qWait(50);
        EXPECT_EQ(window.lblIndicadores->text().toStdString(), c.titulo.toStdString());
        EXPECT_TRUE(window.lblDetalhe->text().contains("Nova tentativa às") ||
                    window.lblDetalhe->text().contains("Tentando novamente"))
            << window.lblDetalhe->text().toStdString();
        EXPECT_EQ(window.estadoTela().toStdString(), c.estado.toStdString());
        EXPECT_TRUE(window.lblDetalhe->text().contains(c.pede)) << window.lblDetalhe->text().toStdString();
        // The client's own words (English) go to the log, not to the floor.
        EXPECT_FALSE(window.lblDetalhe->text().contains(erro.section('\n', 0, 0))) << window.lblDetalhe->text().toStdString();
        // No time of figures that never were.
        EXPECT_FALSE(window.panelAviso->isVisibleTo(&window));
        EXPECT_FALSE(window.grab().isNull());
        EXPECT_GE(window.lblIndicadores->font().pixelSize(), 50); // large type
        if (c.extra.contains("Distante=S")) {
            // From afar whom to call is a line of its own, 40 px of capitals.
            EXPECT_TRUE(window.lblDetalhe->text().split('\n').contains(c.pede)) << window.lblDetalhe->text().toStdString();
            EXPECT_GE(window.lblDetalhe->fontMetrics().capHeight(), 40);
        }
        window.grab().save(QDir::temp().filePath("tolvaneo-" + QString::number(&c - cases) + ".png"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.aguardandoGeracao(); }, 60000));
    }
}

TEST_F(Wall, ASectorCodeHeldTwiceIsNamedOnTheScreenThatCallsAPerson)
{
    FixtureDb dobrado(factory() + semChavesPrimarias() + "insert into SETOR values ('03', 'Costura 2', 3, '03');\n");
    IniFolder folder(ini(dobrado.path(), "Contato=TI — ramal 214\n").toUtf8());
    TdmPrinc dm;
    dm.setGeracaoInicialAdiada(true);
    dm.setConexaoAdiada(true);
    dm.DataModuleCreate();
    GenerationWorker worker(dm);
    TfrmPrincipal window(dm);
    window.setWorker(&worker);
    window.resize(1920, 1080);
    window.show();
    window.iniciar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.ciclo().estado() == CicloIndicador::Estado::SemDados; }, 30000));
    EXPECT_EQ(window.lblIndicadores->text().toStdString(), "Registro repetido no banco de dados");
    EXPECT_EQ(window.estadoTela(), "chame-o-responsavel");
    EXPECT_TRUE(window.lblDetalhe->text().startsWith(
        "SETOR tem dois registros com COD_SE = '03'.\nChame o responsável: TI — ramal 214."))
        << window.lblDetalhe->text().toStdString();
    window.grab().save(QDir::temp().filePath("tolvaneo-chave-repetida.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.aguardandoGeracao(); }, 30000));
}

TEST_F(Wall, StaleFiguresShowABannerAcrossThePage)
{
    FirebirdServer server("plonqubir");
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    IniFolder folder(ini(server.url(db.path())).toUtf8());
    bool ok = false;
    auto dm = CreateDmPrinc(&ok);
    ASSERT_TRUE(ok);
    GenerationWorker worker(*dm);
    TfrmPrincipal window(*dm, *calculoPrincipal());
    window.setWorker(&worker);
    window.resize(1920, 1080);
    window.FormCreate();
    window.show();
    EXPECT_FALSE(window.panelAviso->isVisibleTo(&window));
    EXPECT_EQ(window.lblInfo->text(), "05/11/2026   1/2");
    EXPECT_EQ(window.frmRelatorio()->y(), 83);
    server.stop();
    fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 40)));
    for (int i = 0; i < 5 && !window.aguardandoGeracao(); ++i)
        window.ProximaPagina();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.aguardandoGeracao(); }, 60000));
    ASSERT_TRUE(window.panelAviso->isVisibleTo(&window));
    EXPECT_EQ(window.lblAviso->text().toStdString(), "DADOS ANTIGOS — desde 09:00")
        << window.ciclo().ultimoErro().toStdString();
    EXPECT_EQ(window.lblAvisoDetalhe->text().toStdString(), "sem conexão com o banco de dados");
    // Across the page, at least as tall as a row's name, white on dark grey.
    EXPECT_EQ(window.panelAviso->width(), 1920);
    EXPECT_GE(window.lblAviso->font().pixelSize(), window.frmRelatorio()->linhas[0]->lblNome->font().pixelSize());
    EXPECT_GE(window.panelAviso->height(), window.frmRelatorio()->linhas[0]->lblNome->fontMetrics().height());
    EXPECT_EQ(window.frmRelatorio()->y(), 83 + window.panelAviso->height()); // the page below it, nothing covered
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 83 + 5)).name(), "#3a3a3a");
    // The figures on show are old: the percentages grey, never in the
    // colours of figures that stand.
    EXPECT_EQ(window.frmRelatorio()->faixaSetor->lblDia->palette().color(QPalette::WindowText).name(), "#404040");
    EXPECT_EQ(window.frmRelatorio()->linhas[0]->findChild<QLabel*>("lblDia")->palette().color(QPalette::WindowText).name(),
              "#666666");
    // Pages made again while the figures are old (settings of the screen
    // read again) are grey from their first page too.
    window.aplicarConfiguracoes(true);
    for (int i = 0; i < 3; ++i) {
        window.ProximaPagina();
        ASSERT_TRUE(window.frmRelatorio());
        EXPECT_EQ(window.frmRelatorio()->faixaSetor->lblDia->palette().color(QPalette::WindowText).name(), "#404040")
            << i;
    }
    shot.save(QDir::temp().filePath("tolvaneo-stale.png"));
}

TEST_F(Wall, TheStaleBannerKeepsWhoToCallWholeAndSaysSinceWhichDay)
{
    // A long contact, figures of yesterday, and a run that fails for a
    // cause a person must mend; in landscape and in portrait.
    FirebirdServer server("plonqubir");
    const QString contato = QStringLiteral("Marcos Antônio da manutenção, ramal 214 ou (51) 99876-5432");
    // From afar the reason and whom to call stand on lines of their own
    // below the title, 40 px of capitals.
    for (const bool distante : {false, true})
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        SCOPED_TRACE(distante);
        const FixtureDb banco(factory());
        fakes.clock.set(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        setScreenSize(size);
        IniFolder folder(
            ini(server.url(banco.path()), "Contato=" + contato + "\n" + (distante ? "Distante=S\n" : "")).toUtf8());
        bool ok = false;
        auto dm = CreateDmPrinc(&ok);
        ASSERT_TRUE(ok);
        GenerationWorker worker(*dm);
        TfrmPrincipal window(*dm, *calculoPrincipal());
        window.setWorker(&worker);
        window.resize(size);
        window.FormCreate();
        window.show();
        runIsql(server.url(banco.path()),
                semChavesPrimarias() + "insert into SETOR values ('03', 'Costura 2', 3, '03');\ncommit;", "SYSDBA",
                "plonqubir");
        fakes.clock.set(QDateTime(QDate(2026, 12, 2), QTime(7, 10)));
        for (int i = 0; i < 5 && !window.aguardandoGeracao(); ++i)
            window.ProximaPagina();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.aguardandoGeracao(); }, 60000));
        ASSERT_TRUE(window.panelAviso->isVisibleTo(&window));
        EXPECT_EQ(window.lblAviso->text().toStdString(), "DADOS ANTIGOS — desde 01/12 09:00");
        EXPECT_EQ(window.lblAvisoDetalhe->text().toStdString(),
                  "registro repetido no banco de dados" + std::string(distante ? "\n" : " — ") +
                      "Chame o responsável: " + contato.toStdString() + ".");
        if (distante) {
            EXPECT_GE(window.lblAvisoDetalhe->fontMetrics().capHeight(), 40);
            EXPECT_GT(window.lblAvisoDetalhe->y(), window.lblAviso->y()); // below the title
        }
        EXPECT_TRUE(window.lblAvisoDetalhe->isVisibleTo(&window));
        // Drawn whole: the wrapped lines fit the banner, and the page starts
        // below it.
        const QRect detalhe = window.lblAvisoDetalhe->geometry();
        EXPECT_LE(window.lblAvisoDetalhe->fontMetrics()
                      .boundingRect(QRect(0, 0, detalhe.width(), 0), Qt::TextWordWrap, window.lblAvisoDetalhe->text())
                      .height(),
                  detalhe.height());
        EXPECT_LE(detalhe.bottom(), window.panelAviso->height());
        EXPECT_LE(detalhe.right(), size.width());
        EXPECT_EQ(window.frmRelatorio()->y(), window.panelTop->height() + window.panelAviso->height());
        window.grab().save(
            QDir::temp().filePath(QStringLiteral("tolvaneo-stale-%1%2.png").arg(size.width()).arg(distante ? "-distante" : "")));
    }
    setScreenSize({});
}

// The overview read from across the floor: in portrait each sector's name
// has a line of its own, in type at least as large as its figures, clear
// of its figures and its days' strip; in landscape it stands beside them.
TEST_F(Wall, TheOverviewsNamesInPortraitAreAtLeastAsLargeAsItsFigures)
{
    IniFolder folder(ini(db.path(), "Resumo=S\nTendencia=S\nMeta=85\n").toUtf8());
    bool ok = false;
    auto dm = CreateDmPrinc(&ok);
    ASSERT_TRUE(ok);
    for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        TfrmPrincipal window(*dm, *calculoPrincipal());
        window.resize(size);
        window.FormCreate();
        window.show();
        QApplication::processEvents();
        ASSERT_TRUE(window.frmResumo() && window.frmResumo()->isVisibleTo(&window));
        const auto& linhas = window.frmResumo()->linhasMostradas();
        const TfrmResumo::Linha& costura = linhas[0];
        ASSERT_EQ(costura.codigo, "03");
        EXPECT_EQ(costura.nome->text(), "03 · Costura"); // whole
        for (size_t i = 0; i < 2; ++i) {
            const TfrmResumo::Linha& l = linhas[i];
            const QRect nome = l.nome->geometry();
            if (size.width() < size.height()) {
                EXPECT_GE(l.nome->font().pixelSize(), l.diario->font().pixelSize()) << i;
                EXPECT_GE(l.nome->font().pixelSize(), 40) << i;
            }
            for (const QWidget* outro : {static_cast<const QWidget*>(l.diario), static_cast<const QWidget*>(l.tendencia)})
                EXPECT_FALSE(nome.intersects(outro->geometry())) << i;
            EXPECT_LE(l.nome->fontMetrics().horizontalAdvance(l.nome->text()), nome.width()) << i;
        }
        window.grab().save(QDir::temp().filePath(QStringLiteral("tolvaneo-resumo-%1.png").arg(size.width())));
    }
    setScreenSize({});
}

namespace {

// The window on these settings at this size, its first page drawn.
struct JanelaMontada {
    JanelaMontada(const QString& ini, QSize tamanho) : folder(ini.toUtf8())
    {
        dm = CreateDmPrinc(&ok);
        if (!ok)
            return;
        window = std::make_unique<TfrmPrincipal>(*dm, *calculoPrincipal());
        window->resize(tamanho);
        window->FormCreate();
        window->show();
        QApplication::processEvents();
    }
    IniFolder folder;
    bool ok = false;
    std::unique_ptr<TdmPrinc> dm;
    std::unique_ptr<TfrmPrincipal> window;
};

// How many pixel rows of the widget's box, as drawn on the window's
// picture, hold the text's ink: the drawn height of a line of capitals.
// Only the part of the box inside dentro counts (a row's own area, without
// the next row's top line).
int alturaDesenhada(const QImage& tela, const QWidget& janela, const QWidget& w, bool claro,
                    const QWidget* dentro = nullptr)
{
    QRect caixa(w.mapTo(&janela, QPoint(0, 0)), w.size());
    if (dentro)
        caixa &= QRect(dentro->mapTo(&janela, QPoint(0, 0)), dentro->size()).adjusted(0, 2, 0, 0);
    int primeira = -1, ultima = -1;
    for (int y = caixa.top(); y <= caixa.bottom() && y < tela.height(); ++y)
        for (int x = caixa.left(); x <= caixa.right() && x < tela.width(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            const bool tinta = claro ? c.red() > 230 && c.green() > 230 && c.blue() > 230
                                     : c.red() < 60 && c.green() < 60 && c.blue() < 60;
            if (tinta) {
                primeira = primeira < 0 ? y : primeira;
                ultima = y;
                break;
            }
        }
    return primeira < 0 ? 0 : ultima - primeira + 1;
}

} // namespace

// Read from 5 m: with Distante=S the sector on the wall is named by its
// code and name in capitals at least 80 px tall, the columns by headings at
// least 40 px tall, and the figures keep their size (60 px at least in
// portrait), measured on the drawn page; without it the page is as
// designed.
TEST_F(Wall, FromAfarTheSectorIsNamedInCapitalsEightyPixelsTall)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        int figuraComoProjetada = 0;
        for (const bool distante : {false, true}) {
            IniFolder folder(ini(db.path(), distante ? "Distante=S\n" : "").toUtf8());
            bool ok = false;
            auto dm = CreateDmPrinc(&ok);
            ASSERT_TRUE(ok);
            TfrmPrincipal window(*dm, *calculoPrincipal());
            window.resize(size);
            window.FormCreate();
            window.show();
            QApplication::processEvents();
            const QImage tela = window.grab().toImage();
            auto* linha = qobject_cast<TfrmFuncionarioSetorSimplificado*>(window.frmRelatorio()->linhas[0]);
            ASSERT_TRUE(linha);
            const int figura = alturaDesenhada(tela, window, *linha->lblDia, false, linha);
            if (!distante) {
                EXPECT_EQ(window.lblTItulo->text(), "Costura");
                EXPECT_EQ(window.panelTop->height(), 83);
                EXPECT_EQ(window.frmRelatorio()->lblDiario->text(), "Desempenho diário");
                EXPECT_EQ(linha->lblRank->text(), "001");
                figuraComoProjetada = figura;
                continue;
            }
            EXPECT_EQ(window.lblTItulo->text(), "03 · COSTURA");
            EXPECT_EQ(linha->lblRank->text(), "1º"); // a place, never taken for a code
            EXPECT_GE(alturaDesenhada(tela, window, *window.lblTItulo, true), 80);
            EXPECT_EQ(window.frmRelatorio()->lblDiario->text(), "Diário");
            EXPECT_GE(alturaDesenhada(tela, window, *window.frmRelatorio()->lblDiario, false), 40);
            EXPECT_GE(alturaDesenhada(tela, window, *window.frmRelatorio()->lblMensal, false), 40);
            EXPECT_GE(figura, figuraComoProjetada);
            EXPECT_GE(figura, 60);
            // The title clear of the logo and of the reading day.
            EXPECT_FALSE(window.lblTItulo->geometry().intersects(window.imgLogo->geometry()));
            EXPECT_FALSE(window.lblTItulo->geometry().intersects(window.lblInfo->geometry()));
            // A name too long for its lines even at 60 px ends in "…", its
            // code first.
            window.ProximaPagina();
            QApplication::processEvents();
            EXPECT_TRUE(window.lblTItulo->text().startsWith("11 · MONTAGEM")) << window.lblTItulo->text().toStdString();
            EXPECT_TRUE(window.lblTItulo->text().endsWith("…")) << window.lblTItulo->text().toStdString();
            EXPECT_GE(window.lblTItulo->fontMetrics().capHeight(), 60);
            window.grab().save(QDir::temp().filePath(QStringLiteral("tolvaneo-distante-%1.png").arg(size.width())));
        }
    }
    setScreenSize({});
}

// From afar the title takes the whole room between the logo and the clock:
// a 21-character name is whole at 1080p and on a 1366x768 TV (shrunk no
// further than 60 px of capitals at 1080p, 42 px there), and on two lines in
// portrait.
TEST_F(Wall, FromAfarATwentyOneCharacterNameIsWholeAtEverySize)
{
    FixtureDb longo{factory() + "update SETOR set NOME_SE = 'Pré-fabricação e prep' where COD_SE = '03';\n"};
    struct Caso {
        QSize tela;
        int menor;  // the least capital height
        int linhas; // the lines it may take
    };
    for (const Caso c : {Caso{{1920, 1080}, 60, 1}, Caso{{1366, 768}, 42, 1}, Caso{{1080, 1920}, 60, 2}}) {
        SCOPED_TRACE(c.tela.width());
        setScreenSize(c.tela);
        JanelaMontada janela(ini(longo.path(), "Distante=S\nRelogio=S\n"), c.tela);
        ASSERT_TRUE(janela.ok);
        TfrmPrincipal& window = *janela.window;
        const QStringList linhas = window.lblTItulo->text().split('\n');
        EXPECT_EQ(linhas.join(' '), "03 · PRÉ-FABRICAÇÃO E PREP");
        EXPECT_LE(linhas.size(), c.linhas);
        EXPECT_GE(window.lblTItulo->fontMetrics().capHeight(), c.menor);
        const QRect titulo = window.lblTItulo->geometry();
        for (const QString& l : linhas)
            EXPECT_LE(window.lblTItulo->fontMetrics().horizontalAdvance(l), titulo.width()) << l.toStdString();
        EXPECT_LE(linhas.size() * window.lblTItulo->fontMetrics().lineSpacing(), titulo.height() + 4);
        for (const QWidget* outro : {static_cast<QWidget*>(window.imgLogo), static_cast<QWidget*>(window.lblRelogio),
                                     static_cast<QWidget*>(window.lblInfo)})
            EXPECT_FALSE(titulo.intersects(outro->geometry())) << outro->objectName().toStdString();
        EXPECT_TRUE(window.panelTop->geometry().contains(titulo));
        window.grab().save(QDir::temp().filePath(QStringLiteral("tolvaneo-titulo-%1.png").arg(c.tela.width())));
    }
    setScreenSize({});
}

// From afar every page says how fresh its figures are, "atualizado às
// hh:mm" in the headings' 40 px: left of the headings in landscape, on a
// line of its own above them in portrait; on the overview as well.
TEST_F(Wall, FromAfarEveryPageSaysWhenItsFiguresWereRead)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1366, 768), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        JanelaMontada janela(ini(db.path(), "Distante=S\nResumo=S\n"), size);
        ASSERT_TRUE(janela.ok);
        TfrmPrincipal& window = *janela.window;
        const int menor = size.height() < 1080 ? 28 : 40;
        // The line and the headings beside it on the bar.
        auto conferir = [&](const QLabel* linha) {
            ASSERT_TRUE(linha);
            const QList<QLabel*> titulos = linha->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            EXPECT_GE(titulos.size(), 3);
            EXPECT_TRUE(linha->isVisibleTo(&window));
            EXPECT_EQ(linha->text(), "atualizado às 10:15");
            EXPECT_GE(linha->fontMetrics().capHeight(), menor);
            EXPECT_LE(linha->fontMetrics().horizontalAdvance(linha->text()), linha->width());
            EXPECT_TRUE(linha->parentWidget()->rect().contains(linha->geometry()));
            for (const QLabel* t : titulos) {
                if (t == linha)
                    continue;
                EXPECT_FALSE(linha->geometry().intersects(t->geometry())) << t->text().toStdString();
                if (size.width() < size.height()) {
                    EXPECT_GE(t->y(), linha->geometry().bottom()); // a line of its own, above them
                }
            }
        };
        ASSERT_TRUE(window.frmResumo() && window.frmResumo()->isVisibleTo(&window));
        conferir(window.frmResumo()->lblAtualizado());
        window.ProximaPagina();
        QApplication::processEvents();
        ASSERT_TRUE(window.frmRelatorio()->isVisibleTo(&window));
        conferir(window.frmRelatorio()->lblAtualizado());
    }
    setScreenSize({});
}

// From afar with a target the heading bar is neutral, never a sector's red
// or green over a band of its class, and the top bar's white text reads at
// 4.5:1 or better; without it the bar keeps the sector's colours.
TEST_F(Wall, FromAfarColoursNeverContradictTheTargetsClass)
{
    for (const bool distante : {false, true}) {
        SCOPED_TRACE(distante);
        JanelaMontada janela(ini(db.path(), QString("Meta=85\n") + (distante ? "Distante=S\n" : "")), QSize(1920, 1080));
        ASSERT_TRUE(janela.ok);
        TfrmPrincipal& window = *janela.window;
        const TGradiente& barra = *window.frmRelatorio()->BarraTitulo;
        auto cinza = [](const QColor& c) { return c.red() == c.green() && c.green() == c.blue(); };
        EXPECT_EQ(cinza(barra.Inicio()) && cinza(barra.Fim()), distante);
        const QColor topo = window.panelTop->palette().color(QPalette::Window);
        if (distante) {
            EXPECT_GE(contraste(topo, Qt::white), 4.5);
            EXPECT_EQ(window.lblTItulo->palette().color(QPalette::Window), topo);
        }
    }
}

// From afar every name of a page has one size, the largest at which each
// reads whole, up to 60 px of capitals; a long one wraps onto a second line
// before the page shrinks; a name too long even so is cut on its second
// line rather than make the page small. Every page of the sector.
TEST_F(Wall, FromAfarNamesOfAPageShareOneSizeAndWrapBeforeTheyShrink)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        JanelaMontada janela(ini(db.path(), "Distante=S\n"), size);
        ASSERT_TRUE(janela.ok);
        TfrmRelatorio& pagina = *janela.window->frmRelatorio();
        int duas = 0, cortados = 0, menor = 1 << 20;
        ASSERT_GE(pagina.Paginas(), 2);
        for (int p = 0; p < pagina.Paginas(); ++p) {
            pagina.setPaginaAtual(p);
            QApplication::processEvents();
            int tamanho = 0;
            for (TfrmfuncionarioSetorBase* l : pagina.linhas) {
                if (!l->ExibirConteudo())
                    continue;
                const QLabel& nome = *l->lblNome;
                tamanho = tamanho ? tamanho : nome.font().pixelSize();
                EXPECT_EQ(nome.font().pixelSize(), tamanho) << nome.text().toStdString();
                QString junto = nome.text();
                junto.replace('\n', ' ');
                const QString proprio = l->Funcionario()->Nome();
                if (junto.endsWith("…")) {
                    // Cut only after it takes its two lines.
                    ++cortados;
                    EXPECT_TRUE(proprio.startsWith(junto.left(junto.size() - 1).trimmed())) << junto.toStdString();
                    EXPECT_EQ(nome.text().count('\n'), 1) << junto.toStdString();
                } else {
                    EXPECT_EQ(junto, proprio);
                }
                const int altura = nome.wordWrap()
                                       ? nome.fontMetrics()
                                             .boundingRect(QRect(0, 0, nome.width(), 0), Qt::TextWordWrap, nome.text())
                                             .height()
                                       : int(nome.text().count('\n') + 1) * nome.fontMetrics().lineSpacing();
                duas += altura > nome.fontMetrics().lineSpacing();
                EXPECT_LE(nome.geometry().bottom(), l->height()) << proprio.toStdString();
                EXPECT_LE(altura, 2 * nome.fontMetrics().lineSpacing() + 2) << proprio.toStdString();
                menor = std::min(menor, nome.fontMetrics().capHeight());
            }
        }
        // Only the 61-character name is too long even on two lines; the
        // others are whole, some on two lines, all 60 px of capitals.
        EXPECT_LE(cortados, 1);
        EXPECT_GE(duas, 1);
        EXPECT_GE(menor, 60);
    }
    setScreenSize({});
}

// From afar the overview reads like an andon board: as many rows as the
// page has sectors, sharing the page's height, none empty; the figures at
// least 79 px of capitals, a name that fits at least 60 px, a long one
// wrapped onto a second line before it shrinks.
TEST_F(Wall, FromAfarTheOverviewHasARowPerSectorInLargeType)
{
    for (const QSize size : {QSize(1920, 1080), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        JanelaMontada janela(ini(db.path(), "Distante=S\nResumo=S\nMeta=85\n"), size);
        ASSERT_TRUE(janela.ok);
        TfrmPrincipal& window = *janela.window;
        TfrmResumo* resumo = window.frmResumo();
        ASSERT_TRUE(resumo && resumo->isVisibleTo(&window));
        int visiveis = 0, alturas = 0;
        for (const TfrmResumo::Linha& l : resumo->linhasMostradas()) {
            if (!l.fundo->isVisibleTo(resumo))
                continue;
            ++visiveis;
            alturas += l.fundo->height();
            ASSERT_FALSE(l.codigo.isEmpty()); // no empty row
            EXPECT_GE(l.diario->fontMetrics().capHeight(), 79);
            EXPECT_GE(l.mensal->fontMetrics().capHeight(), 79);
            QString nome = l.nome->text();
            nome.replace('\n', ' ');
            EXPECT_EQ(nome, l.nomeCompleto); // whole
            EXPECT_LE(l.nome->text().count('\n'), 1);
            EXPECT_TRUE(l.fundo->rect().contains(l.nome->geometry()));
            QRect dia = l.metaDiario->geometry(), mes = l.metaMensal->geometry();
            EXPECT_GE(mes.left() - dia.right(), 8); // the chips apart
            EXPECT_FALSE(dia.intersects(l.nome->geometry()));
            if (l.codigo == "03") {
                EXPECT_GE(l.nome->fontMetrics().capHeight(), 60);
            }
        }
        EXPECT_EQ(visiveis, 2);
        EXPECT_GE(alturas, resumo->height() - resumo->linhasMostradas()[0].fundo->y() - 2);
        window.grab().save(QDir::temp().filePath(QStringLiteral("tolvaneo-resumo-distante-%1.png").arg(size.width())));
    }
    setScreenSize({});
}

// Four sectors with names as long as a factory gives them: from afar the
// overview's page holds them all, every name whole at one size of at least
// 60 px of capitals (two lines where long), the figures at least 79 px.
TEST_F(Wall, FromAfarAFullOverviewPageKeepsLongNamesWholeAtSixtyPixels)
{
    const QStringList nomes = {"Acabamento e Expedição", "Pré-fabricação e preparo", "Costura", "Montagem de Calçados"};
    QString sql;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString setor = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString cod = QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        sql += QStringLiteral("insert into SETOR values ('%1', '%2', %3, '%1');\n"
                              "insert into PRODUTO_TEMPO values ('P1', '%1', 60);\n"
                              "insert into TABELA values ('38', '%4', 'Ana');\n"
                              "insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '%1', '%4', '08:00', '16:00', 0, "
                              "null, null, 0, 1, 0);\n"
                              "insert into ITENSPV values (1, %3, 1, 'P1');\n"
                              "insert into PRODUCAO_SETOR values (1, %3, '%1', '2026-11-05 10:00', '10:00', %5, '%4');\n")
                   .arg(setor, nomes[i])
                   .arg(i + 1)
                   .arg(cod)
                   .arg(300 + 40 * i);
    }
    const FixtureDb longos(sql);
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160), QSize(1366, 768), QSize(1080, 1920)}) {
        SCOPED_TRACE(size.width());
        setScreenSize(size);
        JanelaMontada janela(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSimplificado=S\nTempoTroca=3600\n"
                                            "Setores=01,02,03,04\nResumo=S\nMeta=85\nTendencia=S\nDistante=S\n"
                                            "[Paths]\nDB=%1\n")
                                 .arg(longos.path()),
                             size);
        ASSERT_TRUE(janela.ok);
        TfrmResumo* resumo = janela.window->frmResumo();
        ASSERT_TRUE(resumo && resumo->isVisibleTo(janela.window.get()));
        const double escala = std::min(size.width(), size.height()) / 1080.0;
        QSet<int> tamanhos;
        int mostrados = 0;
        for (const TfrmResumo::Linha& l : resumo->linhasMostradas()) {
            if (!l.fundo->isVisibleTo(resumo))
                continue;
            ++mostrados;
            QString nome = l.nome->text();
            nome.replace('\n', ' ');
            EXPECT_EQ(nome, l.nomeCompleto);
            EXPECT_GE(l.nome->fontMetrics().capHeight(), int(60 * escala));
            EXPECT_GE(l.diario->fontMetrics().capHeight(), int(79 * escala));
            EXPECT_TRUE(l.fundo->rect().contains(l.nome->geometry()));
            tamanhos << l.nome->font().pixelSize();
        }
        EXPECT_EQ(mostrados, 4);
        EXPECT_EQ(tamanhos.size(), 1); // one size on the page
        janela.window->grab().save(
            QDir::temp().filePath(QStringLiteral("tolvaneo-resumo-longos-%1.png").arg(size.width())));
    }
}

// From afar an overview page holds four sectors, each row with room for
// its large type: seven sectors take two pages, of four and three.
TEST(WallOverview, FromAfarAnOverviewPageHoldsFourSectors)
{
    QProcess gen;
    gen.start(TOLVANEO_DEMO_DB, {"--end", "2026-11-05", "--now", "15:40", "--sectors", "7"});
    ASSERT_TRUE(gen.waitForFinished(120000));
    const FixtureDb banco(QString::fromUtf8(gen.readAllStandardOutput()));
    for (const bool distante : {false, true}) {
        SCOPED_TRACE(distante);
        IniFolder pasta(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSimplificado=S\nSetores=01,02,03,04,05,06,07\n"
                                       "Resumo=S\nTempoTroca=5\n%1[Paths]\nDB=%2\n")
                            .arg(distante ? "Distante=S\n" : "", banco.path())
                            .toUtf8());
        QTemporaryDir saida;
        const ProcessRun r = tolvaneo({"--dir", pasta.path(), "--snapshot", saida.path(), "--size", "1920x1080"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(saida.filePath("pages.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<int> resumos;
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).object()["paginas"].toArray())
            if (v.toObject()["resumo"].toBool())
                resumos << int(v.toObject()["setores"].toArray().size());
        EXPECT_EQ(resumos, distante ? QList<int>({4, 3}) : QList<int>({7}));
    }
}

TEST(WallQuestion, CloseQuestionSpeaksPortugueseAndAnswersNoByItself)
{
    ScopedEnv lang("LANG", QByteArray("C"));
    ScopedEnv lcAll("LC_ALL", std::nullopt);
    EXPECT_EQ(instalarTraducoes(*qApp), "pt_BR");
    QtMessageBoxes boxes;
    boxes.setTempoResposta(300);
    QStringList buttons;
    QTimer::singleShot(100, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
    });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(boxes.show("Tolvaneo", "Deseja finalizar o programa?", platform::MsgIcon::Question,
                         platform::MsgButtons::YesNo),
              platform::MsgResult::No);
    EXPECT_GE(t.elapsed(), 250);
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Não", "Sim"}));
}

// Over the indicator's window the question is drawn inside it: no second
// window for a kiosk compositor to place (or not). Large, in the middle,
// above a page made while it shows; Escape says no, Sim says yes.
TEST(WallQuestion, CloseQuestionIsDrawnInsideTheWindow)
{
    ScopedEnv lang("LANG", QByteArray("C"));
    ScopedEnv lcAll("LC_ALL", std::nullopt);
    instalarTraducoes(*qApp);
    setScreenWidth(1920);
    QWidget janela;
    janela.setObjectName("frmPrincipal");
    janela.resize(1920, 1080);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QtMessageBoxes boxes;

    struct Visto {
        bool cobre = false, embaixo = false, acimaDaPagina = false;
        int texto = 0;
        QStringList botoes;
    } visto;
    auto olhar = [&](const char* tecla) {
        QTimer::singleShot(200, [&, tecla] {
            auto* camada = janela.findChild<QWidget*>("camadaPergunta");
            if (!camada)
                return;
            visto.cobre = camada->isVisible() && camada->geometry() == janela.rect();
            auto* caixa = camada->findChild<QWidget*>("caixaPergunta");
            // Centred across, low on the page: the band and the first rows
            // stay in sight above it.
            const QRect g = caixa->geometry();
            visto.embaixo = std::abs(g.center().x() - 960) < 10 && g.top() > 1080 / 2 && g.bottom() < 1080;
            visto.texto = camada->findChild<QLabel*>()->fontInfo().pixelSize();
            // A page made while the question shows stays under it.
            auto* pagina = new QWidget(&janela);
            pagina->show();
            QTest::qWait(50);
            visto.acimaDaPagina = janela.children().indexOf(camada) > janela.children().indexOf(pagina);
            visto.botoes.clear();
            for (QAbstractButton* b : camada->findChildren<QAbstractButton*>())
                visto.botoes << b->text().remove('&');
            if (QString(tecla) == "Escape")
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                for (QAbstractButton* b : camada->findChildren<QAbstractButton*>())
                    if (b->text().remove('&') == tecla)
                        b->click();
        });
    };
    olhar("Escape");
    EXPECT_EQ(boxes.show("Tolvaneo", "Deseja finalizar o programa?", platform::MsgIcon::Question,
                         platform::MsgButtons::YesNo),
              platform::MsgResult::No);
    EXPECT_TRUE(visto.cobre);
    EXPECT_TRUE(visto.embaixo);
    EXPECT_TRUE(visto.acimaDaPagina);
    EXPECT_GE(visto.texto, 60); // the pages' names' type at 1920 wide
    visto.botoes.sort();
    EXPECT_EQ(visto.botoes, QStringList({"Não", "Sim"}));
    EXPECT_EQ(janela.findChild<QWidget*>("camadaPergunta"), nullptr); // gone with the answer

    olhar("Sim");
    EXPECT_EQ(boxes.show("Tolvaneo", "Deseja finalizar o programa?", platform::MsgIcon::Question,
                         platform::MsgButtons::YesNo),
              platform::MsgResult::Yes);
    setScreenWidth(0);
}

TEST(WallCommandLine, VersionAndHelpNeedNoDisplay)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(v);
    const ProcessRun version = tolvaneo({"--version"}, env);
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, "tolvaneo 1.1.68\n");
    const ProcessRun help = tolvaneo({"--help"}, env);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains("--snapshot")) << help.out.toStdString();
}

namespace {

// An X server of the test's own, with no window manager.
class Xvfb {
public:
    explicit Xvfb(const QString& screen)
    {
        // A display number nobody holds, and the server ready to answer.
        display_ = 50 + int(QCoreApplication::applicationPid() % 100);
        while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display_)) ||
               QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display_)))
            ++display_;
        process_.start("Xvfb", {name(), "-screen", "0", screen, "-nolisten", "tcp"});
        process_.waitForStarted(10000);
        if (!QTest::qWaitFor([&] { return answers(); }, 15000))
            ADD_FAILURE() << "Xvfb did not start";
        QTest::qWait(500); // the server resets when the probe leaves
    }
    bool answers() const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name());
        p.setProcessEnvironment(env);
        p.start("xwininfo", {"-root"});
        p.waitForFinished(5000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~Xvfb()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    QString name() const { return QStringLiteral(":%1").arg(display_); }

private:
    int display_ = 0;
    QProcess process_;
};

// The geometry of the top-level window with this title, from xwininfo.
QRect windowGeometry(const QString& display, const QString& title)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    p.setProcessEnvironment(env);
    p.start("xwininfo", {"-name", title});
    p.waitForFinished(5000);
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    auto value = [&](const char* key) {
        const QRegularExpressionMatch m = QRegularExpression(QString(key) + ":\\s+(-?\\d+)").match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    if (p.exitCode() != 0)
        return {};
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

} // namespace

TEST_F(Wall, CoversABareXScreenWithoutAWindowManager)
{
    IniFolder folder(ini(db.path()).toUtf8());
    for (const QString& screen : {QStringLiteral("1366x768x24"), QStringLiteral("3840x2160x24")}) {
        Xvfb x(screen);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.name());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("QT_SCALE_FACTOR");
        // libxkbcommon-x11 hands strndup a buffer shorter than the length it
        // names; a strict sanitizer build stops there, in the X library.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":strict_string_checks=0");
        QProcess indicator;
        indicator.setProcessEnvironment(env);
        indicator.start(TOLVANEO_EXE, {"--dir", folder.path()});
        ASSERT_TRUE(indicator.waitForStarted(10000));
        const QStringList wh = screen.split('x');
        const QRect full(0, 0, wh[0].toInt(), wh[1].toInt());
        // Looked at once the indicator holds its connection: every client
        // that leaves an X server with no other one makes it reset.
        QByteArray err;
        (void)QTest::qWaitFor(
            [&] {
                err += indicator.readAllStandardError();
                return err.contains("event=start");
            },
            30000);
        QRect got;
        (void)QTest::qWaitFor([&] { return (got = windowGeometry(x.name(), "Tolvaneo")) == full; }, 30000);
        EXPECT_EQ(got, full) << screen.toStdString() << " " << (err + indicator.readAllStandardError()).toStdString();
        indicator.terminate();
        indicator.waitForFinished(10000);
    }
}
