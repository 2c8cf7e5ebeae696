/*
 * Works out how many pages each sector and the overview take, then lays them out as one rotation.
 * sequencia decides the order, and duracaoMs walks that same order, so the time it gives includes
 * every return of the overview. No state is kept between calls.
 */
#include "app/PaginasRotacao.h"

#include "app/Figuras.h"

#include <algorithm>

namespace rotacao {

int linhasPorPagina(bool simplificado, bool distante)
{
    return simplificado ? (distante ? 3 : 5) : 3;
}

int funcionariosPorPagina(bool simplificado, bool tendencia, bool distante)
{
    return linhasPorPagina(simplificado, distante) - (tendencia ? 1 : 0);
}

int paginasSetor(int funcionarios, int porPagina)
{
    if (porPagina <= 0)
        return 1;
    // Rounds up: 7 employees at 3 a page give (7 + 2) / 3 = 3 pages.
    return std::max(1, (funcionarios + porPagina - 1) / porPagina);
}

std::vector<int> paginasPorSetor(const Figuras& figuras, int porPagina)
{
    std::vector<int> paginas;
    paginas.reserve(figuras.setores.size());
    for (const PaginaSetor& s : figuras.setores)
        paginas.push_back(paginasSetor(int(s.funcionarios.size()), porPagina));
    return paginas;
}

int paginasResumo(int setores, int setoresPorResumo)
{
    if (setoresPorResumo <= 0 || setores <= 0)
        return 0;
    return (setores + setoresPorResumo - 1) / setoresPorResumo;
}

std::vector<Item> sequencia(const std::vector<int>& paginasPorSetor, int paginasResumo, int tempoTroca)
{
    std::vector<Item> itens;
    int vez = 0;
    auto resumo = [&] {
        for (int r = 0; r < paginasResumo; ++r)
            itens.push_back({r, -1, vez});
        ++vez;
    };
    resumo();
    long long desdeResumo = 0;
    for (int s = 0; s < int(paginasPorSetor.size()); ++s) {
        const long long tempo = tempoTroca > 0 ? (long long)paginasPorSetor[size_t(s)] * tempoTroca : 0;
        // Without desdeResumo > 0, a first sector longer than the limit would bring the overview
        // twice in a row. At 5000 ms a page, sectors of 60 and 60 pages reach exactly 600000 and
        // stay together; with 61 the overview comes between them.
        if (paginasResumo > 0 && desdeResumo > 0 && desdeResumo + tempo > kRetornoResumoMs) {
            resumo();
            desdeResumo = 0;
        }
        itens.push_back({-1, s, 0});
        desdeResumo += tempo;
    }
    return itens;
}

long long duracaoMs(const std::vector<int>& paginasPorSetor, int paginasResumo, int tempoTroca)
{
    long long paginas = 0;
    for (const Item& i : sequencia(paginasPorSetor, paginasResumo, tempoTroca))
        paginas += i.setor >= 0 ? paginasPorSetor[size_t(i.setor)] : 1;
    return paginas * std::max(0, tempoTroca);
}

} // namespace rotacao
