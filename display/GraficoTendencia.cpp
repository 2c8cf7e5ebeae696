/*
 * Draws a sector's days as bars from the figures, the target and the old-figures flag that the
 * setters store before asking for a repaint. Every measure comes from two places: coluna() divides
 * the width among the days, and escala() derives the type and the vertical scale from the height,
 * the target and the days. Painting and the public geometry methods share both, so what they
 * report is what is drawn. The type used from afar is kept between calls and made again when the
 * height or the screen's scale changes.
 */
#include "display/GraficoTendencia.h"

#include "display/MarcaMeta.h"
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kAzul(0x21, 0x60, 0xA8);

} // namespace

// Compact wins over distante: a compact strip has no room set aside for a figure.
GraficoTendencia::GraficoTendencia(QWidget* parent, bool compacto, bool distante)
    : QWidget(parent), compacto_(compacto), distante_(distante && !compacto)
{
    setObjectName(compacto ? QStringLiteral("tendenciaResumo") : QStringLiteral("tendencia"));
    // Clicks and moves go to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GraficoTendencia::setDias(std::vector<std::optional<double>> dias, const QDate& ultimo)
{
    dias_ = std::move(dias);
    ultimo_ = ultimo;
    update();
}

void GraficoTendencia::setMeta(std::optional<double> meta)
{
    meta_ = meta;
    update();
}

void GraficoTendencia::setApagado(bool v)
{
    apagado_ = v;
    update();
}

QRect GraficoTendencia::coluna(int i) const
{
    // At least one column, so an empty chart does not divide by zero.
    const int n = std::max<int>(1, int(dias_.size()));
    const int margem = compacto_ ? 0 : height() / 8;
    // Whole pixels, the remainder staying free at the right: 310 wide and 80 high with 7 days
    // gives a margin of 10 and columns of 41, leaving 3 over.
    const int largura = (width() - 2 * margem - larguraRotuloDistante()) / n;
    return {margem + i * largura, 0, largura, height()};
}

QFont GraficoTendencia::fonteDistante() const
{
    // Sized once for the strip's height and the screen: every column's place
    // asks for it.
    const double escala = escalaDistante();
    // Both keys are compared because either changes the type; the width of the figure's room is
    // stored with it and must stay in step.
    if (alturaFonteDistante_ != height() || escalaFonteDistante_ != escala) {
        QFont f = comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true), int(std::lround(30 * escala)));
        // Never taller than the strip.
        while (f.pixelSize() > 8 && QFontMetrics(f).height() > height() - 4)
            f.setPixelSize(f.pixelSize() - 1);
        fonteDistante_ = f;
        // The room is measured for three digits and the sign, whatever the figure, so the bars do
        // not shift when it changes.
        larguraRotuloDistante_ = QFontMetrics(f).horizontalAdvance(QStringLiteral("100%")) + 2 * margemRotulo();
        alturaFonteDistante_ = height();
        escalaFonteDistante_ = escala;
    }
    return fonteDistante_;
}

int GraficoTendencia::margemRotulo() const
{
    return std::max(4, height() / 8);
}

int GraficoTendencia::larguraRotuloDistante() const
{
    if (!distante_)
        return 0;
    // Called for its effect: it brings the stored width up to date before that is read.
    fonteDistante();
    return larguraRotuloDistante_;
}

GraficoTendencia::Escala GraficoTendencia::escala() const
{
    Escala e;
    if (distante_) {
        // The bars the whole height; the scale around the target, where
        // days differ, not from 0.
        e.fonte = fonteDistante();
        e.larguraRotulo = larguraRotuloDistante();
        e.topo = 2;
        e.base = height() - 2;
        e.alturaUtil = std::max(1, e.base - e.topo);
        // A target of 80 puts the base at 40, one of 30 at 0, and no target at 50. As the base is
        // at most 50 and the top at least 120, altura() never divides by zero.
        e.minimo = std::max(0.0, std::min(50.0, meta_.value_or(100) - 40));
        e.maximo = std::max(120.0, meta_.value_or(0) + 20);
        for (const auto& d : dias_)
            if (d && std::isfinite(*d))
                e.maximo = std::max(e.maximo, *d);
        e.larguraMeta = std::max(2, height() / 60);
        return e;
    }
    e.fonte = font();
    // The smaller limit decides: a height of 140 allows 20 pixels, but a column of 27 only 15. It
    // asks coluna(), which therefore must not call escala() back.
    e.fonte.setBold(true);
    // Three digits over a bar, two under it: as large as the bar's width lets them.
    e.fonte.setPixelSize(std::max(8, std::min(height() / 7, coluna(0).width() * 5 / 9)));
    // Room for the figures above and the days below, in the full size.
    e.texto = compacto_ ? 0 : QFontMetrics(e.fonte).height();
    e.topo = e.texto + 2;
    e.base = height() - e.texto - 2;
    e.alturaUtil = std::max(1, e.base - e.topo);
    // The scale: 0 at the base, the largest of 100, the target and the
    // days' figures at the top.
    e.maximo = std::max(100.0, meta_.value_or(0));
    for (const auto& d : dias_)
        if (d && std::isfinite(*d))
            e.maximo = std::max(e.maximo, *d);
    e.larguraMeta = std::max(2, height() / 60);
    return e;
}

int GraficoTendencia::Escala::altura(double v) const
{
    // Values outside the scale stop at its ends. From 40 to 120 over 200 pixels, 80 gives 100 and
    // 30 gives 0.
    return int(std::lround((std::clamp(v, minimo, maximo) - minimo) / (maximo - minimo) * alturaUtil));
}

int GraficoTendencia::alturaBarra(int i) const
{
    const std::optional<double>& v = dias_.at(size_t(i));
    // A figure of 0 still gets one pixel, which tells it from a day without one. An index outside
    // the days throws.
    return v && std::isfinite(*v) ? std::max(1, escala().altura(*v)) : 0;
}

std::optional<int> GraficoTendencia::linhaMeta() const
{
    return linhaMeta(escala());
}

std::optional<int> GraficoTendencia::linhaMeta(const Escala& e) const
{
    if (!meta_ || dias_.empty())
        return std::nullopt;
    // Measured downwards from the widget's top, like the other coordinates, not up from the base.
    return e.base - e.altura(*meta_);
}

QRect GraficoTendencia::rotulo(int i) const
{
    return rotulo(i, escala());
}

QRect GraficoTendencia::rotulo(int i, const Escala& e) const
{
    const std::optional<double>& v = dias_.at(size_t(i));
    if (distante_) {
        // The box does not depend on the figure, since a day without one shows a dash there.
        if (i != int(dias_.size()) - 1)
            return {};
        const int linha = QFontMetrics(e.fonte).height();
        return {width() - e.larguraRotulo + margemRotulo(), (height() - linha) / 2, e.larguraRotulo - 2 * margemRotulo(),
                linha};
    }
    if (compacto_ || !v || !std::isfinite(*v))
        return {};
    const QRect c = coluna(i);
    // The same one-pixel minimum as the painted bar, so the figure stands right over it.
    const int h = std::max(1, e.altura(*v));
    // With the base at 200, a bar of 100 and text of 12, the box covers 86 to 97. A target line at
    // 95, 2 wide, then moves it up to end at 92.
    QRect r(c.x(), e.base - h - e.texto - 2, c.width(), e.texto);
    // A figure that would stand in the band the target's line strikes
    // through goes just above it.
    if (const std::optional<int> y = linhaMeta(e); y && r.top() <= *y + e.larguraMeta && r.bottom() >= *y - e.larguraMeta)
        r.moveBottom(*y - e.larguraMeta - 1);
    return r;
}

void GraficoTendencia::paintEvent(QPaintEvent*)
{
    if (dias_.empty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Worked out once for the whole painting and handed on, as each call measures fonts and goes
    // through the days.
    const Escala e = escala();
    p.setFont(e.fonte);
    const int texto = e.texto, base = e.base;

    const int n = int(dias_.size());
    for (int i = 0; i < n; ++i) {
        const QRect c = coluna(i);
        const int folga = std::max(1, c.width() / 6);
        const QRect caixa(c.x() + folga / 2, e.topo, c.width() - folga, e.alturaUtil);
        const std::optional<double>& v = dias_[size_t(i)];
        const bool ultimo = i == n - 1;
        if (v && std::isfinite(*v)) {
            // The class comes from the whole figure, the one also written, so colour and text
            // cannot disagree. Without a whole figure the bar is still drawn, but unclassed and
            // with no number.
            const std::optional<long long> inteiro = TfrmFuncionarioSetorSimplificado::percentual(*v, 100);
            const ClasseMeta classe = inteiro ? classeMeta(*inteiro, meta_) : ClasseMeta::Nenhuma;
            const QColor cor = apagado_ ? estiloApagado(classe).fundo
                                        : classe == ClasseMeta::Nenhuma ? kAzul : estiloMeta(classe).fundo;
            const int h = std::max(1, e.altura(*v));
            const QRect barra(caixa.x(), base - h, caixa.width(), h);
            p.setPen(ultimo ? QPen(Qt::black, std::max(2, c.width() / 8)) : QPen(Qt::NoPen));
            p.setBrush(cor);
            p.drawRect(barra);
            if (apagado_) {
                // No pen here: the hatching covers the bar without drawing its rim a second time.
                p.setPen(Qt::NoPen);
                p.setBrush(QBrush(QColor(0x9A, 0x9A, 0x9A), Qt::BDiagPattern));
                p.drawRect(barra);
            }
            if (!compacto_ && !distante_ && inteiro) {
                p.setPen(apagado_ ? QColor(0x66, 0x66, 0x66) : QColor(Qt::black));
                p.drawText(rotulo(i, e), Qt::AlignCenter, QString::number(*inteiro));
            }
        } else if (ultimo) {
            // The reading day without a figure still shows where it stands.
            p.setPen(QPen(Qt::black, std::max(2, c.width() / 8)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(caixa.x(), base - 2, caixa.width(), 2));
        }
        // Outside the branches above, so that a reading day without a figure gets its dash.
        if (distante_ && ultimo) {
            // The reading day's figure alone, right of the bars.
            const std::optional<long long> inteiro =
                v && std::isfinite(*v) ? TfrmFuncionarioSetorSimplificado::percentual(*v, 100) : std::nullopt;
            p.setPen(apagado_ ? QColor(0x66, 0x66, 0x66) : QColor(Qt::black));
            p.drawText(rotulo(i, e), Qt::AlignRight | Qt::AlignVCenter,
                       inteiro ? QStringLiteral("%1%").arg(*inteiro) : QStringLiteral("—"));
        }
        if (!compacto_ && !distante_ && ultimo_.isValid()) {
            // The day of the month under each bar.
            p.setPen(Qt::black);
            // Counted back from the last day: with 7 days ending on the 10th, the first bar is the
            // 4th.
            p.drawText(QRect(c.x(), base + 2, c.width(), texto), Qt::AlignCenter,
                       QString::number(ultimo_.addDays(i - (n - 1)).day()));
        }
    }
    // The base line, and the target's.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    // Both lines come after the loop, so that they lie over the bars.
    p.drawLine(coluna(0).x(), base, coluna(n - 1).right(), base);
    if (const std::optional<int> y = linhaMeta(e)) {
        p.setPen(QPen(Qt::black, e.larguraMeta, Qt::DashLine));
        p.drawLine(coluna(0).x(), *y, coluna(n - 1).right(), *y);
    }
}
