/*
 * Turns the settings in force into decisions: whether the pages turn, whether the settings can
 * work at all, and which text explains a screen without figures. The methods keep no state and
 * read the settings through the accessors at each call, so a changed setting counts from the next
 * call on.
 */
#include "display/ConfigCiclo.h"

#include "app/Configuracoes.h"
#include "app/EnderecoBanco.h"

#include "app/FiltroFuncionarios.h"
#include "data/DayNumber.h"
#include "data/TextLists.h"

#include <cstdint>
#include <limits>

bool ConfigCiclo::trocaParada() const
{
    // Of the positive times only 2147483647 also means never; 2147483646 still turns the pages.
    return tempoTroca() <= 0 || tempoTroca() == std::numeric_limits<std::int32_t>::max();
}

QString ConfigCiclo::erroInicial() const
{
    // Settings that cannot work are found before anything runs: no
    // database, an empty sector list, or an employee filter continuation
    // that does not compile.
    if (banco().isEmpty())
        return QString::fromUtf8(kSemBanco);
    // The first problem found is the one reported.
    if (const QString erro = lerEnderecoBanco(banco()).erro; !erro.isEmpty())
        return erro;
    if (setores().isEmpty())
        return QStringLiteral("Nenhum setor configurado em \"Setores\".");
    return erroFiltroFuncionarios(funcionarios());
}

QString ConfigCiclo::motivoSemIndicadores(const Figuras& f) const
{
    // The quotes go first, so that 'A','B' is looked up as A and B.
    const QStringList lista = splitCommaText(QString(setores()).remove(QLatin1Char('\'')));
    QStringList ausentes;
    for (const QString& s : lista)
        if (!f.setorExiste(s))
            ausentes << s;
    if (!ausentes.isEmpty() && ausentes.size() == lista.size())
        return QStringLiteral("Nenhum dos setores configurados existe na tabela SETOR: %1.")
            .arg(ausentes.join(QStringLiteral(", ")));
    // Both values go in with one arg call, so a %1 inside a sector's name is not replaced in turn.
    QString texto = QStringLiteral("Nenhum setor configurado tem números em %1. Setores configurados: %2.")
                        .arg(daynum::toDate(f.dia).toString(QStringLiteral("dd/MM/yyyy")),
                             lista.join(QStringLiteral(", ")));
    if (!ausentes.isEmpty())
        texto += QStringLiteral(" Sem linha na tabela SETOR: %1.").arg(ausentes.join(QStringLiteral(", ")));
    return texto;
}
