/*
 * Builds the employee filter of a sector page and explains, in Portuguese, why a setting does not
 * compile. filtroFuncionarios() is the one place where the text is put together;
 * erroFiltroFuncionarios() compiles that same text with a sample code, so what passes the check is
 * what the pages build. On failure it maps the position back into the setting, translates the
 * reason with motivo() and, where dropping a last parenthesis cures the text, proposes that form.
 */
#include "app/FiltroFuncionarios.h"

#include "calc/CamposFiltro.h"
#include "data/FilterExpression.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace {

// ASCII digits only, since the code goes unquoted into the filter; an empty code is refused and so
// ends up quoted.
bool soDigitos(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The filter language's reason, in the technician's language.
QString motivo(const QString& detalhe)
{
    // The first match wins, so narrow patterns stand before wide ones: "unexpected ')'" before
    // "unexpected '(.*)'", and "expected ')'" before "expected (.*)". The patterns follow the
    // filter's own messages; a message reworded there is no longer translated.
    static const std::pair<QRegularExpression, QString> traducoes[] = {
        {QRegularExpression(QStringLiteral("^unterminated text$")), QStringLiteral("texto sem a aspa que o fecha")},
        {QRegularExpression(QStringLiteral("^unexpected character '(.*)'$")), QStringLiteral("caractere inesperado '\\1'")},
        {QRegularExpression(QStringLiteral("^empty expression$")), QStringLiteral("condição vazia")},
        {QRegularExpression(QStringLiteral("^unexpected end of expression$")),
         QStringLiteral("o texto acaba no meio de uma condição")},
        {QRegularExpression(QStringLiteral("^unexpected '\\)'$")),
         QStringLiteral("')' a mais: o programa já fecha o parêntese")},
        {QRegularExpression(QStringLiteral("^unexpected '(.*)'$")), QStringLiteral("'\\1' inesperado")},
        {QRegularExpression(QStringLiteral("^nesting deeper than (\\d+) levels$")),
         QStringLiteral("mais de \\1 parênteses abertos um dentro do outro")},
        {QRegularExpression(QStringLiteral("^expected an operator, IN or IS before '(.*)'$")),
         QStringLiteral("falta um operador (=, <>, <, >, IN, IS) antes de '\\1'")},
        {QRegularExpression(QStringLiteral("^expected a field, a text or a number before '(.*)'$")),
         QStringLiteral("falta um campo, um texto ou um número antes de '\\1'")},
        {QRegularExpression(QStringLiteral("^expected '\\)'$")), QStringLiteral("falta fechar um parêntese")},
        {QRegularExpression(QStringLiteral("^expected (.*)$")), QStringLiteral("esperava \\1")},
        {QRegularExpression(QStringLiteral("^unknown field '(.*)'$")),
         QStringLiteral("campo desconhecido '\\1' (os campos são, por exemplo, FUNCIONARIO e NOME_FUNCIONARIO)")},
        {QRegularExpression(QStringLiteral("^IN predicate list may not be empty$")),
         QStringLiteral("lista de IN vazia")},
    };
    for (const auto& [re, pt] : traducoes) {
        const QRegularExpressionMatch m = re.match(detalhe);
        if (m.hasMatch()) {
            QString out = pt;
            // Puts captured text in place of \1: "unknown field 'ABC'" gives "campo desconhecido
            // 'ABC'" and so on. Patterns without a group skip the loop.
            for (int i = 1; i <= m.lastCapturedIndex(); ++i)
                out.replace(QStringLiteral("\\%1").arg(i), m.captured(i));
            return out;
        }
    }
    // A reason with no translation is shown as it came rather than lost.
    return detalhe.isEmpty() ? QStringLiteral("texto não reconhecido") : detalhe;
}

// Parentheses the text opens and closes, outside quoted texts.
int saldoParenteses(const QString& texto)
{
    int saldo = 0;
    bool aspas = false;
    for (QChar c : texto) {
        // A doubled quote inside a text flips the state twice and so leaves it unchanged. In
        // (NOME='a(b' the second parenthesis is within quotes and the balance is 1.
        if (c == QLatin1Char('\''))
            aspas = !aspas;
        else if (!aspas && c == QLatin1Char('('))
            ++saldo;
        else if (!aspas && c == QLatin1Char(')'))
            --saldo;
    }
    return saldo;
}

bool compila(const QString& funcionarios)
{
    try {
        // Built just to see whether it throws; the object is dropped.
        FilterExpression(filtroFuncionarios(funcionarios, QStringLiteral("00")), camposFiltroFuncionarios());
        return true;
    } catch (const FilterError&) {
        return false;
    }
}

} // namespace

std::vector<FilterExpression::FieldInfo> camposFiltroFuncionarios(bool setoresPorValor, bool funcionariosPorValor)
{
    return camposSetorFuncionario(setoresPorValor, funcionariosPorValor);
}

QString filtroFuncionarios(const QString& funcionarios, const QString& codigo)
{
    QString constante = codigo;
    // Quotes within the code are doubled, so A'1 becomes 'A''1' and stays one constant.
    if (!soDigitos(codigo))
        constante = QLatin1Char('\'') + QString(codigo).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    QString filtro = QStringLiteral("Setor=") + constante;
    // Nothing is put between code and setting, so the setting brings its own leading space.
    // Without a setting no parenthesis was opened, and none is closed.
    if (!funcionarios.isEmpty())
        filtro += funcionarios + QStringLiteral(")");
    return filtro;
}

QString erroFiltroFuncionarios(const QString& funcionarios)
{
    try {
        FilterExpression(filtroFuncionarios(funcionarios, QStringLiteral("00")), camposFiltroFuncionarios());
        return {};
    } catch (const FilterError& e) {
        // The position within the setting, after "Setor=00"; past its end
        // (the ")" the program adds) is its end.
        const qsizetype antes = QStringLiteral("Setor=00").size();
        // "Setor=00" has 8 characters, so a fault at position 9 is character 1 of the setting. The
        // sample code here must stay the same as the one compiled above, or the positions shift.
        const qsizetype pos = e.position() - antes;
        const QString onde = pos >= 1 && pos <= funcionarios.size()
                                 ? QStringLiteral("posição %1").arg(pos)
                                 : QStringLiteral("no fim do texto");
        QString texto = QStringLiteral("Configuração inválida em \"Funcionarios\", %1: %2").arg(onde, motivo(e.detail()));
        // A text that closes its own parenthesis: the program closes it.
        QString sem = funcionarios;
        while (sem.endsWith(QLatin1Char(' ')))
            sem.chop(1);
        // Balance 0 with a parenthesis at the end, as in " and (FUNCIONARIO='1')", means the added
        // one is too many.
        if (saldoParenteses(funcionarios) == 0 && sem.endsWith(QLatin1Char(')'))) {
            sem.chop(1);
            // The shorter form is proposed only once it compiles, since the setting may have
            // another fault as well.
            if (compila(sem))
                texto += QStringLiteral(". O programa fecha o último parêntese: escreva \"%1\"").arg(sem.trimmed());
        }
        return texto;
    }
}
