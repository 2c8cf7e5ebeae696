/*
 * Works out how long the screen takes to show every page once, from the figures and the layout
 * settings held by dm. The page counts per sector and for the summary go to the rotacao helpers,
 * whose total in milliseconds is then written as a line of text. A long rotation also adds a
 * warning to avisos, and the line is returned all the same.
 */
#include "app/DuracaoRotacao.h"

#include "app/Figuras.h"
#include "app/PaginasRotacao.h"
#include "app/TdmPrinc.h"

#include <cstdint>
#include <limits>
#include <vector>

QString descreverRotacao(const Figuras& figuras, const TdmPrinc& dm, QStringList& avisos)
{
    // Past this check the page time is above zero, which the division below needs. The largest
    // 32-bit value stands for pages that do not turn.
    if (figuras.setores.empty() || dm.TempoTroca() <= 0 || dm.TempoTroca() == std::numeric_limits<std::int32_t>::max())
        return {};
    const int porPagina = rotacao::funcionariosPorPagina(dm.Simplificado(), dm.Tendencia(), dm.Distante());
    const std::vector<int> paginasPorSetor = rotacao::paginasPorSetor(figuras, porPagina);
    // Summed for the texts only; the duration comes from the page counts.
    int funcionarios = 0;
    for (const PaginaSetor& s : figuras.setores)
        funcionarios += int(s.funcionarios.size());
    // With the summary turned off, zero sectors per page is passed.
    const int resumo = rotacao::paginasResumo(int(figuras.setores.size()), dm.Resumo() ? rotacao::setoresPorResumo(dm.Distante()) : 0);
    const long long ms = rotacao::duracaoMs(paginasPorSetor, resumo, dm.TempoTroca());
    const long long paginas = ms / dm.TempoTroca();
    // Up to 10 significant digits without trailing zeros: 15000 ms reads "15", 7500 ms "7.5".
    const QString segundos = QString::number(dm.TempoTroca() / 1000.0, 'g', 10);
    // One decimal, with a comma: 90000 ms reads "1,5".
    const QString minutos = QString::number(double(ms) / 60000, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    if (ms > rotacao::kRotacaoLongaMs)
        avisos << QStringLiteral("Uma rotação dura %1 minutos (%2 páginas de %3 s, com %4 setores e %5 funcionários): "
                                 "cada setor volta à tela só depois disso. Divida os setores entre telas, cada uma "
                                 "com sua pasta de configurações (--dir) e parte da lista \"Setores\", ou diminua "
                                 "\"TempoTroca\".")
                      .arg(minutos)
                      .arg(paginas)
                      .arg(segundos)
                      .arg(figuras.setores.size())
                      .arg(funcionarios);
    return QStringLiteral("Rotação: %1 páginas de %2 s, %3 minutos (%4 setores com números, %5 funcionários)")
        .arg(paginas)
        .arg(segundos, minutos)
        .arg(figuras.setores.size())
        .arg(funcionarios);
}

