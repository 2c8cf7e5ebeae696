#include "display/Colunas.h"

namespace {

// The declared further figures of the employee row, in the order they stand.
const std::vector<ColunaLinha> kColunasLinha{};

std::optional<std::vector<ColunaLinha>>& definidasNoTeste()
{
    static std::optional<std::vector<ColunaLinha>> v;
    return v;
}

} // namespace

const std::vector<ColunaLinha>& colunasLinha()
{
    return definidasNoTeste() ? *definidasNoTeste() : kColunasLinha;
}

void setColunasLinha(std::optional<std::vector<ColunaLinha>> colunas)
{
    definidasNoTeste() = std::move(colunas);
}
