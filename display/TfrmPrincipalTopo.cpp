// The main window's top bar: the logo, the sector's name, the reading day
// and page, the clock; laid out as designed, or for reading from afar.
#include "display/TfrmPrincipal.h"

#include "app/TdmPrinc.h"
#include "display/Desenho.h"
#include "display/Screen.h"
#include "display/TfrmRelatorio.h"
#include "display/TfrmResumo.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

void TfrmPrincipal::layoutChildren()
{
    const int w = width(), h = height();
    const Topo t = topo();
    panelTop->setGeometry(0, 0, w, t.altura);
    Shape1->setGeometry(0, t.altura - 1, w, 1);
    imgLogo->setGeometry(8, 5, 305, 70);
    // The clock, when shown, stands at the right end, the reading day and
    // the page left of it; the title keeps clear of the logo and of both,
    // centred between equal margins (from afar on a portrait screen it has
    // a line of its own below them, the whole width).
    const int larguraRelogio = lblRelogio->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 8;
    const int relogio = lblRelogio->isVisibleTo(this) ? larguraRelogio + 16 : 0;
    lblRelogio->setGeometry(std::max(0, w - 20 - larguraRelogio), desenho::kTopoRotulos, larguraRelogio,
                            desenho::kAlturaTitulos);
    lblInfo->setGeometry(std::max(0, w - 330 - relogio), desenho::kTopoRotulos, 310, desenho::kAlturaTitulos);
    const int margem = 330 + relogio;
    if (!FPrinc.Distante())
        lblTItulo->setGeometry(margem, desenho::kTopoRotulos, std::max(0, w - 2 * margem), desenho::kAlturaTitulos);
    else if (t.tituloAbaixo)
        lblTItulo->setGeometry(20, desenho::kAlturaTopo, std::max(0, w - 40), t.linhaTitulo);
    else
        lblTItulo->setGeometry(margem, (t.altura - t.linhaTitulo) / 2, std::max(0, w - 2 * margem), t.linhaTitulo);
    if ((t.fonteMudou || (FPrinc.Distante() && lblTItulo->width() != t.larguraAntes)) && !FTitulo.isEmpty())
        mostrarTitulo(FTitulo, FCodigoTitulo);
    const int aviso = alturaAviso();
    panelAviso->setGeometry(0, t.altura, w, aviso);
    lblAviso->setGeometry(20, 0, std::max(0, w - 40), alturaLinhaAviso());
    lblIndicadores->setGeometry(0, (h - lblIndicadores->height()) / 2, w, lblIndicadores->height());
    faixaMensagem->setGeometry(lblIndicadores->geometry());
    lblDetalhe->setGeometry(w / 10, lblIndicadores->geometry().bottom() + 20, w * 8 / 10,
                            std::max(0, h - lblIndicadores->geometry().bottom() - 40));
    const int top = t.altura + (panelAviso->isVisibleTo(this) ? aviso : 0);
    if (FRelatorio && FRelatorio->parentWidget() == this)
        FRelatorio->setGeometry(0, top, w, std::max(0, h - top));
    if (FResumo)
        FResumo->setGeometry(0, top, w, std::max(0, h - top));
}

TfrmPrincipal::Topo TfrmPrincipal::topo()
{
    Topo t;
    t.larguraAntes = lblTItulo->width();
    // The title's type: as designed, or from afar 80 px of capitals.
    const QFont fonte = FPrinc.Distante() ? comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true),
                                                          int(std::lround(80 * escalaDistante())))
                                          : fontPt(QStringLiteral("Georgia"), 24, true);
    // The title's own size, which fitting a long name may have lowered,
    // changes only with the layout.
    const QVariant base = lblTItulo->property("tolvaneoBasePixelSize");
    if (lblTItulo->font().family() != fonte.family() || (base.isValid() && base.toInt() != fonte.pixelSize())) {
        lblTItulo->setFont(fonte);
        lblTItulo->setProperty("tolvaneoBasePixelSize", fonte.pixelSize());
        t.fonteMudou = true;
    }
    if (!FPrinc.Distante())
        return t;
    t.linhaTitulo = QFontMetrics(fonte).height() + 8;
    t.tituloAbaixo = width() < height();
    t.altura = t.tituloAbaixo ? desenho::kAlturaTopo + t.linhaTitulo
                             : std::max(desenho::kAlturaTopo, t.linhaTitulo + 10);
    return t;
}

void TfrmPrincipal::mostrarTitulo(const QString& nome, const QString& codigo)
{
    // From afar, in capitals and after the sector's code; never smaller
    // than its 80 px: a name too long for the bar ends in "…".
    FTitulo = nome;
    FCodigoTitulo = codigo;
    if (!FPrinc.Distante()) {
        setFittedText(lblTItulo, nome, lblTItulo->width());
        return;
    }
    const QString texto = codigo.isEmpty() ? nome : codigo + QStringLiteral(" · ") + nome;
    setFittedText(lblTItulo, texto.toUpper(), lblTItulo->width(), 100);
}
