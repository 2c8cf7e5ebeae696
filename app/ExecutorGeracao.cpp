/*
 * Runs the calculation within the call to iniciar and reports success or failure through one
 * signal.
 */
#include "app/ExecutorGeracao.h"

#include "app/ErrorReport.h"
#include "calc/Calculo.h"
#include "data/DatabaseError.h"
#include "data/CausaFalha.h"

void ExecutorLocal::iniciar()
{
    // Clears the previous run's error and day.
    ultima_ = {};
    try {
        if (!calc_)
            throw std::runtime_error("no calculation module");
        // Read before the calculation, so a run that fails there still has its day.
        ultima_.dia = calc_->DataLeitura();
        calc_->GerarCdsEficiencia();
        ultima_.ok = true;
    } catch (const std::exception& e) {
        ultima_.erro = exceptionText(e);
        ultima_.causa = causaDe(e);
    }
    emit concluida(ultima_.ok, ultima_.erro);
}

Figuras ExecutorLocal::figuras(const ValoresAjuste& ajustes)
{
    if (!calc_)
        return {};
    return lerFiguras(*calc_, ajustes);
}
