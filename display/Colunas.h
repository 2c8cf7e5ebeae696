#pragma once

#include "calc/LinhasEficiencia.h"

#include <QString>

#include <optional>
#include <vector>

// The sector page's columns and rows as designed (in design pixels of a
// 1920-wide screen, scaled with the screen where the page scales them):
// where the rank, the name and the two percentages stand and how large rank
// and name are drawn, for each layout (the rows a page holds: PaginasRotacao).
// The headings and the rows of both layouts take their places from here.
struct Colunas {
    int larguraRank; // the rank's box, from the left edge
    int xNome;       // the name's left edge
    int xDiario;     // the daily percentage's column
    int xMensal;     // the monthly percentage's column
    int largura;     // each percentage column's width
    int pontosNome;       // rank and name, in points
    bool escalaNome;      // whether rank and name grow with the screen
    int alturaRank;       // the rank's box height
    int ajustePercentual; // the percentages stand this much below the row's centre, twice over
};

// With retratoDistante (the pages for reading from afar on a screen taller
// than wide), the percentages' columns take the right part of the
// width, wide enough for figures at least 60 px tall with their chips.
inline const Colunas& colunas(bool simplificado, bool retratoDistante = false)
{
    static constexpr Colunas kSimplificado{153, 170, 1036, 1450, 370, 48, true, 72, 15};
    static constexpr Colunas kCompleto{100, 124, 708, 1203, 370, 24, false, 38, 0};
    static constexpr Colunas kSimplificadoRetrato{110, 120, 828, 1380, 533, 48, true, 72, 15};
    static constexpr Colunas kCompletoRetrato{100, 124, 828, 1380, 533, 24, false, 38, 0};
    if (retratoDistante)
        return simplificado ? kSimplificadoRetrato : kCompletoRetrato;
    return simplificado ? kSimplificado : kCompleto;
}

// The layout's place in the order of ColunaLinha::x.
inline int indiceLayout(bool simplificado, bool retratoDistante = false)
{
    return (retratoDistante ? 2 : 0) + (simplificado ? 0 : 1);
}

// A further figure of the employee row, declared once: the rows draw it from
// their record, the page heads it and the snapshots name it. It stands
// between the name (which then ends before it) and the percentages; the
// sector's band leaves it blank.
struct ColunaLinha {
    const char* nome;           // the label's object name, and its key in snapshots
    const char* titulo;         // the heading over it
    const char* tituloDistante; // the heading from afar: one short word
    // Its left edge in each layout, in design pixels, in the order of
    // indiceLayout: simplified, full, and both of portrait from afar.
    int x[4];
    int largura;       // its width, in design pixels
    int pontos;        // its figures' size in points, scaled with the screen
    QString (*texto)(const LinhaSetorFuncionario&);
};

// The employee row's further figures, in the order they stand (none as
// designed: a new one is one entry in Colunas.cpp).
const std::vector<ColunaLinha>& colunasLinha();
// For tests: the figures the rows and pages made from now on show; nullopt
// goes back to the declared ones.
void setColunasLinha(std::optional<std::vector<ColunaLinha>> colunas);
