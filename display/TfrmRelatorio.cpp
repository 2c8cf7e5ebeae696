#include "display/TfrmRelatorio.h"

#include "app/Configuracoes.h"
#include "app/ErrorReport.h"
#include "display/Desenho.h"
#include "display/Screen.h"
#include "display/TfrmFuncionarioSetorSimplificado.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

TGradiente::TGradiente(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BarraTitulo"));
    setCores(storedColor(desenho::kTitulosInicio), storedColor(desenho::kTitulosFim));
}

void TGradiente::setCores(const QColor& inicio, const QColor& fim)
{
    FInicio = inicio;
    FFim = fim;
    update();
}

void TGradiente::paintEvent(QPaintEvent*)
{
    // One colour step per pixel row, top edge to bottom edge.
    QPainter p(this);
    const int h = height();
    for (int y = 0; y < h; ++y) {
        const double t = h > 1 ? double(y) / (h - 1) : 0;
        QColor c = QColor::fromRgbF(FInicio.redF() + (FFim.redF() - FInicio.redF()) * t,
                                    FInicio.greenF() + (FFim.greenF() - FInicio.greenF()) * t,
                                    FInicio.blueF() + (FFim.blueF() - FInicio.blueF()) * t);
        p.fillRect(0, y, width(), 1, c);
    }
}

void TfrmRelatorio::setCalculo(const AjustesCalculo& calculo)
{
    const desenho::Titulos t = desenho::titulos(calculo, FDistante);
    lblDiario->setText(QString::fromUtf8(t.diario));
    lblMensal->setText(QString::fromUtf8(t.mensal));
}

TfrmRelatorio::TfrmRelatorio(const ValoresAjuste& ajustes, QWidget* parent)
    : QWidget(parent), FSimplificado(ajustes.valor<bool>(Ajuste::Simplificado)),
      FTendencia(ajustes.valor<bool>(Ajuste::Tendencia)), FDistante(ajustes.valor<bool>(Ajuste::Distante))
{
    const bool simplificado = FSimplificado, distante = FDistante;
    const int tempoTroca = ajustes.valor<int>(Ajuste::TempoTroca);
    setObjectName(QStringLiteral("frmRelatorio"));
    setFill(this, storedColor(desenho::kCinza));

    const float f = displayScaleFactor();

    trocaPagina = new QTimer(this);
    trocaPagina->setObjectName(QStringLiteral("trocaPagina"));
    trocaPagina->setInterval(std::max(0, tempoTroca));
    connect(trocaPagina, &QTimer::timeout, this, [this] {
        try {
            trocaTimer();
        } catch (const std::exception& e) {
            trocaPagina->stop();
            reportException(e);
        }
    });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BarraTitulo = new TGradiente(Panel1);
    const QSize tela = screenSize();
    const Colunas& c = colunas(simplificado, distante && tela.width() < tela.height());
    // From afar: one word over each column, 40 px of capitals at least.
    const QFont fonteTitulos = distante ? comMaiusculas(fontPt(QStringLiteral("Arial"), 24, true),
                                                        int(std::lround(40 * escalaDistante())))
                                        : fontPt(QStringLiteral("Georgia"), scaled(24, f), false);
    // From afar the bar also says how fresh the figures are: left of the
    // headings, or above them in portrait.
    FRetrato = distante && tela.width() < tela.height();
    int topoTitulos = 0;
    if (distante) {
        FAlturaTitulos = std::max(desenho::kAlturaTitulos, LinhaAtualizado::alturaFaixa(fonteTitulos, FRetrato));
        topoTitulos = LinhaAtualizado::topoTitulos(fonteTitulos, FRetrato);
        FAtualizado = std::make_unique<LinhaAtualizado>(BarraTitulo, fonteTitulos);
    }
    auto heading = [&](const QString& name, const QString& text, int left, int largura) {
        auto* label = new QLabel(text, BarraTitulo);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(fonteTitulos);
        label->setGeometry(scaled(left, f), topoTitulos, scaledSize(largura, f), FAlturaTitulos - topoTitulos);
        setTextColor(label, Qt::black);
        return label;
    };
    const desenho::Titulos t = desenho::titulos(AjustesCalculo{}, distante);
    lblDiario = heading(QStringLiteral("lblDiario"), QString::fromUtf8(t.diario), c.xDiario, c.largura);
    lblMensal = heading(QStringLiteral("lblMensal"), QString::fromUtf8(t.mensal), c.xMensal, c.largura);
    const int layout = indiceLayout(simplificado, distante && tela.width() < tela.height());
    for (const ColunaLinha& col : colunasLinha())
        titulosColunas.push_back(heading(QStringLiteral("titulo_") + QString::fromLatin1(col.nome),
                                         QString::fromUtf8(distante ? col.tituloDistante : col.titulo),
                                         col.x[layout], col.largura));

    const std::pair<quint32, quint32> palette[15] = {
        {16777215, 13421772}, {16777215, 16744448}, {16711680, 8388608}, {16777215, 8421631}, {65535, 4227200},
        {16777215, 3727616},  {16711935, 7667829},  {16777215, 4210816}, {16777215, 16711808}, {65408, 32768},
        {8421631, 255},       {16777215, 4227327},  {4227327, 13732},    {16777215, 16744703}, {14597308, 12615808},
    };
    for (const auto& [inicio, fim] : palette)
        AddCor(storedColor(inicio), storedColor(fim), false);

    panelSetor = new QWidget(this);
    panelSetor->setObjectName(QStringLiteral("panelSetor"));
    panelSetor->setVisible(simplificado);
    if (simplificado) {
        FFuncionarioSetor = std::make_unique<TFuncionario>();
        FFuncionarioSetor->setNome(QStringLiteral("Eficiência do setor"));
        faixaSetor = new TfrmFuncionarioSetorSimplificado(panelSetor, true, distante);
        faixaSetor->setObjectName(QStringLiteral("faixaSetor"));
        faixaSetor->setTitulo(true);
        faixaSetor->setFuncionario(FFuncionarioSetor.get());
        faixaSetor->setExibirConteudo(true);
    }

    panelFuncionarios = new QWidget(this);
    panelFuncionarios->setObjectName(QStringLiteral("panelFuncionarios"));
    setFill(panelFuncionarios, storedColor(desenho::kCinza));
    for (int i = 0; i < FuncionariosPorPagina(); ++i) {
        TfrmfuncionarioSetorBase* row = new TfrmFuncionarioSetorSimplificado(panelFuncionarios, simplificado, distante);
        row->setObjectName(QStringLiteral("linha%1").arg(i));
        linhas.append(row);
    }
    if (FTendencia)
        tendencia = new GraficoTendencia(panelFuncionarios, false, distante);
    layoutRows();
    setMeta(ajustes.valor<std::optional<double>>(Ajuste::Meta));
}

TfrmRelatorio::~TfrmRelatorio() = default;

void TfrmRelatorio::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutRows();
}

// Heading bar 45 px (taller from afar); below it, in the simplified layout, the band and the
// rows share one height: H div 6 (the fixed point of "band = row = area div
// 5", and its lower value where that would alternate); in the full layout
// the rows are H div 3 high. The remainder stays as background below.
void TfrmRelatorio::layoutRows()
{
    const int w = width();
    const int titulos = FAlturaTitulos;
    Panel1->setGeometry(0, 0, w, titulos);
    BarraTitulo->setGeometry(0, 0, w, titulos);
    if (FAtualizado) {
        int inicio = lblDiario->x();
        for (const QLabel* t : titulosColunas)
            inicio = std::min(inicio, t->x());
        FAtualizado->dispor(w, inicio, FRetrato);
    }
    const int H = std::max(0, height() - titulos);
    // The bars, when drawn, take the last row's place: the rows keep their size.
    const int n = rotacao::linhasPorPagina(FSimplificado, FDistante);
    int h = FSimplificado ? H / (n + 1) : H / n;
    // From afar a row is never shorter than its figures: under a tall
    // banner the page is cut at its foot rather than drawn in rows its
    // figures overlap.
    if (FDistante && faixaSetor)
        h = std::max(h, faixaSetor->lblDia->fontMetrics().height());
    int top = titulos;
    if (FSimplificado) {
        panelSetor->setGeometry(0, top, w, h);
        faixaSetor->setGeometry(0, 0, w, h);
        top += h;
    }
    panelFuncionarios->setGeometry(0, top, w, std::max(0, height() - top));
    for (int i = 0; i < linhas.size(); ++i)
        linhas[i]->setGeometry(0, i * h, w, h);
    if (tendencia)
        tendencia->setGeometry(0, int(linhas.size()) * h, w, h);
    igualarNomes();
}

void TfrmRelatorio::setAtualizado(const QString& texto)
{
    if (FAtualizado)
        FAtualizado->setTexto(texto);
}

QLabel* TfrmRelatorio::lblAtualizado() const
{
    return FAtualizado ? FAtualizado->rotulo() : nullptr;
}

void TfrmRelatorio::setTendencia(const std::vector<std::optional<double>>& dias, const QDate& ultimo)
{
    if (tendencia)
        tendencia->setDias(dias, ultimo);
}

void TfrmRelatorio::AddCor(const QColor& inicio, const QColor& fim, bool escuro)
{
    FCores.append({inicio, fim, escuro});
}

void TfrmRelatorio::AddFuncionario(TFuncionario* F)
{
    std::unique_ptr<TFuncionario> owned(F);
    size_t pos = FFuncionarios.size();
    for (size_t i = 0; i < FFuncionarios.size(); ++i) {
        if (!(FFuncionarios[i]->ValorDiario() >= F->ValorDiario())) {
            pos = i;
            break;
        }
    }
    FFuncionarios.insert(FFuncionarios.begin() + qsizetype(pos), std::move(owned));
    AtualizarRank();
}

void TfrmRelatorio::AtualizarRank()
{
    for (size_t p = 0; p < FFuncionarios.size(); ++p)
        FFuncionarios[p]->setRank(std::int32_t(p + 1));
}

void TfrmRelatorio::Clear()
{
    // Rows may still refer to the records; they do not read them until bound again.
    FFuncionarios.clear();
}

void TfrmRelatorio::setMeta(std::optional<double> meta)
{
    FMeta = meta;
    if (FDistante)
        pintarTitulos();
    if (tendencia)
        tendencia->setMeta(meta);
    if (faixaSetor) {
        faixaSetor->setMeta(meta);
        pintarFaixa();
    }
    for (TfrmfuncionarioSetorBase* row : linhas)
        if (auto* s = qobject_cast<TfrmFuncionarioSetorSimplificado*>(row))
            s->setMeta(meta);
}

void TfrmRelatorio::AtualizarSetor(double diario, double mensal)
{
    if (!FFuncionarioSetor)
        return;
    FFuncionarioSetor->setValorDiario(diario);
    FFuncionarioSetor->setValorMensal(mensal);
    faixaSetor->UPdate();
    pintarFaixa();
}

void TfrmRelatorio::pintarFaixa()
{
    if (!faixaSetor || FCores.isEmpty())
        return;
    // With a target the band says the sector's class of the day; without
    // one it wears the sector's colour; old figures, grey.
    QColor cor = FCores[FOrdemSetor].Fim;
    if (const ClasseMeta c = faixaSetor->classeDiario(); FMeta && c != ClasseMeta::Nenhuma)
        cor = estiloMeta(c).fundo;
    if (FAntigos)
        cor = QColor(0xB0, 0xB0, 0xB0);
    faixaSetor->setCor(cor);
}

void TfrmRelatorio::setAntigos(bool v)
{
    if (FAntigos == v)
        return;
    FAntigos = v;
    for (TfrmfuncionarioSetorBase* row : linhas)
        if (auto* s = qobject_cast<TfrmFuncionarioSetorSimplificado*>(row))
            s->setApagado(v);
    if (faixaSetor)
        faixaSetor->setApagado(v);
    if (tendencia)
        tendencia->setApagado(v);
    pintarFaixa();
}

int TfrmRelatorio::Paginas() const
{
    return int(std::ceil(double(FFuncionarios.size()) / FuncionariosPorPagina()));
}

int TfrmRelatorio::LinhasPagina(int pagina) const
{
    const int n = FuncionariosPorPagina();
    return std::clamp(int(FFuncionarios.size()) - pagina * n, 0, n);
}

void TfrmRelatorio::ExibirPagina(int pagina)
{
    const int n = FuncionariosPorPagina();
    const int first = pagina * n;
    const int count = int(FFuncionarios.size());
    for (int i = 0; i < n; ++i) {
        TfrmfuncionarioSetorBase* row = linhas[i];
        row->setIndex(i);
        if (i < count - first) {
            row->setFuncionario(FFuncionarios[size_t(first + i)].get());
            row->setExibirConteudo(true);
        } else {
            row->setExibirConteudo(false);
        }
    }
    igualarNomes();
}

void TfrmRelatorio::igualarNomes()
{
    // From afar one size for every name of the page: the largest at which
    // each reads whole (wrapped before it shrinks).
    if (!FDistante)
        return;
    int tamanho = 0;
    for (TfrmfuncionarioSetorBase* row : linhas) {
        // A name whole at no size allowed is cut at the others' size.
        if (const int px = row->Funcionario() && row->ExibirConteudo() ? row->maiorTamanhoNome() : 0; px > 0)
            tamanho = tamanho > 0 ? std::min(tamanho, px) : px;
    }
    for (TfrmfuncionarioSetorBase* row : linhas)
        row->setTamanhoNome(tamanho);
}

void TfrmRelatorio::setPaginaAtual(int v)
{
    FPagina = v;
    ExibirPagina(v);
    if (onPagina)
        onPagina();
    // Each page's own time; a running timer is only restarted by a change.
    if (tempoPagina) {
        const int ms = std::max(0, tempoPagina(LinhasPagina(v)));
        if (ms != trocaPagina->interval())
            trocaPagina->setInterval(ms);
    }
    // An interval of 0 would fire without pause: such a timer never runs.
    if (v == 0 && !trocaPagina->isActive() && trocaPagina->interval() > 0)
        trocaPagina->start();
}

void TfrmRelatorio::setOrdemSetor(int v)
{
    const int n = int(FCores.size());
    v %= n;
    if (v < 0)
        v += n;
    FOrdemSetor = v;
    pintarTitulos();
    if (panelSetor->isVisibleTo(this))
        pintarFaixa();
}

void TfrmRelatorio::pintarTitulos()
{
    if (FCores.isEmpty())
        return;
    // The sector's colours; from afar with a target a neutral grey, as the
    // band below wears its class's colour and a sector's red or green over
    // it would contradict it.
    const TCor& cor = FCores[FOrdemSetor];
    const bool neutra = FDistante && FMeta;
    BarraTitulo->setCores(neutra ? QColor(0xF4, 0xF4, 0xF4) : cor.Inicio, neutra ? QColor(0xC4, 0xC4, 0xC4) : cor.Fim);
    const QColor texto = cor.Escuro && !neutra ? Qt::white : Qt::black;
    for (QLabel* l : {lblDiario, lblMensal})
        setTextColor(l, texto);
    for (QLabel* l : titulosColunas)
        setTextColor(l, texto);
    if (FAtualizado)
        setTextColor(FAtualizado->rotulo(), texto);
}

void TfrmRelatorio::trocaTimer()
{
    if (PaginaAtual() < Paginas() - 1) {
        setPaginaAtual(PaginaAtual() + 1);
        return;
    }
    trocaPagina->stop();
    if (onFimSetor)
        onFimSetor();
}
