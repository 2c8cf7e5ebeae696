#pragma once

#include <QDate>
#include <QFont>
#include <QWidget>

#include <optional>
#include <vector>

// A sector's days as bars, one per day, the last (the reading day) marked
// with a dark rim: each bar as tall as that day's figure, coloured by the
// target's classes with a target (and a dashed line at the target), in one
// blue without; grey and hatched when the figures are old. The full size
// writes each day's figure above its bar and the day of the month below;
// the compact one (the overview's strip) draws the bars alone. From afar
// (distante) the full size scales its bars around the target, from 50 %
// (lower for a lower target) to 120 % (more for a higher day), and writes
// only the reading day's figure, at least 30 px tall, at the strip's right.
class GraficoTendencia : public QWidget {
    Q_OBJECT
public:
    GraficoTendencia(QWidget* parent, bool compacto, bool distante = false);

    // The days' figures, the last being ultimo's.
    void setDias(std::vector<std::optional<double>> dias, const QDate& ultimo);
    const std::vector<std::optional<double>>& dias() const { return dias_; }
    void setMeta(std::optional<double> meta);
    void setApagado(bool v);

    // Where bar i stands (its full column, whatever its height).
    QRect coluna(int i) const;
    // Where bar i's figure is written: above the bar, or above the
    // target's line when it would stand across it; empty without one.
    // From afar only the reading day's is written, right of the bars.
    QRect rotulo(int i) const;
    // The height bar i is drawn to (0 for a day without a figure).
    int alturaBarra(int i) const;
    // The type the figures are written in.
    QFont fonteRotulos() const { return escala().fonte; }
    // The height of the target's line; nullopt without a target.
    std::optional<int> linhaMeta() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The type and the vertical scale the bars are drawn to.
    struct Escala {
        QFont fonte;
        int texto = 0; // the height of a line of figures; 0 in the compact size
        int topo = 0, base = 0, alturaUtil = 1;
        double minimo = 0, maximo = 100; // the values at the base and at the top
        int larguraRotulo = 0; // from afar: the reading day's figure's room, right of the bars
        int larguraMeta = 2; // the target line's width
        int altura(double v) const;
    };
    Escala escala() const;
    QFont fonteDistante() const;
    int larguraRotuloDistante() const;
    int margemRotulo() const;
    QRect rotulo(int i, const Escala& e) const;
    std::optional<int> linhaMeta(const Escala& e) const;

    bool compacto_;
    bool distante_;
    // From afar, the reading day's figure's type and room, for this height.
    mutable int alturaFonteDistante_ = -1;
    mutable double escalaFonteDistante_ = 0;
    mutable QFont fonteDistante_;
    mutable int larguraRotuloDistante_ = 0;
    std::vector<std::optional<double>> dias_;
    QDate ultimo_;
    std::optional<double> meta_;
    bool apagado_ = false;
};
