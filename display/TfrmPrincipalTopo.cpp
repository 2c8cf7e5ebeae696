// The main window's top bar: the logo, the sector's name, the reading day
// and page, the clock; laid out as designed, or for reading from afar.
#include "display/TfrmPrincipal.h"

#include "app/TdmPrinc.h"
#include "display/Desenho.h"
#include "display/MarcaMeta.h"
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
    if (FPrinc.Distante()) {
        layoutTopoDistante(t);
    } else {
        imgLogo->setGeometry(8, 5, 305, 70);
        // The clock, when shown, stands at the right end, the reading day
        // and the page left of it; the title keeps clear of the logo and of
        // both, centred between equal margins.
        const int larguraRelogio = lblRelogio->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 8;
        const int relogio = lblRelogio->isVisibleTo(this) ? larguraRelogio + 16 : 0;
        lblRelogio->setGeometry(std::max(0, w - 20 - larguraRelogio), desenho::kTopoRotulos, larguraRelogio,
                                desenho::kAlturaTitulos);
        lblInfo->setGeometry(std::max(0, w - 330 - relogio), desenho::kTopoRotulos, 310, desenho::kAlturaTitulos);
        const int margem = 330 + relogio;
        lblTItulo->setGeometry(margem, desenho::kTopoRotulos, std::max(0, w - 2 * margem), desenho::kAlturaTitulos);
        if (t.fonteMudou && !FTitulo.isEmpty())
            mostrarTitulo(FTitulo, FCodigoTitulo);
    }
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

void TfrmPrincipal::layoutTopoDistante(const Topo& t)
{
    const int w = width();
    const double e = escalaDistante();
    const int margem = int(std::lround(20 * e));
    // The logo at the screen's scale, centred in its row.
    const int alturaLogo = int(std::lround(70 * e)), larguraLogo = int(std::lround(305 * e));
    imgLogo->setGeometry(int(std::lround(8 * e)), (t.primeiraLinha - alturaLogo) / 2, larguraLogo, alturaLogo);
    const int larguraRelogio = lblRelogio->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 8;
    const int alturaRelogio = lblRelogio->fontMetrics().height();
    const bool relogio = lblRelogio->isVisibleTo(this);
    const int larguraInfo = lblInfo->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000   00/00")) + 8;
    const int alturaInfo = lblInfo->fontMetrics().height();
    if (t.tituloAbaixo) {
        // Portrait: the clock at the right end of the logo's row, the
        // reading day and page left of it; the title on lines of its own.
        const int xRelogio = w - margem - larguraRelogio;
        lblRelogio->setGeometry(xRelogio, (t.primeiraLinha - alturaRelogio) / 2, larguraRelogio, alturaRelogio);
        const int fimInfo = relogio ? xRelogio - margem : w - margem;
        lblInfo->setGeometry(fimInfo - larguraInfo, (t.primeiraLinha - alturaInfo) / 2, larguraInfo, alturaInfo);
        FAreaTitulo = QRect(margem, t.primeiraLinha, std::max(1, w - 2 * margem), t.altura - t.primeiraLinha - 4);
        FLinhasTitulo = 2;
    } else {
        // Landscape: the clock over the reading day and page at the right
        // end; the title takes all the room from the logo to them.
        const int bloco = relogio ? std::max(larguraRelogio, larguraInfo) : larguraInfo;
        const int altura = (relogio ? alturaRelogio : 0) + alturaInfo;
        const int y = (t.altura - altura) / 2;
        lblRelogio->setGeometry(w - margem - larguraRelogio, y, larguraRelogio, alturaRelogio);
        lblInfo->setGeometry(w - margem - larguraInfo, y + (relogio ? alturaRelogio : 0), larguraInfo, alturaInfo);
        const int direita = w - margem - bloco - margem; // where the title's room ends
        const int esquerda = imgLogo->geometry().right() + 1 + margem;
        FAreaTitulo = QRect(esquerda, (t.altura - t.linhaTitulo) / 2, std::max(1, direita - esquerda), t.linhaTitulo);
        FLinhasTitulo = 1;
    }
    if (!FTitulo.isEmpty())
        mostrarTitulo(FTitulo, FCodigoTitulo);
    else
        lblTItulo->setGeometry(FAreaTitulo);
}

TfrmPrincipal::Topo TfrmPrincipal::topo()
{
    Topo t;
    t.larguraAntes = lblTItulo->width();
    const bool distante = FPrinc.Distante();
    const double e = escalaDistante();
    // From afar the classes' colours and marks read from 5 m, and the top
    // bar is a darker blue, its white text at least 4.5:1.
    setMarcasDistante(distante);
    const QColor azul = distante ? QColor(0x1A, 0x64, 0x96) : storedColor(desenho::kAzulTopo);
    if (panelTop->palette().color(QPalette::Window) != azul) {
        setFill(panelTop, azul);
        setFill(lblTItulo, azul);
        setFill(Shape1, distante ? QColor(0x14, 0x50, 0x78) : storedColor(desenho::kAzulLinhaTopo));
    }
    // The title's type: as designed, or from afar 80 px of capitals; the
    // clock's as large as the title as designed, 40 px of capitals from
    // afar; the reading day's small, at the screen's scale from afar.
    const QFont fonte = distante ? comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true), int(std::lround(80 * e)))
                                 : fontPt(QStringLiteral("Georgia"), 24, true);
    QFont info = fontPt(QStringLiteral("Tahoma"), 16, true);
    if (distante)
        info.setPixelSize(std::max(1, int(std::lround(info.pixelSize() * e))));
    const QFont relogio = distante ? comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true), int(std::lround(40 * e)))
                                   : fontPt(QStringLiteral("Georgia"), 24, true);
    if (lblInfo->font() != info)
        lblInfo->setFont(info);
    if (lblRelogio->font() != relogio)
        lblRelogio->setFont(relogio);
    lblRelogio->setAlignment(distante ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    lblTItulo->setAlignment(distante ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop);
    // The title's own size, which fitting a long name may have lowered,
    // changes only with the layout.
    const QVariant base = lblTItulo->property("tolvaneoBasePixelSize");
    if (lblTItulo->font().family() != fonte.family() || (base.isValid() && base.toInt() != fonte.pixelSize())) {
        lblTItulo->setFont(fonte);
        lblTItulo->setProperty("tolvaneoBasePixelSize", fonte.pixelSize());
        t.fonteMudou = true;
    }
    if (!distante)
        return t;
    const QFontMetrics fm(fonte);
    t.linhaTitulo = fm.height() + 8;
    t.tituloAbaixo = width() < height();
    if (t.tituloAbaixo) {
        // The logo's and clock's row, then two lines of title.
        t.primeiraLinha = std::max(int(std::lround(desenho::kAlturaTopo * e)), QFontMetrics(relogio).height() + 10);
        t.altura = t.primeiraLinha + fm.height() + fm.lineSpacing() + 12;
    } else {
        const int bloco = (FPrinc.Relogio() ? QFontMetrics(relogio).height() : 0) + QFontMetrics(info).height();
        t.altura = std::max({desenho::kAlturaTopo, t.linhaTitulo + 10, bloco + 10});
        t.primeiraLinha = t.altura;
    }
    return t;
}

void TfrmPrincipal::mostrarTitulo(const QString& nome, const QString& codigo)
{
    FTitulo = nome;
    FCodigoTitulo = codigo;
    if (!FPrinc.Distante()) {
        setFittedText(lblTItulo, nome, lblTItulo->width());
        return;
    }
    // From afar, in capitals after the sector's code, whole: on its lines
    // at 80 px, else smaller down to 60 px; only then cut with "…".
    const QString texto = (codigo.isEmpty() ? nome : codigo + QStringLiteral(" · ") + nome).toUpper();
    const int minimo = comMaiusculas(lblTItulo->font(), int(std::lround(60 * escalaDistante()))).pixelSize();
    setTextoInteiro(lblTItulo, texto, FAreaTitulo.width(), FLinhasTitulo, minimo);
    // Centred on the screen where its room allows, else as near as it goes.
    int largura = 0;
    for (const QString& linha : lblTItulo->text().split(QLatin1Char('\n')))
        largura = std::max(largura, lblTItulo->fontMetrics().horizontalAdvance(linha));
    largura = std::min(FAreaTitulo.width(), largura + 8);
    const int x = std::clamp((width() - largura) / 2, FAreaTitulo.left(), FAreaTitulo.left() + FAreaTitulo.width() - largura);
    lblTItulo->setGeometry(x, FAreaTitulo.y(), largura, FAreaTitulo.height());
}
