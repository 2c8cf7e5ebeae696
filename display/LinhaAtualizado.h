#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// From afar a page's heading band also says how fresh its figures are
// ("atualizado às hh:mm"), in the headings' type: left of them on a screen
// wider than tall, on a line of its own above them on a taller one.
class LinhaAtualizado {
public:
    LinhaAtualizado(QWidget* faixa, const QFont& fonte);

    // The band's height for headings of this type, and where their line
    // starts in it.
    static int alturaFaixa(const QFont& fonte, bool retrato);
    static int topoTitulos(const QFont& fonte, bool retrato);

    // Lays the line out on a band this wide whose headings start at
    // titulos (landscape: the line ends short of them).
    void dispor(int largura, int titulos, bool retrato);
    void setTexto(const QString& texto);
    QLabel* rotulo() const { return rotulo_; }

private:
    QLabel* rotulo_;
    QString texto_;
};
