#include "calc/BaseDoDia.h"

#include "data/DayNumber.h"

#include <algorithm>
#include <stdexcept>

void BaseDoDia::descartar()
{
    dia_ = 0;
    impressao_.clear();
    alcance_ = AlcanceTempos::Nenhum;
    produtos_.clear();
    linhas_.clear();
    quantas_ = 0;
    ancoras_.clear();
}

void BaseDoDia::guardar(const std::vector<LinhaTempo>& linhas, double dia)
{
    // The reading day is a date: a time in it changes which rows are kept.
    // The rows stay the run's; a refresh run takes them from there.
    const double data = daynum::datePart(dia);
    descartar();
    std::fill(std::begin(fimEstagio_), std::end(fimEstagio_), 0);
    for (const LinhaTempo& l : linhas) {
        if (l.chave.data >= data) {
            ancoras_.insert(l.chave, quantas_);
            continue;
        }
        for (std::int32_t s = std::clamp(l.estagio, 0, 2); s < 3; ++s)
            ++fimEstagio_[s];
        ++quantas_;
    }
    dia_ = dia;
}

void BaseDoDia::tomar(std::vector<LinhaTempo>& linhas, double dia)
{
    // The last run's rows: the earlier days' of the full run, in its order,
    // and the reading day's.
    const double data = daynum::datePart(dia);
    linhas_.clear();
    linhas_.reserve(size_t(quantas_));
    for (LinhaTempo& l : linhas) {
        if (l.chave.data < data)
            linhas_.push_back(std::move(l));
    }
    linhas.clear();
    if (qsizetype(linhas_.size()) != quantas_)
        throw std::logic_error("the earlier days' rows of the last full run are not among its rows");
}

std::vector<LinhaTempo> BaseDoDia::juntar(std::vector<LinhaTempo> doDia,
                                          const std::function<LinhaTempo(LinhaTempo)>& comoNaTabela)
{
    // A source lists the reading day's records in the order it lists them
    // within the whole period, so rows the full run had keep their place; a
    // row it did not have comes after the earlier rows of its stage (its
    // records are the newest), after those of the day before it.
    std::vector<std::pair<qsizetype, size_t>> ordem; // anchor, row of the run
    ordem.reserve(doDia.size());
    for (size_t i = 0; i < doDia.size(); ++i) {
        const LinhaTempo& l = doDia[i];
        auto it = ancoras_.constFind(l.chave);
        const qsizetype ancora = it != ancoras_.cend() ? it.value() : fimEstagio_[std::clamp(l.estagio, 0, 2)];
        ordem.emplace_back(ancora, i);
    }
    std::stable_sort(ordem.begin(), ordem.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<LinhaTempo> out;
    out.reserve(linhas_.size() + doDia.size());
    auto gravar = [&](size_t i) { out.push_back(comoNaTabela(std::move(doDia[i]))); };
    size_t j = 0;
    for (size_t i = 0; i < linhas_.size(); ++i) {
        for (; j < ordem.size() && ordem[j].first <= qsizetype(i); ++j)
            gravar(ordem[j].second);
        out.push_back(std::move(linhas_[i]));
    }
    linhas_.clear();
    for (; j < ordem.size(); ++j)
        gravar(ordem[j].second);
    return out;
}
