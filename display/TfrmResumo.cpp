#include "display/TfrmResumo.h"

#include "app/Configuracoes.h"
#include "display/Colunas.h"
#include "display/Desenho.h"
#include "display/LinhaAtualizado.h"
#include "display/Rotacao.h"
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"
#include "display/TfrmRelatorio.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cmath>

TfrmResumo::TfrmResumo(const ValoresAjuste& ajustes, QWidget* parent)
    : QWidget(parent), meta_(ajustes.valor<std::optional<double>>(Ajuste::Meta)),
      distante_(ajustes.valor<bool>(Ajuste::Distante))
{
    const bool comTendencia = ajustes.valor<bool>(Ajuste::Tendencia), distante = distante_;
    const int tempoTroca = ajustes.valor<int>(Ajuste::TempoTroca);
    setObjectName(QStringLiteral("frmResumo"));
    setFill(this, storedColor(desenho::kCinza));
    trocaPagina = new QTimer(this);
    trocaPagina->setSingleShot(true);
    trocaPagina->setInterval(std::max(0, tempoTroca));
    connect(trocaPagina, &QTimer::timeout, this, [this] {
        if (onFim)
            onFim();
    });
    barra_ = new TGradiente(this);
    barra_->setCores(storedColor(desenho::kTitulosInicio), storedColor(desenho::kTitulosFim));
    auto heading = [&](const QString& texto) {
        auto* l = new QLabel(texto, barra_);
        l->setAlignment(Qt::AlignCenter);
        setTextColor(l, Qt::black);
        return l;
    };
    const desenho::Titulos t = desenho::titulos(AjustesCalculo{}, distante);
    lblDiario_ = heading(QString::fromUtf8(t.diario));
    lblMensal_ = heading(QString::fromUtf8(t.mensal));
    if (distante)
        atualizado_ = std::make_unique<LinhaAtualizado>(barra_, fonteTitulos());
    for (int i = 0; i < linhas; ++i) {
        Linha l;
        l.fundo = new QWidget(this);
        setFill(l.fundo, i % 2 == 0 ? storedColor(desenho::kCinzaClaro) : storedColor(desenho::kCinza));
        auto label = [&](Qt::Alignment a) {
            auto* t = new QLabel(l.fundo);
            t->setTextFormat(Qt::PlainText);
            t->setAlignment(a | Qt::AlignTop);
            setTextColor(t, Qt::black);
            return t;
        };
        l.nome = label(Qt::AlignLeft);
        l.metaDiario = new FundoMeta(l.fundo);
        l.metaMensal = new FundoMeta(l.fundo);
        l.diario = label(Qt::AlignHCenter);
        l.mensal = label(Qt::AlignHCenter);
        l.tendencia = nullptr;
        if (comTendencia) {
            l.tendencia = new GraficoTendencia(l.fundo, true);
            l.tendencia->setMeta(meta_);
        }
        l.meta = meta_;
        linhas_.push_back(l);
    }
    valores_.assign(2 * linhas, std::nullopt);
    dispor();
}

void TfrmResumo::mostrar(const PaginaRotacao& pagina)
{
    mostradas_ = 0;
    for (int i = 0; i < linhas; ++i) {
        Linha& l = linhas_[size_t(i)];
        const PaginaSetor* s = i < int(pagina.resumo.size()) ? pagina.resumo[size_t(i)] : nullptr;
        mostradas_ = s ? i + 1 : mostradas_;
        l.codigo = s ? s->codigo : QString();
        // The code first: two sectors whose names start alike never read
        // the same, however the name is cut to fit.
        l.nomeCompleto = !s ? QString() : s->nome.isEmpty() ? s->codigo : s->codigo + QStringLiteral(" · ") + s->nome;
        l.nome->setText(l.nomeCompleto);
        l.meta = s && metaDoSetor ? metaDoSetor(*s) : meta_;
        valores_[size_t(2 * i)] = s ? TfrmFuncionarioSetorSimplificado::percentual(s->diario, 100) : std::nullopt;
        valores_[size_t(2 * i + 1)] = s ? TfrmFuncionarioSetorSimplificado::percentual(s->mensal, 100) : std::nullopt;
        l.diario->setText(s ? TfrmFuncionarioSetorSimplificado::formatPercent(s->diario, 100) : QString());
        l.mensal->setText(s ? TfrmFuncionarioSetorSimplificado::formatPercent(s->mensal, 100) : QString());
        if (l.tendencia) {
            l.tendencia->setMeta(l.meta);
            l.tendencia->setDias(s ? s->tendencia : std::vector<std::optional<double>>(), QDate());
            l.tendencia->setVisible(s != nullptr);
        }
    }
    dispor();
    if (tempoPagina)
        trocaPagina->setInterval(std::max(0, tempoPagina(int(std::min<size_t>(pagina.resumo.size(), linhas)))));
    // An interval of 0 would fire without pause: such a timer never runs.
    if (trocaPagina->interval() > 0)
        trocaPagina->start();
}

TfrmResumo::~TfrmResumo() = default;

void TfrmResumo::setCalculo(const AjustesCalculo& calculo)
{
    const desenho::Titulos t = desenho::titulos(calculo, distante_);
    lblDiario_->setText(QString::fromUtf8(t.diario));
    lblMensal_->setText(QString::fromUtf8(t.mensal));
}

void TfrmResumo::setAtualizado(const QString& texto)
{
    if (atualizado_)
        atualizado_->setTexto(texto);
}

QLabel* TfrmResumo::lblAtualizado() const
{
    return atualizado_ ? atualizado_->rotulo() : nullptr;
}

QFont TfrmResumo::fonteTitulos() const
{
    if (!distante_)
        return fontPt(QStringLiteral("Georgia"), scaled(24, displayScaleFactor()), false);
    return comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true), int(std::lround(40 * escalaDistante())));
}

void TfrmResumo::setAntigos(bool v)
{
    if (antigos_ == v)
        return;
    antigos_ = v;
    dispor();
}

void TfrmResumo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dispor();
}

void TfrmResumo::dispor()
{
    // The sector page's heading bar and columns; rows share the height
    // below it, the remainder stays as background at the bottom.
    const float f = displayScaleFactor();
    const int w = width();
    const bool retratoDistante = distante_ && w < height();
    // From afar in portrait the sector pages' wider columns, for larger
    // figures.
    const Colunas& c = colunas(true, retratoDistante);
    // The figures' two columns: the layout's; from afar in portrait two at
    // the right, wide enough for figures of 79 px with their chips.
    int xDiario = scaled(c.xDiario, f), xMensal = scaled(c.xMensal, f), coluna = scaledSize(c.largura, f);
    if (retratoDistante) {
        // (The gap between them holds the monthly chip's mark.)
        const int intervalo = w * 6 / 100;
        coluna = (w - 40 - intervalo) * 42 / 100;
        xMensal = w - 20 - coluna;
        xDiario = xMensal - intervalo - coluna;
    }
    // From afar the bar holds 40 px headings, and the freshness line left
    // of them (above them in portrait).
    const QFont fonte = fonteTitulos();
    const int titulos = distante_ ? std::max(desenho::kAlturaTitulos, LinhaAtualizado::alturaFaixa(fonte, retratoDistante))
                                  : desenho::kAlturaTitulos;
    const int topoTitulos = distante_ ? LinhaAtualizado::topoTitulos(fonte, retratoDistante) : 0;
    barra_->setGeometry(0, 0, w, titulos);
    for (QLabel* h : {lblDiario_, lblMensal_})
        h->setFont(fonte);
    lblDiario_->setGeometry(xDiario, topoTitulos, coluna, titulos - topoTitulos);
    lblMensal_->setGeometry(xMensal, topoTitulos, coluna, titulos - topoTitulos);
    if (atualizado_)
        atualizado_->dispor(w, lblDiario_->x(), retratoDistante);
    // From afar the rows share the height among the sectors the page shows:
    // no empty rows, each as large as the sectors leave room for.
    const int mostradas = distante_ ? std::clamp(mostradas_, 1, int(linhas)) : int(linhas);
    const int h = std::max(1, (height() - titulos) / mostradas);
    QFont figura(QStringLiteral("Arial"));
    figura.setBold(true);
    figura.setPixelSize(std::max(8, h * 3 / 4));
    // Three digits and the mark's chip fit the column: a narrow screen draws
    // the figures smaller rather than over each other.
    const int larga = QFontMetrics(figura).horizontalAdvance(QStringLiteral("100%"));
    // (From afar they may take four fifths of it: the chips still clear.)
    const double parte = retratoDistante ? 0.74 : distante_ ? 0.8 : 0.7;
    if (larga > coluna * parte)
        figura.setPixelSize(std::max(8, int(figura.pixelSize() * (coluna * parte) / larga)));
    // A screen taller than wide (portrait) leaves the name too little room
    // beside the figures: each row gives it a line of its own, above the
    // days' strip and the figures, in type as large as theirs.
    // (From afar the name's line is two fifths of the row, the figures'
    // the rest.)
    const bool retrato = w < height();
    int linhaNome = retratoDistante ? h * 2 / 5 : h / 2;
    if (retrato)
        figura.setPixelSize(std::max(8, std::min(figura.pixelSize(), retratoDistante ? h * 42 / 100 : h * 3 / 8)));
    QFont nome = figura;
    // From afar the names are at least 60 px of capitals where the row holds
    // them.
    const int nomeDistante = distante_ ? comMaiusculas(figura, int(std::lround(60 * escalaDistante()))).pixelSize() : 0;
    const int xNome = scaled(c.xNome, f) / 2;
    if (retratoDistante) {
        // A name too long for one line of 60 px takes two: the figures give
        // up the room above 79 px for them.
        QFont n = figura;
        n.setPixelSize(nomeDistante);
        const QFontMetrics fm(n);
        bool longo = false;
        for (int i = 0; i < mostradas && !longo; ++i)
            longo = fm.horizontalAdvance(linhas_[size_t(i)].nomeCompleto) > w - 2 * xNome;
        if (longo) {
            const QFont menor = comMaiusculas(figura, int(std::lround(79 * escalaDistante())));
            figura.setPixelSize(std::min(figura.pixelSize(), menor.pixelSize()));
            linhaNome = std::max(linhaNome, h - QFontMetrics(figura).height() - h / 40);
        }
    }
    if (!retrato)
        nome.setPixelSize(std::max(8, std::min(h / 2, std::max(figura.pixelSize() * 2 / 3, nomeDistante))));
    else if (retratoDistante)
        nome.setPixelSize(std::max(8, std::min(linhaNome * 85 / 100, std::max(figura.pixelSize(), nomeDistante))));
    // From afar the names' room, row by row, for one size on the page, and
    // the room each row's days' strip takes beside its name.
    std::vector<QRect> caixasNome;
    std::vector<int> faixas(size_t(linhas), 0);
    for (int i = 0; i < linhas; ++i) {
        Linha& l = linhas_[size_t(i)];
        l.fundo->setGeometry(0, titulos + i * h, w, h);
        if (distante_)
            l.fundo->setVisible(i < mostradas);
        l.nome->setFont(nome);
        l.nome->setProperty("tolvaneoBasePixelSize", nome.pixelSize()); // fitted from this size
        int fimNome = xDiario - 10;
        if (meta_ || l.meta) {
            // Short of where the widest chip may reach.
            const int largura = QFontMetrics(figura).horizontalAdvance(FundoMeta::maiorTexto());
            fimNome = std::min(fimNome, xDiario + (coluna - largura) / 2 -
                                            FundoMeta::alcance(figura).esquerda - std::max(8, h / 10));
        }
        const int alturaFigura = QFontMetrics(figura).height();
        // In portrait the figures' line is the row's lower half.
        const int topoFiguras = retrato ? linhaNome : 0, alturaFiguras = retrato ? h - linhaNome : h;
        if (l.tendencia) {
            // The 31 days' strip stands between the name and the figures
            // (in portrait, left of the figures, under the name).
            // From afar no wider than the design's: the name keeps its room.
            const int barra = retrato    ? std::max(4, std::min(h / 10, (fimNome - xNome) / Figuras::kDiasTendencia))
                              : distante_ ? std::max(4, std::min(h / 10, scaledSize(8, f)))
                                          : std::max(4, h / 10);
            const int larguraFaixa = barra * Figuras::kDiasTendencia;
            const int fimFaixa = retrato ? std::min(fimNome, xNome + larguraFaixa) : fimNome;
            l.tendencia->setGeometry(fimFaixa - larguraFaixa, topoFiguras + alturaFiguras / 5, larguraFaixa,
                                     alturaFiguras * 3 / 5);
            if (!retrato) {
                faixas[size_t(i)] = larguraFaixa + std::max(8, h / 5);
                fimNome -= faixas[size_t(i)];
            }
            l.tendencia->setApagado(antigos_);
            // From afar in portrait the figures take the room: a strip too
            // narrow to read is left out.
            l.tendencia->setVisible(!l.codigo.isEmpty() &&
                                    (!retratoDistante || fimNome - xNome >= 6 * Figuras::kDiasTendencia));
        }
        const int yFigura = topoFiguras + (alturaFiguras - alturaFigura) / 2 + alturaFiguras / 20;
        if (distante_) {
            // From afar a long name takes a second line where its room holds
            // two, before it shrinks: the row beside the figures, or in
            // portrait its line above them across the row.
            l.nome->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            caixasNome.push_back(QRect(xNome, retrato ? h / 40 : 0, std::max(1, retrato ? w - 2 * xNome : fimNome - xNome),
                                       retrato ? linhaNome : h));
            l.nome->setGeometry(caixasNome.back());
        } else if (retrato) {
            // The whole width, the figures' size at least: a name too long
            // for it ends in "…".
            const int larguraNome = std::max(1, w - 2 * xNome);
            const int alturaNome = QFontMetrics(nome).height();
            l.nome->setGeometry(xNome, std::max(0, (linhaNome - alturaNome) / 2 + h / 20), larguraNome, alturaNome);
            setFittedText(l.nome, l.nomeCompleto, larguraNome, 100);
        } else {
            const int larguraNome = std::max(1, fimNome - xNome);
            // The name stands on the figures' baseline.
            const int yNome = yFigura + QFontMetrics(figura).ascent() - QFontMetrics(nome).ascent();
            l.nome->setGeometry(xNome, yNome, larguraNome, QFontMetrics(nome).height());
            setFittedText(l.nome, l.nomeCompleto, larguraNome);
        }
        for (auto [label, fundo, x, valor] :
             {std::tuple{l.diario, l.metaDiario, xDiario, valores_[size_t(2 * i)]},
              std::tuple{l.mensal, l.metaMensal, xMensal, valores_[size_t(2 * i + 1)]}}) {
            label->setFont(figura);
            label->setGeometry(x, yFigura, coluna, alturaFigura);
            marcarPercentual(*label, *fundo, valor, l.meta, Qt::black, antigos_);
        }
    }
    if (!distante_)
        return;
    // Names of 60 px of capitals before the days' strips: where a name of
    // the page is whole beside them only smaller, the page shows none.
    const int piso = std::min(nome.pixelSize(), nomeDistante);
    int tamanho = tamanhoComum(caixasNome, nome.pixelSize(), piso);
    if (tamanho == 0 && std::any_of(faixas.begin(), faixas.end(), [](int v) { return v > 0; })) {
        for (size_t i = 0; i < caixasNome.size(); ++i) {
            caixasNome[i].setWidth(caixasNome[i].width() + faixas[i]);
            linhas_[i].nome->setGeometry(caixasNome[i]);
            if (linhas_[i].tendencia)
                linhas_[i].tendencia->setVisible(false);
        }
        tamanho = tamanhoComum(caixasNome, nome.pixelSize(), piso);
    }
    // The names at the page's size; one too long for it, smaller, whole.
    mostrarNomes(caixasNome, tamanho > 0 ? tamanho : piso, nome.pixelSize() * 6 / 10);
}

namespace {

// The lines a name's box holds at a size: two where two fit.
int linhasEm(const QFontMetrics& fm, const QRect& caixa)
{
    return 2 * fm.lineSpacing() <= caixa.height() ? 2 : 1;
}

} // namespace

int TfrmResumo::tamanhoComum(const std::vector<QRect>& caixas, int maior, int menor) const
{
    const size_t n = std::min(caixas.size(), linhas_.size());
    QFont fonte = linhas_.empty() ? font() : linhas_[0].nome->font();
    for (int px = std::max(1, maior); px >= std::max(1, menor); --px) {
        fonte.setPixelSize(px);
        const QFontMetrics fm(fonte);
        bool todos = true;
        for (size_t i = 0; i < n && todos; ++i)
            if (!linhas_[i].fundo->isHidden())
                todos = cabeInteiro(fm, linhas_[i].nomeCompleto, caixas[i].width(), linhasEm(fm, caixas[i]));
        if (todos)
            return px;
    }
    return 0;
}

void TfrmResumo::mostrarNomes(const std::vector<QRect>& caixas, int tamanho, int minimo)
{
    QFont fonte = linhas_.empty() ? font() : linhas_[0].nome->font();
    fonte.setPixelSize(std::max(1, tamanho));
    const QFontMetrics fm(fonte);
    for (size_t i = 0; i < std::min(caixas.size(), linhas_.size()); ++i) {
        QLabel* nome = linhas_[i].nome;
        nome->setProperty("tolvaneoBasePixelSize", tamanho);
        setTextoInteiro(nome, linhas_[i].nomeCompleto, caixas[i].width(), linhasEm(fm, caixas[i]), minimo);
    }
}
