/*
 * Turns the tables of a finished calculation into one page per configured sector. lerFiguras()
 * first gathers what the pages look up, the shift minutes by sector and employee and the daily
 * figures by sector, then goes through the sectors once, filtering and filling each page. Sector
 * codes go through chaveCodigo() both when setoresExistentes is filled and when setorExiste()
 * asks, so both sides must use the same setoresPorValor.
 */
#include "app/Figuras.h"

#include "app/Configuracoes.h"
#include "app/FiltroFuncionarios.h"
#include "app/Report.h"
#include "calc/SourceStatements.h"
#include "calc/Calculo.h"
#include "data/DayNumber.h"
#include "data/FilterExpression.h"
#include "data/TextLists.h"

#include <QJsonArray>
#include <QJsonDocument>

Figuras lerFiguras(Calculo& calc, const ValoresAjuste& ajustes)
{
    const QString& setores = ajustes.valor<QString>(Ajuste::Setores);
    const QString& funcionarios = ajustes.valor<QString>(Ajuste::Funcionarios);
    Figuras f;
    f.dia = calc.DataLeitura();
    f.calculo = calc.ajustes();
    f.setoresPorValor = calc.SetoresNumericos();
    for (const QString& codigo : calc.CodigosSetores())
        f.setoresExistentes.insert(chaveCodigo(codigo, f.setoresPorValor));

    // The configured sectors, by the sector list of the settings; each
    // one's employees, by the employee filter.
    const FilterExpression doSetor(QStringLiteral("COD IN(") + setores + QStringLiteral(")"),
                                   {{QStringLiteral("COD"), true, f.setoresPorValor}});
    const std::vector<FilterExpression::FieldInfo> campos =
        camposFiltroFuncionarios(f.setoresPorValor, calc.FuncionariosNumericos());
    const std::vector<LinhaSetorFuncionario> linhas = calc.LinhasSetorFuncionario();
    std::vector<std::vector<Cell>> valores;
    valores.reserve(linhas.size());
    // Built once, since each sector's filter below tests the whole table; valores[i] belongs to
    // linhas[i].
    for (const LinhaSetorFuncionario& l : linhas)
        valores.push_back(celulas(l));

    // Each sector-employee's shift minutes (normal and overtime) over the
    // period, for HorasMinimas.
    const qint64 minimo = qint64(ajustes.valor<int>(Ajuste::HorasMinimas)) * 60;
    QHash<std::pair<QString, QString>, qint64> minutos;
    if (minimo > 0)
        for (const LinhaTempo& t : calc.LinhasTempo())
            minutos[{t.chave.setor, t.chave.funcionario}] += t.soma.minutosExpediente + t.soma.minutosExtras;

    // Each sector's figures of the 31 days ending on the reading day.
    const double ultimo = daynum::datePart(f.dia);
    QHash<QString, std::vector<std::optional<double>>> tendencias;
    for (const LinhaSetorDia& d : calc.LinhasSetorDia()) {
        // The day's place in the window, oldest first. With 31 days and reading day 100, day 70
        // gives 0 and day 100 gives 30; days 69 and 101 give -1 and 31 and are skipped.
        const double i = d.data - (ultimo - Figuras::kDiasTendencia + 1);
        if (i < 0 || i >= Figuras::kDiasTendencia)
            continue;
        auto& t = tendencias[d.setor];
        // The first row of a sector makes 31 empty days; for later rows the size is already right
        // and nothing changes.
        t.resize(Figuras::kDiasTendencia);
        t[size_t(i)] = d.mediaEficiencia;
    }

    for (const LinhaSetor& s : calc.LinhasSetores()) {
        if (!doSetor.matches({Cell(s.codigo)}))
            continue;
        PaginaSetor p;
        p.codigo = s.codigo;
        p.nome = s.nome;
        p.ordem = s.ordem;
        p.diario = s.mediaEficiencia.value_or(0);
        p.mensal = s.mediaEficienciaMes;
        // A sector without daily rows still gets the full count of empty days, the length
        // lerFigurasPublicadas() insists on.
        p.tendencia = tendencias.value(s.codigo, std::vector<std::optional<double>>(Figuras::kDiasTendencia));
        // Compiled anew for each sector because the code is part of the text; a setting that does
        // not compile throws FilterError out of lerFiguras().
        const FilterExpression doFuncionario(filtroFuncionarios(funcionarios, p.codigo), campos);
        for (size_t i = 0; i < linhas.size(); ++i) {
            if (!doFuncionario.matches(valores[i]))
                continue;
            // A pair with no time rows counts as 0 minutes. With HorasMinimas 6 the limit is 360:
            // 359 minutes leave the employee out, 360 keep them.
            if (minimo > 0 && minutos.value({linhas[i].setor, linhas[i].funcionario}) < minimo)
                ++p.deixados;
            else
                p.funcionarios.push_back(linhas[i]);
        }
        f.setores.push_back(std::move(p));
    }
    // What a publisher serves beside the pages: the tables as --report has
    // them.
    if (ajustes.valor<int>(Ajuste::Porta) > 0) {
        const QByteArray setoresJson = QJsonDocument(tableJson(calc.TabelaSetores())).toJson(QJsonDocument::Compact);
        const QByteArray setorFuncJson =
            QJsonDocument(tableJson(calc.TabelaSetorFunc())).toJson(QJsonDocument::Compact);
        // Members without the outer braces, because figurasJson() splices them into its own
        // object.
        f.tabelas = std::make_shared<const QByteArray>("\"setores\":" + setoresJson + ",\"setor_func\":" + setorFuncJson);
    }
    return f;
}

bool Figuras::setorExiste(const QString& codigo) const
{
    // No codes means the table was not read, so no code can be called missing.
    return setoresExistentes.isEmpty() ||
           setoresExistentes.contains(chaveCodigo(codigo, setoresPorValor));
}
