#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct Figuras;
class ValoresAjuste;

// The state the figures are published in.
struct EstadoFiguras {
    QDateTime geradoEm;    // when their run ended
    qint64 sequencia = 0;  // one more for each new figures
    int cicloSegundos = 0; // the publisher's cycle; 0 before it is known
    bool dadosAntigos = false;
    QString motivo; // why they are old; empty when they are not
};

// /figuras.json: what a screen needs to draw every page of the publisher's
// sectors (each page's figures, target, days and employees, as the pages
// take them), the sector and sector-employee tables as --report gives
// them, and their state.
QByteArray figurasJson(const Figuras& f, const ValoresAjuste& ajustes, const EstadoFiguras& estado);
