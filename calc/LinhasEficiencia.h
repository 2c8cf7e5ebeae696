#pragma once

#include "calc/AcumulacaoTempos.h"
#include "data/Cell.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What a generation run leaves for the pages, row by row: each sector's
// figures, and each employee's in each sector. A daily figure is empty when
// the reading day (or the explicit period) gave the row no percentage.

// A row of the sector table.
struct LinhaSetor {
    QString codigo;
    QString nome;
    std::int32_t ordem = 0;
    std::optional<double> mediaEficiencia; // of the reading day
    double mediaEficienciaMes = 0;          // of the whole period
    std::optional<double> somaEficiencia;   // of the reading day
    double somaEficienciaMes = 0;
    std::int32_t qtdeEficiencia = 0, qtdeEficienciaMes = 0; // percentages summed
};

// A row of the sector-employee table.
struct LinhaSetorFuncionario {
    QString setor;
    QString funcionario;
    QString nomeFuncionario;
    std::optional<double> mediaEficiencia, somaEficiencia; // of the reading day
    double mediaEficienciaMes = 0, somaEficienciaMes = 0;   // of the whole period
    std::int32_t qtdeEficiencia = 0, qtdeEficienciaMes = 0;  // percentages summed
    // Absent on the reading day: no record of it and no shift row that
    // gives it time (its own, or its sector's when shifts are per sector).
    // Its daily figure is no figure at all, not a 0.
    bool ausenteNoDia = false;
};

// A sector's figure of one day: the mean of its employees' percentages of
// that day, as the sector's daily figure is of the reading day's.
struct LinhaSetorDia {
    QString setor;
    double data = 0;
    double mediaEficiencia = 0;
    std::int32_t qtdeEficiencia = 0;
};

// A summary row: its identity taken from the first day-sector-employee row
// of its key, and each later row of the key folded into it (the row's
// percentage into the means of the reading day, when it is of that day, and
// of the period). A run sums its rows by this rule in memory; a table's row
// takes a run's summary, or a caller's one percentage, by juntarEficiencia.
template <class Linha>
void somarEficiencia(Linha& l, bool diaria, double eficiencia)
{
    if (diaria) {
        ++l.qtdeEficiencia;
        l.somaEficiencia = l.somaEficiencia.value_or(0) + eficiencia;
        l.mediaEficiencia = *l.somaEficiencia / l.qtdeEficiencia;
    }
    ++l.qtdeEficienciaMes;
    l.somaEficienciaMes += eficiencia;
    l.mediaEficienciaMes = l.somaEficienciaMes / l.qtdeEficienciaMes;
}

// The summary de folded into the summary para of the same key: the sums and
// counts added, the means made again. Folding a summary of one percentage
// is somarEficiencia of it.
template <class Linha>
void juntarEficiencia(Linha& para, const Linha& de)
{
    if (de.qtdeEficiencia > 0) {
        para.qtdeEficiencia += de.qtdeEficiencia;
        para.somaEficiencia = para.somaEficiencia.value_or(0) + de.somaEficiencia.value_or(0);
        para.mediaEficiencia = *para.somaEficiencia / para.qtdeEficiencia;
    }
    if (de.qtdeEficienciaMes > 0) {
        para.qtdeEficienciaMes += de.qtdeEficienciaMes;
        para.somaEficienciaMes += de.somaEficienciaMes;
        para.mediaEficienciaMes = para.somaEficienciaMes / para.qtdeEficienciaMes;
    }
}

inline void identidade(LinhaSetor& s, const LinhaTempo& l)
{
    s.codigo = l.chave.setor;
    s.nome = l.nomeSetor;
    s.ordem = l.ordem;
}

inline void identidade(LinhaSetorFuncionario& f, const LinhaTempo& l)
{
    f.setor = l.chave.setor;
    f.funcionario = l.chave.funcionario;
    f.nomeFuncionario = l.nomeFuncionario;
}

// The row's values in the order of the table's declared fields, as the
// employee filter of the pages reads them.
std::vector<Cell> celulas(const LinhaSetorFuncionario& l);
