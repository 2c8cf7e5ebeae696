/*
 * Lays out and draws one row: the rank, the name and a 2 px line over a striped background.
 * setFuncionario copies the name into FNome and calls Redimensionar, as do resizeEvent and
 * setTamanhoNome, so a new record, row size or name size takes one path. There the virtual hooks
 * choose how the name is drawn: wrapped before it shrinks, grown onto two lines, or fitted on one.
 * These ways share lblNome's font and its tolvaneoBasePixelSize property, which keeps the designed
 * size once the font has been changed.
 */
#include "display/TfrmfuncionarioSetorBase.h"

#include "display/Colunas.h"
#include "display/Desenho.h"
#include "display/Screen.h"
#include "display/TFuncionario.h"

#include <QLabel>
#include <QResizeEvent>

TfrmfuncionarioSetorBase::TfrmfuncionarioSetorBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmfuncionarioSetorBase"));
    setBackground(storedColor(desenho::kCinza));
    // Qt holds back the resize event of a widget not yet shown, so resizeEvent first runs when
    // shapeTop and the labels exist.
    resize(1400, 273);

    // A 1-px black outline around a white fill, 2 px high: a black line.
    shapeTop = new QWidget(this);
    shapeTop->setObjectName(QStringLiteral("shapeTop"));
    setFill(shapeTop, Qt::black);

    lblRank = new QLabel(QStringLiteral("000"), this);
    lblRank->setObjectName(QStringLiteral("lblRank"));
    lblRank->setFont(fontPt(QStringLiteral("Arial"), 24, true));
    lblRank->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblRank->setTextFormat(Qt::PlainText);
    setTextColor(lblRank, Qt::black);
    lblRank->setGeometry(0, 0, colunas(false).larguraRank, 38);

    lblNome = new QLabel(QStringLiteral("Sem nome"), this);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    lblNome->setFont(fontPt(QStringLiteral("Arial"), 24, true));
    lblNome->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNome->setTextFormat(Qt::PlainText);
    setTextColor(lblNome, Qt::black);
    lblNome->move(colunas(false).xNome, 0);
    lblNome->adjustSize();
}

QString TfrmfuncionarioSetorBase::formatRank(int rank)
{
    // Padded to three digits: 7 gives 007, 1234 stays as it is, and a negative rank is printed
    // unpadded.
    return rank < 0 ? QString::number(rank) : QStringLiteral("%1").arg(rank, 3, 10, QLatin1Char('0'));
}

void TfrmfuncionarioSetorBase::setBackground(const QColor& color)
{
    setFill(this, color);
}

// v must not be null. Name and rank are read here, so a later change in the record shows only
// after another call.
void TfrmfuncionarioSetorBase::setFuncionario(TFuncionario* v)
{
    FFuncionario = v;
    FNome = v->Nome();
    lblRank->setText(formatRank(v->Rank()));
    Redimensionar();
}

// Hides the labels only; the background and the top line stay, so an empty row keeps its place in
// the striping.
void TfrmfuncionarioSetorBase::setExibirConteudo(bool v)
{
    FExibirConteudo = v;
    lblRank->setVisible(v);
    lblNome->setVisible(v);
}

void TfrmfuncionarioSetorBase::setIndex(int i)
{
    FIndex = i;
    FPar = i % 2 == 0;
    setBackground(FPar ? storedColor(desenho::kCinzaClaro) : storedColor(desenho::kCinza));
}

// Leaves 10 px free at the right. In a narrow row the result can be negative, hence the
// std::max(1, ...) where a label is sized from it.
int TfrmfuncionarioSetorBase::larguraNome() const
{
    return width() - lblNome->x() - 10;
}

void TfrmfuncionarioSetorBase::Redimensionar()
{
    // The name fits between its left edge and what stands right of it.
    if (FFuncionario && nomeQuebraAntes()) {
        // The page's common size wins, then the row's own largest; when maiorTamanhoNome returns
        // 0, the floor size is used and mostrarNome cuts the name.
        const int proprio = FTamanhoNome > 0 ? FTamanhoNome : maiorTamanhoNome();
        mostrarNome(proprio > 0 ? proprio : pisoNome());
    } else if (FFuncionario && !nomeEmDuasLinhas()) {
        // nomeEmDuasLinhas has already drawn the name when it returns true, so the one-line fit
        // runs only after a false.
        lblNome->setWordWrap(false);
        setFittedText(lblNome, FNome, larguraNome());
        lblNome->adjustSize();
        lblNome->resize(std::min(lblNome->width(), std::max(1, larguraNome())), lblNome->height());
    }
    // Centred last, since the branches above change the label's height: 38 px in a 273 px row
    // gives y = 117.
    lblNome->move(lblNome->x(), (height() - lblNome->height()) / 2);
    lblRank->move(lblRank->x(), (height() - lblRank->height()) / 2);
}

int TfrmfuncionarioSetorBase::tamanhoDesenhoNome() const
{
    const QVariant base = lblNome->property("tolvaneoBasePixelSize");
    return base.isValid() ? base.toInt() : lblNome->font().pixelSize();
}

bool TfrmfuncionarioSetorBase::nomeCabe(const QFont& fonte, bool* duasLinhas) const
{
    const QFontMetrics fm(fonte);
    const int largura = std::max(1, larguraNome());
    const int altura = alturaParaNome();
    if (fm.horizontalAdvance(FNome) <= largura && fm.height() <= altura) {
        if (duasLinhas)
            *duasLinhas = false;
        return true;
    }
    // Wrapping breaks between words, so a single word wider than the room would overrun it without
    // adding to the height tested below.
    for (const QString& palavra : FNome.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(palavra) > largura)
            return false;
    const QRect caixa = fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, FNome);
    // Two lines must leave 8 px of the height free; a single line may use it all.
    if (caixa.height() > 2 * fm.lineSpacing() || caixa.height() > altura - 8)
        return false;
    if (duasLinhas)
        *duasLinhas = true;
    return true;
}

int TfrmfuncionarioSetorBase::pisoNome() const
{
    // The size names are drawn at from afar, else three quarters of the
    // design: a name longer than that allows is cut rather than make every
    // name of its page small.
    return tamanhoNomeAlvo() > 0 ? tamanhoNomeAlvo() : std::max(6, tamanhoDesenhoNome() * 3 / 4);
}

int TfrmfuncionarioSetorBase::maiorTamanhoNome() const
{
    // From the size the row may grow to, down the design: the first size
    // at which the name stands whole, on one line or two.
    const int desenho = tamanhoDesenhoNome();
    // With a design of 32 px, growth allowed and a 273 px row, 273 / 5 = 54 is below 64, so the
    // search starts at 54; without a target size it ends at 32 * 3 / 4 = 24.
    const int maior = std::max(tamanhoNomeAlvo(),
                               nomeCresce() ? std::max(desenho, std::min(desenho * 2, height() / 5)) : desenho);
    const int menor = std::min(maior, pisoNome()); // 0 below it: none holds it
    QFont fonte = lblNome->font();
    for (int px = maior; px >= menor; --px) {
        fonte.setPixelSize(px);
        if (nomeCabe(fonte))
            return px;
    }
    return 0;
}

void TfrmfuncionarioSetorBase::setTamanhoNome(int px)
{
    if (FTamanhoNome == px)
        return;
    FTamanhoNome = px;
    Redimensionar();
}

void TfrmfuncionarioSetorBase::mostrarNome(int px)
{
    // Stored before setFont replaces the font; otherwise the next redraw would take the last drawn
    // size for the design.
    if (!lblNome->property("tolvaneoBasePixelSize").isValid())
        lblNome->setProperty("tolvaneoBasePixelSize", lblNome->font().pixelSize());
    QFont fonte = lblNome->font();
    fonte.setPixelSize(std::max(1, px));
    if (lblNome->font() != fonte)
        lblNome->setFont(fonte);
    const int largura = std::max(1, larguraNome());
    bool duas = false;
    if (!nomeCabe(fonte, &duas)) {
        // Too long for two lines at the page's size: the second cut.
        const QFontMetrics fm(fonte);
        const int linhas = 2 * fm.lineSpacing() <= alturaParaNome() - 8 ? 2 : 1;
        // The line breaks are already in the text, so wrapping again could add a line.
        lblNome->setWordWrap(false);
        lblNome->setText(linhasCortadas(fm, FNome, largura, linhas).join(QLatin1Char('\n')));
        lblNome->resize(largura, linhas * fm.lineSpacing());
        return;
    }
    lblNome->setWordWrap(duas);
    lblNome->setText(FNome);
    const QFontMetrics fm(fonte);
    lblNome->resize(duas ? largura : std::min(largura, fm.horizontalAdvance(FNome) + 2),
                    duas ? fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, FNome).height()
                         : fm.height());
}

bool TfrmfuncionarioSetorBase::nomeEmDuasLinhas()
{
    if (!nomeCresce())
        return false;
    const QVariant base = lblNome->property("tolvaneoBasePixelSize");
    const int desenho = base.isValid() ? base.toInt() : lblNome->font().pixelSize();
    // Up to twice the designed size, two lines of it taking at most two
    // fifths of the row.
    const int maior = std::min(desenho * 2, height() / 5);
    const int largura = std::max(1, larguraNome());
    if (maior <= desenho)
        return false;
    QFont fonte = lblNome->font();
    for (int px = maior; px > desenho; --px) {
        fonte.setPixelSize(px);
        const QFontMetrics fm(fonte);
        const QRect caixa = fm.boundingRect(QRect(0, 0, largura, 1 << 20), Qt::TextWordWrap, FNome);
        bool palavrasCabem = true;
        for (const QString& palavra : FNome.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            palavrasCabem &= fm.horizontalAdvance(palavra) <= largura;
        if (palavrasCabem && caixa.width() <= largura && caixa.height() <= 2 * fm.lineSpacing()) {
            if (!base.isValid())
                lblNome->setProperty("tolvaneoBasePixelSize", desenho);
            lblNome->setFont(fonte);
            lblNome->setWordWrap(true);
            lblNome->setText(FNome);
            lblNome->resize(largura, caixa.height());
            return true;
        }
    }
    return false;
}

void TfrmfuncionarioSetorBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    shapeTop->setGeometry(0, 0, width(), 2);
    Redimensionar();
}
