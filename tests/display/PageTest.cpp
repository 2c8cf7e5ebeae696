/*
 * Tests the sector page by itself, without a database or the main window. Employees are handed to
 * the page, which ranks them, splits them into pages and fills a fixed set of row widgets. Its
 * timer turns the pages and calls onFimSetor after the last. The screen width and the declared
 * columns are settings shared by the whole process; they must be set before a page is built and
 * put back at the end of the test.
 */
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmRelatorio.h"
#include "tests/display/AjustesPagina.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Makes an employee on the heap; the tests pass it on to AddFuncionario() and do not delete it
// themselves.
TFuncionario* employee(const QString& nome, double diario, double mensal = 0)
{
    auto* f = new TFuncionario;
    f->setNome(nome);
    f->setValorDiario(diario);
    f->setValorMensal(mensal);
    return f;
}

// Replaces the page's employees by n new ones with falling figures (100, 99, 98 and so on), so
// that F0 is first in rank and the order of arrival is the order of rank.
void fill(TfrmRelatorio& page, int n)
{
    page.Clear();
    for (int i = 0; i < n; ++i)
        page.AddFuncionario(employee(QStringLiteral("F%1").arg(i), 100 - i));
}

} // namespace

// An employee goes in behind those with an equal or higher figure, and the ranks behind move on:
// "a" starts as 1 and ends as 3, while "c" stays behind "b" at the same 90.
TEST(Page, RankedInsertKeepsArrivalOrderAmongEquals)
{
    TfrmRelatorio page(ajustesPagina(true, 1000));
    page.AddFuncionario(employee("a", 80));
    page.AddFuncionario(employee("b", 90));
    page.AddFuncionario(employee("c", 90));
    page.AddFuncionario(employee("d", 70));
    QStringList order;
    for (const auto& f : page.Funcionarios())
        order << QStringLiteral("%1:%2").arg(f->Nome()).arg(f->Rank());
    EXPECT_EQ(order, QStringList({"b:1", "c:2", "a:3", "d:4"}));
}

TEST(Page, PagesOfFiveInTheSimplifiedLayout)
{
    TfrmRelatorio page(ajustesPagina(true, 1000));
    page.resize(1920, 997);
    struct Case {
        int employees, pages;
    };
    // The page count is rounded up: 6 employees need a second page for one row, and with none
    // there are no pages at all.
    for (Case c : {Case{0, 0}, Case{5, 1}, Case{6, 2}, Case{12, 3}}) {
        fill(page, c.employees);
        EXPECT_EQ(page.Paginas(), c.pages) << c.employees;
    }
    fill(page, 6);
    // Pages count from 0, so page 1 begins with the sixth employee, F5, and its other four rows
    // are blank.
    page.ExibirPagina(1);
    EXPECT_TRUE(page.linhas[0]->ExibirConteudo());
    EXPECT_EQ(page.linhas[0]->lblNome->text(), "F5");
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(page.linhas[i]->ExibirConteudo());
    fill(page, 12);
    // The third page holds ranks 11 and 12; ranks are written with three digits.
    page.ExibirPagina(2);
    EXPECT_EQ(page.linhas[1]->lblRank->text(), "012");
    EXPECT_FALSE(page.linhas[2]->ExibirConteudo());

    TfrmRelatorio full(ajustesPagina(false, 1000));
    // The full layout has three rows to a page, so 7 employees take 3 pages.
    fill(full, 7);
    EXPECT_EQ(full.FuncionariosPorPagina(), 3);
    EXPECT_EQ(full.Paginas(), 3);
}

TEST(Page, TimerTurnsPagesThenHandsOver)
{
    TfrmRelatorio page(ajustesPagina(true, 20));
    fill(page, 12);
    int handedOver = 0;
    page.onFimSetor = [&] { ++handedOver; };
    page.setPaginaAtual(0);
    EXPECT_TRUE(page.trocaPagina->isActive());
    // Runs the event loop until the count is reached, for at most five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(handedOver, 1, 5000);
    // The page stays on its last part and stops its own timer; what comes next is up to the owner
    // of the callback.
    EXPECT_EQ(page.PaginaAtual(), 2);
    EXPECT_FALSE(page.trocaPagina->isActive());

    // No employees: the first tick hands over.
    fill(page, 0);
    page.setPaginaAtual(0);
    QTRY_COMPARE_WITH_TIMEOUT(handedOver, 2, 5000);
}

TEST(Page, EachPageAsksHowLongItShowsByItsRows)
{
    // 12 employees in pages of five: 5, 5 and 2 rows. A page time that
    // grows with the rows is the rotation's to decide; the page asks it
    // for every page it shows.
    TfrmRelatorio page(ajustesPagina(true, 1000));
    fill(page, 12);
    QList<int> pedidos;
    // Once set, this callback decides the page time instead of the 1000 given to the constructor:
    // 5 rows give 500, 2 rows give 200.
    page.tempoPagina = [&](int linhas) {
        pedidos << linhas;
        return 100 * linhas;
    };
    struct Case {
        int pagina, linhas, intervalo;
    };
    for (Case c : {Case{0, 5, 500}, Case{1, 5, 500}, Case{2, 2, 200}}) {
        page.setPaginaAtual(c.pagina);
        EXPECT_EQ(page.LinhasPagina(c.pagina), c.linhas);
        EXPECT_EQ(page.trocaPagina->interval(), c.intervalo) << c.pagina;
        EXPECT_TRUE(page.trocaPagina->isActive());
    }
    EXPECT_EQ(pedidos, QList<int>({5, 5, 2}));
    EXPECT_EQ(page.LinhasPagina(3), 0);

    // A page the rotation holds still (0) stops the timer from starting.
    page.trocaPagina->stop();
    page.tempoPagina = [](int) { return 0; };
    page.setPaginaAtual(0);
    EXPECT_FALSE(page.trocaPagina->isActive());
}

// A QTimer with interval 0 would fire on every pass of the event loop, so the page takes 0 to mean
// that it stays where it is.
TEST(Page, ZeroIntervalNeverStartsTheTimer)
{
    TfrmRelatorio page(ajustesPagina(true, 0));
    fill(page, 12);
    page.setPaginaAtual(0);
    EXPECT_FALSE(page.trocaPagina->isActive());
}

TEST(Page, PaletteEntryFromTheSectorOrder)
{
    TfrmRelatorio page(ajustesPagina(true, 1000));
    ASSERT_EQ(page.Cores().size(), 15);
    struct Case {
        int ordem, entry;
    };
    // The order wraps round the 15 entries in both directions: 31 leaves 1, and -16 gives 14. The
    // remainder in C++ is negative for a negative number and has to be brought back into range.
    for (Case c : {Case{0, 0}, Case{14, 14}, Case{15, 0}, Case{16, 1}, Case{31, 1}, Case{-1, 14}, Case{-16, 14}}) {
        page.setOrdemSetor(c.ordem);
        EXPECT_EQ(page.OrdemSetor(), c.entry) << c.ordem;
        EXPECT_EQ(page.BarraTitulo->Inicio(), page.Cores()[c.entry].Inicio);
        EXPECT_EQ(page.BarraTitulo->Fim(), page.Cores()[c.entry].Fim);
    }
    page.setOrdemSetor(3);
    EXPECT_EQ(page.BarraTitulo->Inicio().name(), "#ffffff");
    EXPECT_EQ(page.BarraTitulo->Fim().name(), "#ff8080");
    // The band below takes the end colour of the title bar's gradient.
    EXPECT_EQ(page.faixaSetor->palette().color(QPalette::Window).name(), "#ff8080");
    EXPECT_EQ(page.lblDiario->palette().color(QPalette::WindowText).name(), "#000000");
}

TEST(Page, BandShowsTheSectorFigures)
{
    TfrmRelatorio page(ajustesPagina(true, 1000));
    EXPECT_EQ(page.faixaSetor->lblNome->text(), "Eficiência do setor");
    EXPECT_EQ(page.faixaSetor->lblDia->text(), "0%");
    // Figures are rounded to whole percentages: 37.6 becomes 38 and 41.2 becomes 41.
    page.AtualizarSetor(37.6, 41.2);
    EXPECT_EQ(page.faixaSetor->lblDia->text(), "38%");
    EXPECT_EQ(page.faixaSetor->lblMes->text(), "41%");
    EXPECT_FALSE(page.faixaSetor->lblRank->isVisibleTo(page.faixaSetor));
}

TEST(Page, RowHeightsSettleForEveryHeight)
{
    TfrmRelatorio page(ajustesPagina(true, 1000));
    page.show();
    // The headings take 45 pixels and the rest is shared by five rows and the band, rounded down:
    // 957 / 6 gives 159. A height of 5 leaves them at 0.
    for (int H : {952, 953, 957, 958, 600, 5}) {
        page.resize(1920, H + 45);
        const int h = H / 6;
        EXPECT_EQ(page.panelSetor->height(), h) << H;
        for (auto* row : page.linhas)
            EXPECT_EQ(row->height(), h) << H;
    }
    TfrmRelatorio full(ajustesPagina(false, 1000));
    full.show();
    full.resize(1920, 997);
    EXPECT_FALSE(full.panelSetor->isVisibleTo(&full));
    // Without the band the three rows share the height: 952 / 3 is 317.
    EXPECT_EQ(full.linhas[0]->height(), 952 / 3);
}

TEST(Page, HeadingsSitAtTheScaledLeftEdges)
{
    // Set before the pages are built, since they are placed for the screen width known at that
    // time.
    setScreenWidth(1366);
    TfrmRelatorio simple(ajustesPagina(true, 1000));
    EXPECT_EQ(simple.lblDiario->x(), 737);
    EXPECT_EQ(simple.lblMensal->x(), 1031);
    // 17 points at 96 dots per inch are 22.67 pixels, rounded to 23.
    EXPECT_EQ(simple.lblDiario->font().pixelSize(), 23); // 17 pt
    TfrmRelatorio full(ajustesPagina(false, 1000));
    EXPECT_EQ(full.lblDiario->x(), 503);
    EXPECT_EQ(full.lblMensal->x(), 855);
    // Takes the width back, so that later tests do not lay out for 1366.
    setScreenWidth(0);
}

// A further figure declared for the employee row: headed over its column,
// drawn from each row's record, blank on the sector's band, greyed with the
// old figures, and the name ending before it.
TEST(Page, AFurtherFigureOfTheRowFollowsItsDeclaration)
{
    setScreenWidth(1920);
    // Has to come before the page is built, which is when headings and row labels are made. In the
    // simplified layout the first of the four numbers, 700, is the left edge of both.
    setColunasLinha(std::vector<ColunaLinha>{
        {"codigo", "Matrícula", "Nº", {700, 420, 600, 600}, 300, 48,
         [](const LinhaSetorFuncionario& l) { return l.funcionario; }}});
    TfrmRelatorio page(ajustesPagina(true, 1000));
    page.show();
    page.resize(1920, 997);
    auto* titulo = page.findChild<QLabel*>(QStringLiteral("titulo_codigo"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), "Matrícula");
    EXPECT_EQ(titulo->x(), 700);
    page.AddCor(Qt::black, Qt::darkBlue, true);
    page.setOrdemSetor(int(page.Cores().size()) - 1); // a dark gradient: white headings
    EXPECT_EQ(titulo->palette().color(QPalette::WindowText).name(), "#ffffff");

    LinhaSetorFuncionario l;
    l.funcionario = QStringLiteral("017");
    // Long enough to run past 700, so that the limit on the name's width is put to the test.
    l.nomeFuncionario = QStringLiteral("Ana Beatriz de Souza Albuquerque Cavalcanti Nogueira");
    l.mediaEficiencia = 80;
    page.AddFuncionario(new TFuncionario(l));
    page.setPaginaAtual(0);
    auto* row = qobject_cast<TfrmFuncionarioSetorSimplificado*>(page.linhas[0]);
    ASSERT_EQ(row->lblColunas.size(), 1u);
    QLabel* codigo = row->lblColunas[0];
    EXPECT_EQ(codigo->objectName(), "codigo");
    EXPECT_EQ(codigo->text(), "017");
    EXPECT_EQ(codigo->x(), 700);
    EXPECT_TRUE(codigo->isVisibleTo(row));
    EXPECT_LE(row->lblNome->x() + row->lblNome->width(), 700);
    EXPECT_EQ(row->lblDia->text(), "80%");
    row->setApagado(true);
    EXPECT_EQ(codigo->palette().color(QPalette::WindowText).name(), "#666666");

    // The band has the label as well, but no employee record to fill it from.
    ASSERT_EQ(page.faixaSetor->lblColunas.size(), 1u);
    EXPECT_EQ(page.faixaSetor->lblColunas[0]->text(), "");

    // Goes back to the columns the program declares itself; a page built afterwards no longer has
    // the extra one.
    setColunasLinha(std::nullopt);
    TfrmRelatorio comoDeclarada(ajustesPagina(true, 1000));
    EXPECT_EQ(comoDeclarada.findChild<QLabel*>(QStringLiteral("titulo_codigo")), nullptr);
    EXPECT_EQ(qobject_cast<TfrmFuncionarioSetorSimplificado*>(comoDeclarada.linhas[0])->lblColunas.size(),
              colunasLinha().size());
    setScreenWidth(0);
}
