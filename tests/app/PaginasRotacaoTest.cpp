#include "app/PaginasRotacao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A rotation as text: "R0" an overview page, "3" the sector of index 3.
std::string emTexto(const std::vector<rotacao::Item>& itens)
{
    std::string t;
    for (const rotacao::Item& i : itens) {
        if (!t.empty())
            t += ' ';
        t += i.setor >= 0 ? std::to_string(i.setor) : "R" + std::to_string(i.resumo);
    }
    return t;
}

} // namespace

// The overview opens each rotation and comes back before the sector whose
// pages would take the time since it last showed past ten minutes; never
// twice in a row, never when the pages do not turn.
TEST(PaginasRotacao, TheOverviewComesBackAtLeastEveryTenMinutesOfSectorPages)
{
    const int minuto = 60 * 1000;
    const struct {
        const char* caso;
        std::vector<int> paginas;
        int resumo, tempo;
        std::string esperado;
    } casos[] = {
        {"no overview", {1, 2, 3}, 0, 5000, "0 1 2"},
        {"a short rotation: the overview once", {1, 2, 3}, 2, 5000, "R0 R1 0 1 2"},
        {"exactly ten minutes of sector pages: no return", {5, 5}, 1, minuto, "R0 0 1"},
        {"one page more than ten minutes: back before the sector that passes them", {5, 6, 3, 4}, 1, minuto,
         "R0 0 R0 1 2 R0 3"},
        {"a sector longer than ten minutes by itself stands alone", {12, 12, 1}, 1, minuto, "R0 0 R0 1 R0 2"},
        {"pages that never turn", {500, 500}, 1, 0, "R0 0 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(emTexto(rotacao::sequencia(c.paginas, c.resumo, c.tempo)), c.esperado) << c.caso;

    // Which showing of the overview each page belongs to.
    const std::vector<rotacao::Item> s = rotacao::sequencia({6, 6}, 2, minuto);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[1].vez, 0);
    EXPECT_EQ(s[3].resumo, 0);
    EXPECT_EQ(s[3].vez, 1);
    EXPECT_EQ(s[4].resumo, 1);
    EXPECT_EQ(s[4].vez, 1);
}

// A large site: 60 sectors of 84 employees, the simplified layout with the
// bars (4 rows a page), 5 s a page: 1,260 sector pages; the overview's 5
// pages come back every 5 sectors (525 s), 12 times.
TEST(PaginasRotacao, ALargeSitesRotationIsCountedPageByPage)
{
    EXPECT_EQ(rotacao::funcionariosPorPagina(true, true), 4);
    EXPECT_EQ(rotacao::funcionariosPorPagina(false, false), 3);
    const struct {
        int funcionarios, porPagina, paginas;
    } setores[] = {{0, 5, 1}, {5, 5, 1}, {6, 5, 2}, {12, 5, 3}, {84, 4, 21}};
    for (const auto& s : setores)
        EXPECT_EQ(rotacao::paginasSetor(s.funcionarios, s.porPagina), s.paginas) << s.funcionarios;

    const std::vector<int> paginas(60, 21);
    const int resumo = rotacao::paginasResumo(60, rotacao::kSetoresPorResumo);
    EXPECT_EQ(resumo, 5);
    EXPECT_EQ(rotacao::duracaoMs(paginas, 0, 5000), 1260LL * 5000);
    EXPECT_EQ(rotacao::duracaoMs(paginas, resumo, 5000), (1260LL + 12 * 5) * 5000);
    EXPECT_EQ(rotacao::duracaoMs(paginas, resumo, 0), 0);
}
