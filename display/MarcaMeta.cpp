/*
 * Sorts a percentage into a class against its target and draws that class as a coloured chip
 * behind the label. marcarPercentual picks the class, has cobrir place the chip and then colours
 * the label's text; paintEvent later draws from the class, flag and sizes that cobrir stored. One
 * flag shared by the whole program, distante, switches colours and marks, and is read afresh at
 * each call and each paint.
 */
#include "display/MarcaMeta.h"

#include "display/Screen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

ClasseMeta classeMeta(long long percentual, std::optional<double> meta)
{
    if (!meta)
        return ClasseMeta::Nenhuma;
    // With a target of 85.5, 86 is Acima, 76 is Perto (the limit is 75.5) and 75 is Abaixo.
    if (double(percentual) >= *meta)
        return ClasseMeta::Acima;
    if (double(percentual) >= *meta - 10)
        return ClasseMeta::Perto;
    return ClasseMeta::Abaixo;
}

QString nomeClasseMeta(ClasseMeta c)
{
    switch (c) {
    case ClasseMeta::Acima:
        return QStringLiteral("acima");
    case ClasseMeta::Perto:
        return QStringLiteral("perto");
    case ClasseMeta::Abaixo:
        return QStringLiteral("abaixo");
    case ClasseMeta::Nenhuma:
        break;
    }
    return {};
}

namespace {
bool distante = false;
} // namespace

void setMarcasDistante(bool v)
{
    // Only stored: a chip already painted keeps its look until it is painted again.
    distante = v;
}

bool marcasDistante()
{
    return distante;
}

EstiloMeta estiloMeta(ClasseMeta c)
{
    // As designed, and from afar, where every two stand at least 3:1 apart
    // in lightness: above, close below, further below.
    static const QColor cores[2][3] = {
        {QColor(0x9B, 0xE3, 0x9B), QColor(0xD9, 0x8A, 0x00), QColor(0x8E, 0x1B, 0x1B)},
        {QColor(0xC8, 0xF7, 0xC8), QColor(0xB4, 0x6A, 0x10), QColor(0x5A, 0x0F, 0x0F)},
    };
    const QColor* cor = cores[distante ? 1 : 0];
    switch (c) {
    case ClasseMeta::Acima:
        return {cor[0], Qt::black, QStringLiteral("▲")};
    case ClasseMeta::Perto:
        return {cor[1], Qt::black, QStringLiteral("►")};
    case ClasseMeta::Abaixo:
        return {cor[2], Qt::white, QStringLiteral("▼")};
    case ClasseMeta::Nenhuma:
        break;
    }
    return {QColor(), Qt::black, QString()};
}

EstiloMeta estiloApagado(ClasseMeta c)
{
    return {QColor(0xBD, 0xBD, 0xBD), QColor(0x40, 0x40, 0x40), distante ? QString() : estiloMeta(c).marca};
}

ClasseMeta marcarPercentual(QLabel& label, FundoMeta& fundo, std::optional<long long> percentual,
                            std::optional<double> meta, const QColor& semClasse, bool apagado,
                            const QColor& apagadoSemClasse)
{
    const ClasseMeta c = percentual ? classeMeta(*percentual, meta) : ClasseMeta::Nenhuma;
    // The chip is measured from the label's text and font, so both must be set before this call.
    fundo.cobrir(label, label.font(), label.text(), c, apagado);
    if (c == ClasseMeta::Nenhuma)
        setTextColor(&label, apagado ? apagadoSemClasse : semClasse);
    else
        setTextColor(&label, (apagado ? estiloApagado(c) : estiloMeta(c)).texto);
    return c;
}

FundoMeta::FundoMeta(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FundoMeta::cobrir(const QWidget& label, const QFont& fonte, const QString& texto, ClasseMeta c, bool apagado)
{
    // Kept even when the chip is then hidden, so classe() still answers for an empty text.
    classe_ = c;
    apagado_ = apagado;
    if (c == ClasseMeta::Nenhuma || texto.isEmpty()) {
        hide();
        return;
    }
    const QFontMetrics fm(fonte);
    const int largura = fm.horizontalAdvance(texto);
    const int altura = fm.capHeight();
    const Alcance a = alcance(fonte);
    const int folga = a.direita;
    margemMarca_ = a.esquerda - folga;
    alturaDigito_ = altura;
    // The chip's position is in the label's parent's coordinates, so both need the same parent, as
    // stackUnder does too. With a capital height of 40 the margins are 46 and 8; a text 100 wide
    // in a label at 100, 300 wide, starts at 200 and its chip at 154.
    const int x = label.x() + (label.width() - largura) / 2 - a.esquerda;
    // In top aligned text the capitals begin at the ascent less their height, not at the label's
    // top.
    const int y = label.y() + fm.ascent() - altura - folga;
    setGeometry(x, y, largura + a.esquerda + a.direita, altura + 2 * folga);
    stackUnder(const_cast<QWidget*>(&label));
    show();
    // A new class may leave the geometry as it was, which alone would bring no repaint.
    update();
}

FundoMeta::Alcance FundoMeta::alcance(const QFont& fonte)
{
    // Depends on the font alone, so room can be kept before the text is known. A capital height of
    // 40 gives a margin of 8 and a left reach of 30 + 16 = 46.
    const int altura = QFontMetrics(fonte).capHeight();
    const int folga = std::max(4, altura / 5);
    return {altura * 3 / 4 + 2 * folga, folga};
}

void FundoMeta::paintEvent(QPaintEvent*)
{
    const EstiloMeta e = apagado_ ? estiloApagado(classe_) : estiloMeta(classe_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal raio = height() / 5.0;
    const qreal borda = std::max(2.0, height() / 30.0);
    // The pen is centred on the outline: without this inset of half its width the rim would be cut
    // at the widget's edge.
    const QRectF caixa = QRectF(rect()).adjusted(borda / 2, borda / 2, -borda / 2, -borda / 2);
    p.setPen(QPen(Qt::white, borda));
    p.setBrush(e.fundo);
    p.drawRoundedRect(caixa, raio, raio);
    if (apagado_) {
        // Hatched: old, at a glance.
        p.setPen(Qt::NoPen);
        // The pattern's gaps are transparent, so the grey fill beneath shows between the lines.
        p.setBrush(QBrush(QColor(0x9A, 0x9A, 0x9A), Qt::BDiagPattern));
        p.drawRoundedRect(caixa, raio, raio);
    }
    if (e.marca.isEmpty())
        return;
    if (distante) {
        // From afar the mark is drawn as a shape as tall as most of a digit.
        const qreal lado = alturaMarca();
        // Centred in the room left of the text, which runs a little into the margin: a height of
        // 56 and a margemMarca_ of 38 give 24.5 across with a rim of 2. Y grows downwards, so the
        // upward triangle has its tip at the smaller y.
        const QPointF c((margemMarca_ + height() / 8.0) / 2.0 + borda, height() / 2.0);
        QPolygonF forma;
        if (classe_ == ClasseMeta::Acima)
            forma << QPointF(c.x() - lado / 2, c.y() + lado / 2) << QPointF(c.x() + lado / 2, c.y() + lado / 2)
                  << QPointF(c.x(), c.y() - lado / 2);
        else if (classe_ == ClasseMeta::Abaixo)
            forma << QPointF(c.x() - lado / 2, c.y() - lado / 2) << QPointF(c.x() + lado / 2, c.y() - lado / 2)
                  << QPointF(c.x(), c.y() + lado / 2);
        else
            forma << QPointF(c.x() - lado / 2.5, c.y() - lado / 2) << QPointF(c.x() - lado / 2.5, c.y() + lado / 2)
                  << QPointF(c.x() + lado / 2.5, c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(e.texto);
        p.drawPolygon(forma);
        return;
    }
    QFont marca = font();
    marca.setPixelSize(std::max(6, height() * 2 / 5));
    p.setFont(marca);
    p.setPen(e.texto);
    p.drawText(QRect(0, 0, margemMarca_ + height() / 8, height()), Qt::AlignCenter, e.marca);
}

int FundoMeta::alturaMarca() const
{
    const EstiloMeta e = apagado_ ? estiloApagado(classe_) : estiloMeta(classe_);
    if (classe_ == ClasseMeta::Nenhuma || e.marca.isEmpty())
        return 0;
    if (distante)
        return int(std::lround(alturaDigito_ * 0.6));
    QFont marca = font();
    // The same size as in paintEvent: the two must change together, or the height returned is no
    // longer the one drawn.
    marca.setPixelSize(std::max(6, height() * 2 / 5));
    return QFontMetrics(marca).tightBoundingRect(estiloMeta(classe_).marca).height();
}
