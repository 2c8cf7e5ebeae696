/*
 * Maps the cause of a failed run to fixed Portuguese wording and to the flags that tell whether a
 * person is called. It keeps no state and does not look at the error's own text, so the same cause
 * gives the same words each time.
 */
#include "app/DescricaoErro.h"

DescricaoErro descreverErro(CausaFalha causa)
{
    // The values in braces follow the order of the struct's members: title, reason, chamarPessoa,
    // nomeiaOQueConsertar. With no default label, a compiler that checks switches over enums can
    // point out a cause added without its words.
    switch (causa) {
    case CausaFalha::TempoEsgotado:
        return {QStringLiteral("O servidor do banco de dados não responde"),
                QStringLiteral("servidor do banco de dados não responde"), false};
    case CausaFalha::Senha:
        return {QStringLiteral("Senha do banco de dados recusada"), QStringLiteral("senha do banco de dados recusada"), true};
    case CausaFalha::Arquivo:
        return {QStringLiteral("Arquivo do banco de dados não encontrado"),
                QStringLiteral("arquivo do banco de dados não encontrado"), true};
    case CausaFalha::PastaTrava:
        return {QStringLiteral("Sem acesso à pasta de travas do Firebird"),
                QStringLiteral("sem acesso à pasta de travas do Firebird (FIREBIRD_LOCK)"), true};
    // A database shut down counts as something to wait for, like a timeout or a lost connection,
    // so nobody is called.
    case CausaFalha::Desligado:
        return {QStringLiteral("Banco de dados desligado"), QStringLiteral("banco de dados desligado"), false};
    case CausaFalha::Conexao:
        return {QStringLiteral("Sem conexão com o servidor do banco de dados"),
                QStringLiteral("sem conexão com o banco de dados"), false};
    case CausaFalha::SemPermissao:
        return {QStringLiteral("Sem permissão para ler o banco de dados"),
                QStringLiteral("sem permissão de leitura no banco de dados (rode read-only-user.sql)"), true};
    case CausaFalha::Indisponivel:
        return {QStringLiteral("O servidor não abre o banco de dados"),
                QStringLiteral("o servidor não abre o banco de dados"), true};
    case CausaFalha::TipoColuna:
        return {QStringLiteral("Coluna do banco de dados de um tipo que o programa não lê"),
                QStringLiteral("coluna de um tipo que o programa não lê"), true};
    // The one cause that sets the fourth value; the others leave it at its default, false.
    case CausaFalha::ChaveRepetida:
        return {QStringLiteral("Registro repetido no banco de dados"),
                QStringLiteral("registro repetido no banco de dados"), true, true};
    // Leaves the switch for the general wording below, which also serves a value that has no case.
    case CausaFalha::Outra:
        break;
    }
    // An error of no known cause: trying again rarely mends it.
    return {QStringLiteral("Erro ao calcular os indicadores"), QStringLiteral("erro ao calcular"), true};
}
