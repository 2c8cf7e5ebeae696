/*
 * Places one line of text in a heading band: the static methods size the band and offset its
 * headings, dispor sets the label's geometry, and dispor and setTexto both refit the kept text to
 * it.
 */
#include "display/LinhaAtualizado.h"

#include "display/Screen.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

LinhaAtualizado::LinhaAtualizado(QWidget* faixa, const QFont& fonte) : rotulo_(new QLabel(faixa))
{
    rotulo_->setObjectName(QStringLiteral("lblAtualizado"));
    rotulo_->setFont(fonte);
    rotulo_->setTextFormat(Qt::PlainText);
    setTextColor(rotulo_, Qt::black);
}

int LinhaAtualizado::alturaFaixa(const QFont& fonte, bool retrato)
{
    const int linha = QFontMetrics(fonte).height() + 10;
    return retrato ? 2 * linha : linha;
}

int LinhaAtualizado::topoTitulos(const QFont& fonte, bool retrato)
{
    return retrato ? QFontMetrics(fonte).height() + 10 : 0;
}

void LinhaAtualizado::dispor(int largura, int titulos, bool retrato)
{
    // Must stay the same sum as in alturaFaixa and topoTitulos, or the line and the headings
    // overlap: a font height of 40 gives a row of 50, a portrait band of 100 and a margin of 12.
    const int linha = QFontMetrics(rotulo_->font()).height() + 10;
    const int margem = std::max(8, linha / 4);
    if (retrato) {
        rotulo_->setAlignment(Qt::AlignCenter);
        rotulo_->setGeometry(margem, 0, std::max(1, largura - 2 * margem), linha);
    } else {
        rotulo_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        rotulo_->setGeometry(margem, 0, std::max(1, titulos - 2 * margem), linha);
    }
    setFittedText(rotulo_, texto_, rotulo_->width(), 100);
}

void LinhaAtualizado::setTexto(const QString& texto)
{
    texto_ = texto;
    setFittedText(rotulo_, texto_, rotulo_->width(), 100);
}
