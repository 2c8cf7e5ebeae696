#pragma once

#include "app/Configuracoes.h"
#include "app/Figuras.h"

#include <QString>

// The settings the indicator's cycle works with: every setting in force,
// and what the pages make of them.
struct ConfigCiclo {
    ValoresAjuste ajustes;
    int setoresPorResumo = 0; // sectors on each overview page; 0: no overview
    int funcionariosPorPagina = 0; // employee rows on a sector page; 0: one page a sector

    const QString& banco() const { return ajustes.valor<QString>(Ajuste::DB); }
    // The quoted sector list.
    const QString& setores() const { return ajustes.valor<QString>(Ajuste::Setores); }
    // The employee filter's continuation.
    const QString& funcionarios() const { return ajustes.valor<QString>(Ajuste::Funcionarios); }
    // The page time, in milliseconds.
    int tempoTroca() const { return ajustes.valor<int>(Ajuste::TempoTroca); }

    // Pages that never turn: a page time of 0 or less, or beyond the
    // timer's range.
    bool trocaParada() const;
    // What makes the settings unusable before any figures exist, in
    // Portuguese; empty when nothing does.
    QString erroInicial() const;
    // Why no configured sector has figures, in Portuguese.
    QString motivoSemIndicadores(const Figuras& figuras) const;
};
