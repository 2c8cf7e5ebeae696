/*
 * Adds each row to running totals and reads the day means back out; a row added twice counts twice
 * in its day's mean.
 */
#include "calc/ResumoEficiencia.h"

#include "data/DayNumber.h"

#include <QStringList>

void ResumoEficiencia::somar(const LinhaTempo& l, bool diaria, double eficiencia)
{
    somarEficiencia(setores_.de(l.chave.setor, l), diaria, eficiencia);
    somarEficiencia(setorFuncionarios_.de(std::pair(l.chave.setor, l.chave.funcionario), l), diaria, eficiencia);
    auto& [soma, qtde] = somaSetorDia_[l.chave.setor][daynum::datePart(l.chave.data)];
    soma += eficiencia;
    ++qtde;
}

std::vector<LinhaSetorDia> ResumoEficiencia::setorDia() const
{
    std::vector<LinhaSetorDia> out;
    // The hash has no fixed order, so sectors are sorted here; the inner map already orders days.
    QStringList setores = somaSetorDia_.keys();
    setores.sort();
    for (const QString& setor : setores)
        for (const auto& [dia, sq] : somaSetorDia_.value(setor))
            out.push_back({setor, dia, sq.first / sq.second, sq.second});
    return out;
}
