#pragma once

#include "calc/AcumulacaoTempos.h"
#include "calc/ImpressaoConsultas.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

// What a refresh run keeps of the last full run: the rows of the days before
// the reading day, in the full run's order, and where each row of the
// reading day stood among them. A refresh run takes the earlier rows out of
// the run's rows and puts them back around the reading day's new ones,
// where a full run on the same records puts them; never copied.
class BaseDoDia {
public:
    // Whether the last full run left the days before this reading day.
    bool temPara(double dia) const { return dia_ != 0 && dia_ == dia; }
    void descartar();
    // After a full run of the reading day dia: where its rows stand.
    void guardar(const std::vector<LinhaTempo>& linhas, double dia);
    // Before a refresh run: the earlier days' rows taken out of the last
    // run's rows (which are left empty).
    void tomar(std::vector<LinhaTempo>& linhas, double dia);
    // The refresh run's rows of the reading day among the earlier rows taken,
    // each made as the table keeps it; the rows taken are given back.
    std::vector<LinhaTempo> juntar(std::vector<LinhaTempo> doDia,
                                   const std::function<LinhaTempo(LinhaTempo)>& comoNaTabela);

    // The print of the look-ups the full run used, how it covers the product
    // times, and the products of its earlier days (ImpressaoConsultas).
    void guardarConsultas(QString impressao, AlcanceTempos alcance, QSet<QString> produtos)
    {
        impressao_ = std::move(impressao);
        alcance_ = alcance;
        produtos_ = std::move(produtos);
    }
    const QString& impressao() const { return impressao_; }
    AlcanceTempos alcance() const { return alcance_; }
    const QSet<QString>& produtos() const { return produtos_; }

private:
    QString impressao_;
    AlcanceTempos alcance_ = AlcanceTempos::Nenhum;
    QSet<QString> produtos_;
    std::vector<LinhaTempo> linhas_;
    qsizetype quantas_ = 0; // how many rows of earlier days the full run made
    QHash<ChaveLinha, qsizetype> ancoras_;
    qsizetype fimEstagio_[3] = {0, 0, 0}; // earlier rows made by the end of each stage
    double dia_ = 0;
};
