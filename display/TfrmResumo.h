#pragma once

#include "app/PaginasRotacao.h"
#include "calc/AjustesCalculo.h"
#include "display/GraficoTendencia.h"
#include "display/MarcaMeta.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LinhaAtualizado;
class ValoresAjuste;
class QLabel;
class QTimer;
class TGradiente;
struct PaginaRotacao;
struct PaginaSetor;

// The overview: every sector with figures, in the rotation's order, each
// with its name and its daily and monthly figures, in type readable from
// across the floor; a fixed number of sectors per page (linhas). Shown for
// the page time, then onFim.
class TfrmResumo : public QWidget {
    Q_OBJECT
public:
    static constexpr int linhas = rotacao::kSetoresPorResumo;

    // Laid out as the settings say: the page time, the target (Meta), with
    // Tendencia each sector's 31 days as a small strip of bars between its
    // name and its figures, with Distante (the pages for reading from afar)
    // column headings short and 40 px of capitals, and the heading bar
    // saying how fresh the figures are.
    explicit TfrmResumo(const ValoresAjuste& ajustes, QWidget* parent = nullptr);
    ~TfrmResumo() override;

    // Shows one overview page and starts its page time.
    void mostrar(const PaginaRotacao& pagina);
    // Old figures: every percentage grey.
    void setAntigos(bool v);
    // The headings for the settings the figures on show were made with.
    void setCalculo(const AjustesCalculo& calculo);
    // From afar: how fresh the figures are, on the heading bar.
    void setAtualizado(const QString& texto);
    QLabel* lblAtualizado() const;
    std::function<void()> onFim;
    // How long a page of this many sectors shows, in milliseconds; unset:
    // the page time the overview was made with.
    std::function<int(int linhas)> tempoPagina;
    // A sector's target ([Metas], else Meta); unset: the overview's own.
    std::function<std::optional<double>(const PaginaSetor&)> metaDoSetor;

    // What each row draws, for pages.json.
    struct Linha {
        QWidget* fundo;
        QLabel* nome;
        QLabel* diario;
        QLabel* mensal;
        FundoMeta* metaDiario;
        FundoMeta* metaMensal;
        GraficoTendencia* tendencia; // none without the bars
        QString codigo;
        QString nomeCompleto; // before fitting
        std::optional<double> meta; // the sector's target
    };
    const std::vector<Linha>& linhasMostradas() const { return linhas_; }
    QTimer* trocaPagina;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void dispor();
    QFont fonteTitulos() const;
    // From afar every name of the page at one size: the largest, from
    // maior down to menor, at which each shown stands whole in its box (on
    // two lines where the box holds them); 0 when there is none.
    int tamanhoComum(const std::vector<QRect>& caixas, int maior, int menor) const;
    // The names in their boxes at this size; one whole only smaller is
    // drawn smaller, down to minimo, and cut only there.
    void mostrarNomes(const std::vector<QRect>& caixas, int tamanho, int minimo);

    TGradiente* barra_;
    QLabel* lblDiario_;
    QLabel* lblMensal_;
    std::vector<Linha> linhas_;
    std::vector<std::optional<long long>> valores_; // diario, mensal per row, as drawn
    std::optional<double> meta_;
    bool antigos_ = false;
    bool distante_ = false;
    int mostradas_ = linhas; // the sectors on the page on show
    std::unique_ptr<LinhaAtualizado> atualizado_;
};
