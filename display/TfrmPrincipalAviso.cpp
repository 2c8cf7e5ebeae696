// The main window's banner across the page: old figures (since when, why,
// whom to call) or settings a reload refused.
#include "display/TfrmPrincipal.h"

#include "app/DescricaoErro.h"
#include "app/TdmPrinc.h"
#include "data/Platform.h"
#include "display/Screen.h"
#include "display/TfrmRelatorio.h"
#include "display/TfrmResumo.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <utility>

int TfrmPrincipal::alturaLinhaAviso() const
{
    // At least as tall as the heading bar and its text.
    return std::max(56, lblAviso->fontMetrics().height() + 12);
}

int TfrmPrincipal::alturaAviso() const
{
    return alturaLinhaAviso() + FAvisoAbaixo;
}

void TfrmPrincipal::atualizarAviso()
{
    // Stale figures first; otherwise, for one rotation, a settings file a
    // reload refused.
    const bool antes = panelAviso->isVisibleTo(this);
    const bool antigos = figurasAntigas();
    // Old figures are drawn grey: only the banner's words still stand out.
    if (FRelatorio)
        FRelatorio->setAntigos(antigos);
    if (FResumo)
        FResumo->setAntigos(antigos);
    if (!antigos && FCiclo->avisoRecarga().isEmpty()) {
        panelAviso->hide();
    } else {
        // Since when: the hour, and the day too when it is not today's.
        const QDateTime desde = FCiclo->ultimaGeracao();
        const QString quando = desde.toString(desde.date() == platform::clock().now().date()
                                                  ? QStringLiteral("HH:mm")
                                                  : QStringLiteral("dd/MM HH:mm"));
        const QString texto = antigos ? QStringLiteral("DADOS ANTIGOS — desde %1").arg(quando)
                                      : QStringLiteral("CONFIGURAÇÃO RECUSADA");
        setFill(panelAviso, antigos ? QColor(0x3A, 0x3A, 0x3A) : QColor(0x1F, 0x4E, 0x9A));
        const int w = width() - 40;
        setFittedText(lblAviso, texto, w);
        const int usado = lblAviso->fontMetrics().horizontalAdvance(lblAviso->text());
        const int linha = alturaLinhaAviso();
        lblAviso->setGeometry(20, 0, usado + 4, linha);
        // The cause in Portuguese (the client's text is in the log); a
        // refused file's own reason is the program's, in Portuguese too.
        // From afar the reason and whom to call stand on lines of their own
        // below the title, 40 px of capitals.
        const bool distante = FPrinc.Distante();
        const QFont fonteDetalhe =
            distante ? comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true), int(std::lround(40 * escalaDistante())))
                     : fontPt(QStringLiteral("Arial"), scaled(48, displayScaleFactor()) * 2 / 3, true);
        if (lblAvisoDetalhe->property("tolvaneoBasePixelSize").toInt() != fonteDetalhe.pixelSize()) {
            lblAvisoDetalhe->setFont(fonteDetalhe);
            lblAvisoDetalhe->setProperty("tolvaneoBasePixelSize", fonteDetalhe.pixelSize());
        }
        QString detalhe;
        if (antigos) {
            detalhe = FCiclo->motivoAviso();
            if (!FCiclo->ultimoErro().isEmpty() && descreverErro(FCiclo->ultimaCausa()).chamarPessoa)
                detalhe += (distante ? QStringLiteral("\n") : QStringLiteral(" — ")) + chameResponsavel();
        } else {
            detalhe = QStringLiteral("a tela segue as anteriores: ") +
                      FCiclo->avisoRecarga().section(QLatin1Char('\n'), 0, 0).simplified();
        }
        // The reason wraps rather than lose its end, where who to call is:
        // beside the title, or below it when the title leaves it too little
        // room (a portrait screen), in up to three lines; from afar always
        // below it.
        const int resto = w - usado - 30;
        int abaixo = 0;
        if (detalhe.isEmpty() || (!distante && resto >= w / 3)) {
            lblAvisoDetalhe->setGeometry(20 + usado + 30, 0, std::max(0, resto), linha);
            setWrappedText(lblAvisoDetalhe, detalhe, std::max(1, resto), linha);
        } else {
            setWrappedText(lblAvisoDetalhe, detalhe, w,
                           distante ? 4 * QFontMetrics(fonteDetalhe).lineSpacing() : 3 * lblAviso->fontMetrics().height());
            abaixo = lblAvisoDetalhe->fontMetrics()
                         .boundingRect(QRect(0, 0, w, 0), Qt::TextWordWrap, lblAvisoDetalhe->text())
                         .height() +
                     12;
            lblAvisoDetalhe->setGeometry(20, linha - 6, w, abaixo);
        }
        lblAvisoDetalhe->setVisible(!detalhe.isEmpty());
        if (std::exchange(FAvisoAbaixo, abaixo) != abaixo)
            layoutChildren();
        panelAviso->show();
        panelAviso->raise();
    }
    if (antes != panelAviso->isVisibleTo(this))
        layoutChildren();
    atualizarInfo();
}
