#pragma once

#include "app/Configuracoes.h"

// The settings a page is made with, as a file with only these keys gives
// them.
inline ValoresAjuste ajustesPagina(bool simplificado, int tempoTroca, bool tendencia = false, bool distante = false)
{
    ValoresAjuste v;
    v.definir(Ajuste::Simplificado, simplificado);
    v.definir(Ajuste::TempoTroca, tempoTroca);
    v.definir(Ajuste::Tendencia, tendencia);
    v.definir(Ajuste::Distante, distante);
    return v;
}
