#pragma once

#include <vector>

struct Figuras;

// How one rotation is paged: the employee rows a sector page holds, the
// sectors on an overview page, and the order of a rotation's pages with the
// overview coming back between sectors. The screen turns its pages by it;
// --check times a rotation by it.
namespace rotacao {

// Sectors on each overview page; from afar fewer, each row tall enough for
// figures of 79 px and a long name on two lines of 60 px at 1080p (in
// portrait the name's lines stand above the figures).
inline constexpr int kSetoresPorResumo = 12;
inline constexpr int kSetoresPorResumoDistante = 4;
inline constexpr int setoresPorResumo(bool distante)
{
    return distante ? kSetoresPorResumoDistante : kSetoresPorResumo;
}
// With an overview, it shows again before the sector that would take the
// sector pages since it last showed past this time.
inline constexpr int kRetornoResumoMs = 10 * 60 * 1000;
// A rotation longer than this leaves a sector off the wall for too long:
// --check says so.
inline constexpr int kRotacaoLongaMs = 15 * 60 * 1000;

// Employee rows on one page of a sector: the layout's rows, less the one
// whose place the 31 days' bars take. From afar the simplified layout has
// fewer, taller rows: a long name takes two lines of 60 px there.
int linhasPorPagina(bool simplificado, bool distante = false);
int funcionariosPorPagina(bool simplificado, bool tendencia, bool distante = false);
// The pages a sector of this many employees shows (one when it has none).
int paginasSetor(int funcionarios, int porPagina);
// Each sector's pages, in the figures' order, at porPagina employees a page.
std::vector<int> paginasPorSetor(const Figuras& figuras, int porPagina);
// The overview's pages for this many sectors; 0 without an overview.
int paginasResumo(int setores, int setoresPorResumo);

// One page of a rotation: an overview page (the vez-th showing of the
// overview in the rotation, from 0) or a sector.
struct Item {
    int resumo = -1; // the overview page, from 0; -1: a sector
    int setor = -1;  // the sector, from 0; -1: an overview page
    int vez = 0;
};

// The pages of one rotation, in order: the overview's pages first, then the
// sectors, the overview's again before a sector whose pages would take the
// time since it last showed past kRetornoResumoMs. paginasPorSetor gives
// each sector's pages; tempoTroca is the time of one page (0 or less: the
// pages never turn, and the overview shows once).
std::vector<Item> sequencia(const std::vector<int>& paginasPorSetor, int paginasResumo, int tempoTroca);

// The time one rotation lasts, in milliseconds: its pages, each sector's
// own pages counted, times the page time.
long long duracaoMs(const std::vector<int>& paginasPorSetor, int paginasResumo, int tempoTroca);

} // namespace rotacao
