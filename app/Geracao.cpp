/*
 * Carries out one generation run on a calculation module and hands back what happened as a value.
 * The plan and the module together choose between a full run and a refresh of the day, and the
 * outcome is then registered with the plan. A std::exception from attaching or from the
 * calculation does not reach the caller: it becomes the error and cause of the result.
 */
#include "app/Geracao.h"

#include "app/DescricaoErro.h"
#include "app/ErrorReport.h"
#include "calc/PlanoGeracao.h"
#include "calc/Calculo.h"
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/Log.h"
#include "data/SqlConnection.h"

#include <QElapsedTimer>

ExecucaoGeracao executarGeracao(Calculo& calc, SqlConnection& connection, PlanoGeracao& plano, double dia,
                                const QDateTime& inicio, const std::function<void()>& antes,
                                const std::function<bool()>& cancelada, const std::function<void()>& conectou)
{
    calc.setDataLeitura(dia);
    ExecucaoGeracao e;
    e.dia = dia;
    e.inicio = inicio;
    // The module can overrule the plan in one direction: where the plan would allow a refresh, a
    // day for which TemBaseDia answers no still gets a full run.
    e.completa = plano.completa(dia, inicio) || !calc.TemBaseDia(dia);
    QElapsedTimer timer;
    timer.start();
    try {
        // Called inside the try, so that a std::exception from antes is recorded as a failed run
        // like any other.
        if (antes)
            antes();
        if (!connection.connected()) {
            connection.open();
            if (conectou)
                conectou();
        }
        if (e.completa)
            calc.GerarCdsEficiencia();
        else
            calc.AtualizarDiaEficiencia();
        e.ok = true;
        e.completa = calc.ExecucaoCompleta() == 1; // a refresh may have found the look-ups changed
        e.registros = calc.RegistrosLidos();
        e.linhas = qsizetype(calc.LinhasTempo().size());
    } catch (const std::exception& ex) {
        e.erro = exceptionText(ex);
        e.causa = causaDe(ex);
        calc.DescartarBaseDia();
        // The error text and cause are already taken, so a close that throws as well is swallowed
        // and cannot hide the first failure.
        try {
            connection.close();
        } catch (...) {
        }
    }
    // Covers antes, attaching and, after a failure, the close too; 1500 ms gives 1.5.
    e.segundos = double(timer.elapsed()) / 1000;
    plano.registrar(e.completa, e.ok, dia, inicio);
    // Asked only after a failure: a run that finished before the cancelling took hold stays a good
    // one.
    e.cancelada = !e.ok && cancelada && cancelada();
    if (e.cancelada) {
        e.erro = QStringLiteral("Geração cancelada após %1 s: %2").arg(qRound(e.segundos)).arg(e.erro);
        e.causa = CausaFalha::TempoEsgotado;
    }
    const QString diaTexto = daynum::toDate(e.dia).toString(Qt::ISODate);
    const QString segundos = QString::number(e.segundos, 'f', 2);
    if (e.ok)
        logfmt::write(QStringLiteral("run"), {{"kind", e.completa ? QStringLiteral("full") : QStringLiteral("day")},
                                              {"day", diaTexto},
                                              {"seconds", segundos},
                                              {"records", QString::number(e.registros)},
                                              {"rows", QString::number(e.linhas)}});
    else
        logfmt::write(QStringLiteral("run-failed"), {{"day", diaTexto},
                                                     {"seconds", segundos},
                                                     {"cause", nomeCausa(e.causa)},
                                                     {"reason", descreverErro(e.causa).motivo},
                                                     {"database", connection.params().value(QStringLiteral("Database")).value_or(QString())},
                                                     {"error", e.erro}});
    return e;
}
