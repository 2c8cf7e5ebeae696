/*
 * Compares two readings of the settings row by row and turns each difference into a key and the
 * flags for what must be redone.
 */
#include "app/MudancasConfiguracao.h"

#include "app/Configuracoes.h"
#include "app/TdmPrinc.h"

namespace {

// The password's sources (Chave, SenhaArquivo, SenhaCredencial) are
// compared as the password they give ("senha").
bool daSenha(Ajuste id)
{
    return id == Ajuste::Chave || id == Ajuste::SenhaArquivo || id == Ajuste::SenhaCredencial;
}

} // namespace

MudancasConfiguracao compararConfiguracoes(const TdmPrinc& antes, const TdmPrinc& depois)
{
    MudancasConfiguracao m;
    // Conexao sets geracao as well, because it is the next run that attaches again; Tela sets
    // exibicao alone.
    auto mudou = [&](const QString& chave, ParteRecarga parte) {
        m.chaves << chave;
        m.exibicao |= parte == ParteRecarga::Tela;
        m.geracao |= parte != ParteRecarga::Tela;
        m.conexao |= parte == ParteRecarga::Conexao;
    };
    for (const Configuracao& c : configuracoes())
        if (!daSenha(c.id) && !(antes.Valores()[c.id] == depois.Valores()[c.id]))
            mudou(nome(c.id), c.parte);
    if (antes.ConnectionParams().Password != depois.ConnectionParams().Password)
        mudou(QStringLiteral("senha"), ParteRecarga::Conexao);
    return m;
}
