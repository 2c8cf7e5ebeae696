#pragma once

#include "calc/AjustesCalculo.h"
#include "calc/LinhasEficiencia.h"
#include "calc/TPeriodoProducao.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

#include <vector>

class Calculo;
class ValoresAjuste;

// What one sector page shows: the sector, its figures and its employees in
// the order of the run's table (the page ranks them).
struct PaginaSetor {
    QString codigo;
    QString nome;
    int ordem = 0;
    double diario = 0;
    double mensal = 0;
    std::vector<LinhaSetorFuncionario> funcionarios; // as the run left them
    // Employees left off the page for too few shift hours in the period
    // (HorasMinimas); still counted in the sector's figures.
    int deixados = 0;
    // The sector's figure of each of the 31 days ending on the reading day
    // (the last one); empty for a day without one.
    std::vector<std::optional<double>> tendencia;
};

// What the screen shows where it has no figures to show (UTF-8).
inline constexpr char kSemIndicadores[] = "Sem indicadores.";

// The figures a good run leaves for the screen: the configured sectors that
// have figures, in the rotation's order, and the codes of the sector table.
struct Figuras {
    static constexpr int kDiasTendencia = TPeriodoProducao::kDias; // a figure for each day of the period
    double dia = 0; // the reading day
    AjustesCalculo calculo; // the settings the run was made with
    std::vector<PaginaSetor> setores;
    QSet<QString> setoresExistentes; // empty when the sector table was not read
    bool setoresPorValor = false;    // sector codes of a numeric column
    // The sector and sector-employee tables as --report gives them
    // ("setores":[...],"setor_func":[...]), when the figures are published.
    std::shared_ptr<const QByteArray> tabelas;

    // Whether the sector table has the code as the settings write it ('01'
    // is the sector 1 when the codes are numbers); true when it was not read.
    bool setorExiste(const QString& codigo) const;
};

// Reads the efficiency tables of a finished run into pages, as the settings
// in force select them (the sector list, the employee filter). The tables
// are left unfiltered.
Figuras lerFiguras(Calculo& calc, const ValoresAjuste& ajustes);
