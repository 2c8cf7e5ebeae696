#include "display/TfrmFuncionarioSetorSimplificado.h"

#include "display/Colunas.h"
#include "display/Screen.h"
#include "display/TFuncionario.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>

TfrmFuncionarioSetorSimplificado::TfrmFuncionarioSetorSimplificado(QWidget* parent, bool layoutSimplificado,
                                                                   bool distante)
    : TfrmfuncionarioSetorBase(parent), FDistante(distante)
{
    setObjectName(layoutSimplificado ? QStringLiteral("frmFuncionarioSetorSimplificado")
                                     : QStringLiteral("frmFuncionarioSetorCompleto"));
    resize(1640, 147);
    const float f = displayScaleFactor();
    const QSize tela = screenSize();
    const bool retratoDistante = distante && tela.width() < tela.height();
    FNomeAcima = retratoDistante;
    const Colunas& c = colunas(layoutSimplificado, retratoDistante);
    const int nameSize = c.escalaNome ? scaled(c.pontosNome, f) : c.pontosNome;
    FNomeCresce = c.escalaNome;
    const int percentSize = scaled(90, f);

    lblRank->setFont(fontPt(QStringLiteral("Arial"), nameSize, true));
    lblRank->setGeometry(0, 0, c.larguraRank, c.escalaNome ? scaledSize(c.alturaRank, f) : c.alturaRank);
    lblNome->setFont(fontPt(QStringLiteral("Arial"), nameSize, true));
    lblNome->move(c.xNome, 0);
    lblNome->adjustSize();

    fundoDia = new FundoMeta(this);
    fundoMes = new FundoMeta(this);
    QFont fontePercentual = fontPt(QStringLiteral("Arial"), percentSize, true);
    if (retratoDistante) {
        // Never under 60 px of capital height, whatever the width.
        const QFont minima = comMaiusculas(fontePercentual, int(std::lround(60 * escalaDistante())));
        FMinimoPercentual = minima.pixelSize();
        if (fontePercentual.pixelSize() < FMinimoPercentual)
            fontePercentual = minima;
    }
    auto percent = [&](const char* name, int left) {
        auto* label = new QLabel(QStringLiteral("0%"), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setFont(fontePercentual);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setTextColor(label, Qt::black);
        label->setGeometry(scaled(left, f), 17, scaledSize(c.largura, f),
                           retratoDistante ? std::max(scaledSize(139, f), QFontMetrics(fontePercentual).height())
                                           : scaledSize(139, f));
        return label;
    };
    lblDia = percent("lblDia", c.xDiario);
    lblMes = percent("lblMes", c.xMensal);
    FAjustePercentual = scaledSize(c.ajustePercentual, f);
    FFontePercentual = FFonteDesenho = lblDia->font();
    FLargura = scaledSize(c.largura, f);
    FXDia = lblDia->x();
    FXMes = lblMes->x();
    FXColunas = FXDia;
    const int layout = indiceLayout(layoutSimplificado, retratoDistante);
    for (const ColunaLinha& col : colunasLinha()) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(col.nome));
        label->setFont(fontPt(QStringLiteral("Arial"), scaled(col.pontos, f), true));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        setTextColor(label, Qt::black);
        label->setGeometry(scaled(col.x[layout], f), 0, scaledSize(col.largura, f),
                           QFontMetrics(label->font()).height());
        FXColunas = std::min(FXColunas, label->x());
        lblColunas.push_back(label);
        FTextosColunas.push_back(col.texto);
    }
    Redimensionar();
}

int TfrmFuncionarioSetorSimplificado::tamanhoNomeAlvo() const
{
    if (!FDistante)
        return 0;
    if (FNomeAlvo == 0)
        FNomeAlvo = comMaiusculas(lblNome->font(), int(std::lround(60 * escalaDistante()))).pixelSize();
    return FNomeAlvo;
}

int TfrmFuncionarioSetorSimplificado::alturaParaNome() const
{
    if (!FNomeAcima)
        return height();
    return std::max(1, height() - lblDia->height() - 3 * margemNomeAcima());
}

int TfrmFuncionarioSetorSimplificado::margemNomeAcima() const
{
    return std::max(4, height() / 40);
}

int TfrmFuncionarioSetorSimplificado::larguraNome() const
{
    // Above the figures: the row's whole width.
    if (FNomeAcima)
        return width() - lblNome->x() - 20;
    // Up to the daily column, less the half gap a wide percentage may take.
    const int gap = std::max(0, FXMes - FXDia - FLargura);
    const int ate = std::min(FXDia - gap / 2, FXColunas) - lblNome->x() - 10;
    if (!FMeta)
        return ate;
    // With a target, up to where the widest chip may reach, and a clear gap.
    const int largura = QFontMetrics(FFontePercentual).horizontalAdvance(FundoMeta::maiorTexto());
    const int chip = FXDia + FLargura / 2 - largura / 2 - FundoMeta::alcance(FFontePercentual).esquerda;
    return std::min(ate, chip - folgaChips() - lblNome->x());
}

int TfrmFuncionarioSetorSimplificado::folgaChips() const
{
    return std::max(8, QFontMetrics(FFontePercentual).capHeight() / 3);
}

void TfrmFuncionarioSetorSimplificado::ajustarFontePercentual()
{
    // With a target, the figures are drawn small enough that two of the
    // widest chips side by side keep a clear gap between them.
    QFont fonte = FFonteDesenho;
    if (FMeta) {
        const int minimo = FMinimoPercentual > 0 ? FMinimoPercentual : fonte.pixelSize() * 6 / 10;
        auto cabem = [&](const QFont& f) {
            const int largura = QFontMetrics(f).horizontalAdvance(FundoMeta::maiorTexto());
            const FundoMeta::Alcance a = FundoMeta::alcance(f);
            const int folga = std::max(8, QFontMetrics(f).capHeight() / 3);
            return FXMes - FXDia >= largura + a.esquerda + a.direita + folga;
        };
        while (fonte.pixelSize() > minimo && !cabem(fonte))
            fonte.setPixelSize(fonte.pixelSize() - 1);
    }
    FFontePercentual = fonte;
}

void TfrmFuncionarioSetorSimplificado::Redimensionar()
{
    TfrmfuncionarioSetorBase::Redimensionar();
    // The percentages stand on the line of the name: centred in the row as
    // it is, a little low, as the designed row has them (17 px down in 158).
    for (QLabel* l : {lblDia, lblMes})
        l->move(l->x(), (height() - l->height() + FAjustePercentual) / 2);
    for (QLabel* l : lblColunas)
        l->move(l->x(), (height() - l->height()) / 2);
    if (FDistante) {
        // From afar the place as large as the name, as far as its box
        // holds "00º".
        QFont rank = lblRank->font();
        int px = lblNome->font().pixelSize();
        rank.setPixelSize(px);
        while (px > 8 && QFontMetrics(rank).horizontalAdvance(QStringLiteral("00º")) > lblRank->width() - 4)
            rank.setPixelSize(--px);
        if (lblRank->font() != rank)
            lblRank->setFont(rank);
        lblRank->resize(lblRank->width(), QFontMetrics(rank).height());
        lblRank->move(lblRank->x(), (height() - lblRank->height()) / 2);
    }
    if (FNomeAcima) {
        // The name's line at the top, the rank on it; the figures below.
        const int m = margemNomeAcima();
        lblNome->move(lblNome->x(), m);
        lblRank->move(lblRank->x(), m + std::max(0, (QFontMetrics(lblNome->font()).height() - lblRank->height()) / 2));
        for (QLabel* l : {lblDia, lblMes})
            l->move(l->x(), std::max(0, height() - l->height() - m));
        for (QLabel* l : lblColunas)
            l->move(l->x(), std::max(0, height() - l->height() - m));
    }
    marcarMeta();
}

std::optional<long long> TfrmFuncionarioSetorSimplificado::percentual(double value, double maximum)
{
    const double v = 100 * value / maximum;
    if (!std::isfinite(v))
        return std::nullopt;
    return std::llround(v);
}

QString TfrmFuncionarioSetorSimplificado::formatPercent(double value, double maximum)
{
    const std::optional<long long> p = percentual(value, maximum);
    return p ? QString::number(*p) + QLatin1Char('%') : QStringLiteral("0%");
}

void TfrmFuncionarioSetorSimplificado::setCor(const QColor& color)
{
    setBackground(color);
    FCorTexto = textoSobre(color);
    for (QLabel* l : {lblRank, lblNome, lblDia, lblMes})
        setTextColor(l, FCorTexto);
    marcarMeta();
}

void TfrmFuncionarioSetorSimplificado::setApagado(bool v)
{
    if (FApagado == v)
        return;
    FApagado = v;
    marcarMeta();
}

void TfrmFuncionarioSetorSimplificado::setMeta(std::optional<double> meta)
{
    FMeta = meta;
    ajustarFontePercentual();
    // A row that shows nothing may still refer to a record of the last
    // sector, gone since: it is drawn anew when it is bound again.
    if (FFuncionario && ExibirConteudo())
        UPdate();
    Redimensionar();
}

void TfrmFuncionarioSetorSimplificado::marcarMeta()
{
    // Each percentage in its class's colours on its chip; as designed
    // without a target or without a record; grey when old.
    // On the band (a title row) grey text stays readable on its grey.
    const QColor apagada = FTitulo ? QColor(0x40, 0x40, 0x40) : QColor(0x66, 0x66, 0x66);
    for (QLabel* l : lblColunas)
        setTextColor(l, FApagado ? apagada : FCorTexto);
    if (!FMeta && !fundoDia->isVisibleTo(this) && !fundoMes->isVisibleTo(this)) {
        for (QLabel* l : {lblDia, lblMes})
            setTextColor(l, FApagado ? apagada : FCorTexto);
        return;
    }
    const bool visivel = FFuncionario && ExibirConteudo();
    marcarPercentual(*lblDia, *fundoDia,
                     visivel && !FFuncionario->Linha().ausenteNoDia
                         ? percentual(FFuncionario->ValorDiario(), FFuncionario->MaximoDiario())
                         : std::nullopt,
                     FMeta, FCorTexto, FApagado, apagada);
    marcarPercentual(*lblMes, *fundoMes,
                     visivel ? percentual(FFuncionario->ValorMensal(), FFuncionario->MaximoMensal()) : std::nullopt,
                     FMeta, FCorTexto, FApagado, apagada);
}

void TfrmFuncionarioSetorSimplificado::setFuncionario(TFuncionario* v)
{
    TfrmfuncionarioSetorBase::setFuncionario(v);
    // From afar "001" is taken for an employee's code: the place reads "1º".
    if (FDistante && v->Rank() >= 0)
        lblRank->setText(QStringLiteral("%1º").arg(v->Rank()));
    UPdate();
}

void TfrmFuncionarioSetorSimplificado::setExibirConteudo(bool v)
{
    TfrmfuncionarioSetorBase::setExibirConteudo(v);
    lblDia->setVisible(v);
    lblMes->setVisible(v);
    for (QLabel* l : lblColunas)
        l->setVisible(v);
    marcarMeta();
    if (FTitulo)
        lblRank->setVisible(false);
}

void TfrmFuncionarioSetorSimplificado::UPdate()
{
    if (!FFuncionario)
        return;
    // Absent on the reading day: a dash, not a 0 % that says the person
    // worked and made nothing.
    colocarPercentual(lblDia, FXDia,
                      FFuncionario->Linha().ausenteNoDia
                          ? QStringLiteral("—")
                          : formatPercent(FFuncionario->ValorDiario(), FFuncionario->MaximoDiario()));
    colocarPercentual(lblMes, FXMes, formatPercent(FFuncionario->ValorMensal(), FFuncionario->MaximoMensal()));
    for (size_t i = 0; i < lblColunas.size(); ++i)
        setFittedText(lblColunas[i], FTitulo ? QString() : FTextosColunas[i](FFuncionario->Linha()),
                      lblColunas[i]->width());
    marcarMeta();
}

void TfrmFuncionarioSetorSimplificado::colocarPercentual(QLabel* label, int x, const QString& texto)
{
    // A percentage that fits its column is shown as designed. A wider one
    // may take the gap to the next column too, its box growing around the
    // column's centre; past that it is drawn smaller, or elided.
    if (label->font().pixelSize() != FFontePercentual.pixelSize())
        label->setFont(FFontePercentual);
    if (label->x() != x || label->width() != FLargura)
        label->setGeometry(x, label->y(), FLargura, label->height());
    if (label->fontMetrics().horizontalAdvance(texto) <= FLargura) {
        label->setText(texto);
        return;
    }
    const int gap = std::max(0, FXMes - FXDia - FLargura);
    setFittedText(label, texto, FLargura + gap);
    const int advance = label->fontMetrics().horizontalAdvance(label->text());
    int extra = std::max(0, advance - FLargura);
    extra += extra % 2;
    label->setGeometry(x - extra / 2, label->y(), FLargura + extra, label->height());
}
