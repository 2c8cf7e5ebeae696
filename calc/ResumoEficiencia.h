#pragma once

#include "calc/LinhasEficiencia.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The summaries of a run's day-sector-employee rows, made by adding the rows
// one at a time, each with its percentage: each sector's and each
// sector-employee's means of the reading day and of the period (in the
// order of their first row), and each sector's mean of each day.
class ResumoEficiencia {
public:
    // A row into its sector's and its sector-employee's summary rows, and
    // into its sector's mean of its day; diaria: a row of the reading day
    // (or of the explicit period).
    void somar(const LinhaTempo& l, bool diaria, double eficiencia);

    const std::vector<LinhaSetor>& setores() const { return setores_.linhas; }
    const std::vector<LinhaSetorFuncionario>& setorFuncionarios() const { return setorFuncionarios_.linhas; }
    // Each sector's figure of each day, by sector, then day.
    std::vector<LinhaSetorDia> setorDia() const;

private:
    // The summary rows of one table, by key, in the order of their first row.
    template <class Chave, class Linha>
    struct Resumos {
        QHash<Chave, qsizetype> indice;
        std::vector<Linha> linhas;
        Linha& de(const Chave& chave, const LinhaTempo& primeira)
        {
            if (const auto it = indice.constFind(chave); it != indice.cend())
                return linhas[size_t(it.value())];
            indice.insert(chave, qsizetype(linhas.size()));
            identidade(linhas.emplace_back(), primeira);
            return linhas.back();
        }
    };
    Resumos<QString, LinhaSetor> setores_;
    Resumos<std::pair<QString, QString>, LinhaSetorFuncionario> setorFuncionarios_;
    // The sum and count of each sector's percentages of each day.
    QHash<QString, std::map<double, std::pair<double, std::int32_t>>> somaSetorDia_;
};
