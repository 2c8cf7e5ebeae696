/*
 * Runs the display without its timers turning pages, saves a picture of each page and writes
 * pages.json, which tells in data what each picture shows. runSnapshot() forces the screen size,
 * builds the data module and the window, then walks the rotation itself with ProximaPagina(). The
 * describe functions read the texts, colours and target classes back from the widgets, so the JSON
 * follows what was drawn and not the figures behind it. Any error box, or a file that can't be
 * written, ends the run with 1.
 */
#include "display/Snapshot.h"

#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/Platform.h"
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmPrincipal.h"
#include "display/TfrmRelatorio.h"
#include "display/TfrmResumo.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

// A text as drawn, on one line: from afar a name or title may take two.
QString linha(const QLabel* l)
{
    return l->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString hex(const QColor& c)
{
    return c.name(QColor::HexRgb).toUpper();
}

QColor background(const QWidget* w)
{
    // The Window role is the one that setFill() sets.
    return w->palette().color(QPalette::Window);
}

// Message boxes on standard error, remembering whether an error was shown.
class SnapshotBoxes : public platform::StderrMessageBoxes {
public:
    platform::MsgResult show(const QString& caption, const QString& text, platform::MsgIcon icon,
                             platform::MsgButtons buttons) override
    {
        // The flag is not cleared again, so one error marks the whole run as failed, even when the
        // check comes much later.
        if (icon == platform::MsgIcon::Error)
            failed = true;
        return StderrMessageBoxes::show(caption, text, icon, buttons);
    }
    bool failed = false;
};

// The target's class of each percentage drawn, when a target is set.
void classes(QJsonObject& o, ClasseMeta diario, ClasseMeta mensal)
{
    // With no target the key is left out, so a reader has to treat a missing class as no target.
    if (diario != ClasseMeta::Nenhuma)
        o[QStringLiteral("classe_diario")] = nomeClasseMeta(diario);
    if (mensal != ClasseMeta::Nenhuma)
        o[QStringLiteral("classe_mensal")] = nomeClasseMeta(mensal);
}

QJsonObject describeRow(const TfrmfuncionarioSetorBase* row)
{
    QJsonObject o;
    o[QStringLiteral("cor")] = hex(background(row));
    o[QStringLiteral("exibe")] = row->ExibirConteudo();
    o[QStringLiteral("rank")] = row->lblRank->text();
    o[QStringLiteral("nome")] = linha(row->lblNome);
    // The figures are on the simplified row only; for another kind of row the object ends with the
    // colour, rank and name.
    if (auto* s = qobject_cast<const TfrmFuncionarioSetorSimplificado*>(row)) {
        o[QStringLiteral("diario")] = s->lblDia->text();
        o[QStringLiteral("mensal")] = s->lblMes->text();
        // Each extra column is stored under its label's object name, so renaming a label changes
        // the JSON key.
        for (const QLabel* l : s->lblColunas)
            o[l->objectName()] = l->text();
        classes(o, s->classeDiario(), s->classeMensal());
    }
    return o;
}

} // namespace

// The bars' days as drawn: each day's whole percentage, or null.
QJsonArray tendenciaJson(const GraficoTendencia& g)
{
    QJsonArray dias;
    for (const std::optional<double>& d : g.dias()) {
        // A day with no figure, or one for which percentual() gives no result, becomes null
        // instead of being dropped, so a position in the array still matches its bar.
        const std::optional<long long> p = d ? TfrmFuncionarioSetorSimplificado::percentual(*d, 100) : std::nullopt;
        dias.append(p ? QJsonValue(qint64(*p)) : QJsonValue());
    }
    return dias;
}

QJsonObject describeEstado(const TfrmPrincipal& window)
{
    QJsonObject o;
    o[QStringLiteral("estado")] = window.estadoTela();
    // isVisibleTo() asks whether the panel would show if the window did, so the answer doesn't
    // depend on the window itself being visible.
    if (window.panelAviso->isVisibleTo(&window)) {
        o[QStringLiteral("aviso")] = window.lblAviso->text();
        if (window.lblAvisoDetalhe->isVisibleTo(&window))
            o[QStringLiteral("aviso_detalhe")] = window.lblAvisoDetalhe->text();
    }
    if (window.lblIndicadores->isVisibleTo(&window)) {
        o[QStringLiteral("mensagem")] = window.lblIndicadores->text();
        o[QStringLiteral("mensagem_detalhe")] = window.lblDetalhe->text();
    }
    return o;
}

QJsonObject describeResumo(const TfrmPrincipal& window)
{
    QJsonObject page = describeEstado(window);
    page[QStringLiteral("resumo")] = true;
    page[QStringLiteral("titulo")] = linha(window.lblTItulo);
    if (window.lblRelogio->isVisibleTo(&window))
        page[QStringLiteral("relogio")] = window.lblRelogio->text();
    QJsonArray setores;
    for (const TfrmResumo::Linha& l : window.frmResumo()->linhasMostradas()) {
        // Rows with no sector code stand for no sector and are skipped, so the array may be
        // shorter than the rows on the page.
        if (l.codigo.isEmpty())
            continue;
        QJsonObject s;
        s[QStringLiteral("codigo")] = l.codigo;
        s[QStringLiteral("nome")] = linha(l.nome);
        s[QStringLiteral("diario")] = l.diario->text();
        s[QStringLiteral("mensal")] = l.mensal->text();
        if (l.tendencia)
            s[QStringLiteral("tendencia")] = tendenciaJson(*l.tendencia);
        classes(s, l.metaDiario->classe(), l.metaMensal->classe());
        setores.append(s);
    }
    page[QStringLiteral("setores")] = setores;
    return page;
}

QJsonObject describePage(const TfrmPrincipal& window)
{
    QJsonObject page = describeEstado(window);
    const TfrmRelatorio* r = window.frmRelatorio();
    page[QStringLiteral("setor")] = window.codigoAtual();
    page[QStringLiteral("titulo")] = linha(window.lblTItulo);
    if (window.lblRelogio->isVisibleTo(&window))
        page[QStringLiteral("relogio")] = window.lblRelogio->text();
    // With no sector page there is still the state, the code, the title and the clock to report.
    if (!r)
        return page;
    page[QStringLiteral("pagina")] = r->PaginaAtual();
    page[QStringLiteral("gradiente")] = QJsonArray{hex(r->BarraTitulo->Inicio()), hex(r->BarraTitulo->Fim())};
    page[QStringLiteral("cor_titulos")] = hex(r->lblDiario->palette().color(QPalette::WindowText));
    if (r->faixaSetor) {
        QJsonObject faixa;
        faixa[QStringLiteral("nome")] = linha(r->faixaSetor->lblNome);
        faixa[QStringLiteral("diario")] = r->faixaSetor->lblDia->text();
        faixa[QStringLiteral("mensal")] = r->faixaSetor->lblMes->text();
        faixa[QStringLiteral("cor")] = hex(background(r->faixaSetor));
        classes(faixa, r->faixaSetor->classeDiario(), r->faixaSetor->classeMensal());
        page[QStringLiteral("faixa")] = faixa;
    } else {
        // The band's key is present even without a band, as null, while the trend's key below is
        // left out when there is none.
        page[QStringLiteral("faixa")] = QJsonValue();
    }
    QJsonArray linhas;
    for (const TfrmfuncionarioSetorBase* row : r->linhas)
        linhas.append(describeRow(row));
    page[QStringLiteral("linhas")] = linhas;
    if (r->tendencia)
        page[QStringLiteral("tendencia")] = tendenciaJson(*r->tendencia);
    return page;
}

int runSnapshot(QApplication&, const QString& outDir, const QSize& size)
{
    // Static, so that the object outlives this call: the platform layer is handed its address.
    static SnapshotBoxes boxes;
    platform::setMessageBoxes(&boxes);
    // The window is laid out in logical pixels; a device scale (screens
    // larger than the design) renders it at the size asked for.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? std::max(0.1, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble())
                             : 1.0;
    // Asked for 3840×2160 at a scale of 2, the window is laid out at 1920×1080.
    const QSize logical(int(std::lround(size.width() / scale)), int(std::lround(size.height() / scale)));
    // Set before the window is built, so that sizes taken from screenSize() follow the picture and
    // not the real screen.
    setScreenSize(logical);
    bool ok = false;
    auto dm = CreateDmPrinc(&ok);
    if (!ok || platform::terminateRequested() || !calculoPrincipal())
        return 1;
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }

    TfrmPrincipal window(*dm, *calculoPrincipal());
    window.resize(logical);
    window.FormCreate();
    window.show();
    // Catches an error box raised while the data or the window was being set up, before any
    // picture is taken.
    if (boxes.failed)
        return 1;

    QJsonArray pages;
    int picture = 0;
    // Takes one picture and adds its entry to pages. The description is made by the caller before
    // the call, so it tells the state before the pending events run.
    auto save = [&](const QString& name, QJsonObject description) {
        // Lets pending layout and paint work finish, so that the grab shows the page just set.
        QApplication::processEvents();
        // The number is padded to three digits, so the files sort in the order they were taken:
        // 001-, 002- and so on.
        const QString file = QStringLiteral("%1-%2.png").arg(++picture, 3, 10, QLatin1Char('0')).arg(name);
        // Thrown and not returned, since a lambda can't end runSnapshot(); the catch below prints
        // the text and returns 1.
        if (!window.grab().save(QDir(outDir).filePath(file)))
            throw std::runtime_error(("cannot write " + file).toStdString());
        description[QStringLiteral("arquivo")] = file;
        pages.append(description);
    };

    QJsonObject root;
    root[QStringLiteral("largura")] = size.width();
    root[QStringLiteral("altura")] = size.height();
    root[QStringLiteral("sem_indicadores")] = window.showBg();
    try {
        // With no indicators, or neither kind of page built, the run still leaves one picture,
        // with an entry that holds just its file name.
        if (window.showBg() || (!window.frmRelatorio() && !window.frmResumo())) {
            save(QStringLiteral("sem-indicadores"), QJsonObject());
        } else {
            // Counts each return of the overview too, so the loop takes one step for every entry
            // in the rotation.
            const int paginas = window.ciclo().rotacao().paginas();
            QSet<QString> resumos;
            for (int s = 0; s < paginas; ++s) {
                const std::optional<PaginaRotacao> atual = window.ciclo().rotacao().atual();
                if (atual && !atual->setor) {
                    // The loop turns the pages itself; a running timer could turn one during the
                    // processEvents() in save().
                    window.frmResumo()->trocaPagina->stop();
                    // The overview, when it comes back between sectors, is
                    // the same picture: taken once.
                    const QString nome = QStringLiteral("resumo-%1").arg(atual->paginaResumo);
                    if (!resumos.contains(nome))
                        save(nome, describeResumo(window));
                    resumos.insert(nome);
                    // No step after the last page: there proxima() has nothing more to give and
                    // the cycle ends.
                    if (s + 1 < paginas)
                        window.ProximaPagina();
                    continue;
                }
                TfrmRelatorio* page = window.frmRelatorio();
                page->trocaPagina->stop();
                // A sector that reports no pages is still pictured once.
                const int count = std::max(1, page->Paginas());
                for (int p = 0; p < count; ++p) {
                    page->setPaginaAtual(p);
                    // Stopped again after the page is set, so that no timer is running when save()
                    // processes events.
                    page->trocaPagina->stop();
                    save(QStringLiteral("%1-%2").arg(window.codigoAtual()).arg(p), describePage(window));
                }
                if (s + 1 < paginas)
                    window.ProximaPagina();
                // An error box raised while this sector was shown stops the run before the next
                // one.
                if (boxes.failed)
                    return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    root[QStringLiteral("paginas")] = pages;
    // Written last, so a run that stops early may leave pictures in the folder but writes no index
    // for them.
    QFile json(QDir(outDir).filePath(QStringLiteral("pages.json")));
    if (!json.open(QIODevice::WriteOnly) || json.write(QJsonDocument(root).toJson()) < 0) {
        std::fprintf(stderr, "cannot write pages.json\n");
        return 1;
    }
    return 0;
}
