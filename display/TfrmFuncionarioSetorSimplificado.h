#pragma once

#include "display/TfrmfuncionarioSetorBase.h"

#include "calc/LinhasEficiencia.h"
#include "display/MarcaMeta.h"

#include <QFont>

#include <optional>
#include <vector>

// The employee row of both layouts, placed and sized by the layout's
// columns (display/Colunas.h): rank, name, the daily and monthly
// percentages, scaled to the screen width; as a title row it never shows
// its rank.
class TfrmFuncionarioSetorSimplificado : public TfrmfuncionarioSetorBase {
    Q_OBJECT
public:
    // With distante (the pages for reading from afar), on a screen taller
    // than wide the figures take wider columns and stand at least 60 px
    // tall (scaled with the screen), below the name, which has the row's
    // whole width on a line of its own.
    explicit TfrmFuncionarioSetorSimplificado(QWidget* parent = nullptr, bool layoutSimplificado = true,
                                              bool distante = false);

    void setFuncionario(TFuncionario* v) override;
    void setExibirConteudo(bool v) override;
    bool Titulo() const { return FTitulo; }
    void setTitulo(bool v) { FTitulo = v; }
    // Refreshes the percentages from the bound record.
    void UPdate();

    // The background of a band row, set by the page from its palette.
    // Its texts in black or white, whichever reads better on it.
    void setCor(const QColor& color);
    // Old figures: the percentages and their chips grey.
    void setApagado(bool v);
    bool Apagado() const { return FApagado; }

    QLabel* lblDia;
    QLabel* lblMes;
    // The row's further figures, in the order of colunasLinha().
    std::vector<QLabel*> lblColunas;

    void Redimensionar() override;

    // 100 × value / maximum, rounded half away from zero, followed by "%".
    static QString formatPercent(double value, double maximum);
    // The whole number formatPercent draws; nullopt when there is none.
    static std::optional<long long> percentual(double value, double maximum);

    // The target the percentages are drawn against (none: as designed).
    void setMeta(std::optional<double> meta);
    ClasseMeta classeDiario() const { return fundoDia->classe(); }
    ClasseMeta classeMensal() const { return fundoMes->classe(); }

protected:
    int larguraNome() const override;
    bool nomeCresce() const override { return FNomeCresce; }
    bool nomeQuebraAntes() const override { return FDistante; }
    // From afar: 60 px of capitals.
    int tamanhoNomeAlvo() const override;
    int alturaParaNome() const override;
    // Puts the chips of the target's classes behind the percentages where
    // they now stand.
    void marcarMeta();

private:
    void colocarPercentual(QLabel* label, int x, const QString& texto);
    // The figures' font for the target in force; the gap kept beside a chip.
    void ajustarFontePercentual();
    int folgaChips() const;
    int margemNomeAcima() const;

    FundoMeta* fundoDia;
    FundoMeta* fundoMes;
    std::optional<double> FMeta;
    bool FTitulo = false;
    int FAjustePercentual = 0;
    int FLargura = 0;
    QFont FFontePercentual;
    QFont FFonteDesenho; // the figures' font as designed
    int FMinimoPercentual = 0; // the smallest pixel size the figures may take; 0: 60% of the design
    QColor FCorTexto = Qt::black; // texts off a chip
    bool FApagado = false;
    // The rank as a place ("1º") rather than a number that reads as a code.
    bool FDistante = false;
    mutable int FNomeAlvo = 0; // from afar, the names' size where the row holds them
    bool FNomeAcima = false;   // from afar in portrait: the name on a line of its own above the figures
    bool FNomeCresce = false; // names of the simplified layout, which scale with the screen
    int FXDia = 0, FXMes = 0;
    // The further figures' texts for a record, and the left edge of the
    // first of them (none: the daily column's).
    std::vector<QString (*)(const LinhaSetorFuncionario&)> FTextosColunas;
    int FXColunas = 0;
};
