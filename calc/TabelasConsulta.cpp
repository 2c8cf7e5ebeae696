#include "calc/TabelasConsulta.h"

#include "data/DatabaseError.h"
#include "data/FbValue.h"
#include "data/SqlQuery.h"

#include <QStringList>

namespace {

// The statements name the columns as the production statement's
// sub-selects do, so that their descriptions serve alike.
const char* const kSetores = "select COD_SE, NOME_SE as NOME_SETOR, ORDEM_SE as ORDEM_SETOR from SETOR";
const char* const kFuncionarios = "select COD_TA, DESC_TA as NOME_FUNCIONARIO from TABELA where NUM_TA='38'";
const char* const kTempos = "select PRODUTO_PT, SETOR_PT, TEMPO_PT from PRODUTO_TEMPO";

// The error the server gives a one-row sub-select that finds two rows.
[[noreturn]] void repetida()
{
    constexpr long kSingSelectErr = 335544652;
    throw fb::DatabaseError("multiple rows in singleton select", kSingSelectErr, "21000", {kSingSelectErr},
                            CausaFalha::ChaveRepetida);
}

template <class H, class K>
auto* achar(const H& tabela, const K& chave)
{
    const auto it = tabela.constFind(chave);
    if (it == tabela.cend())
        return static_cast<decltype(&it->valor)>(nullptr);
    if (it->vezes > 1)
        repetida();
    return &it->valor;
}

template <class H, class K, class T>
void guardar(H& tabela, const K& chave, T valor)
{
    auto& e = tabela[chave];
    if (++e.vezes == 1)
        e.valor = std::move(valor);
}

} // namespace

QStringList TabelasConsulta::sql()
{
    QStringList linhas;
    for (const char* s : {kSetores, kFuncionarios, kTempos})
        linhas << QString::fromLatin1(s) + QLatin1Char(';');
    return linhas;
}

void TabelasConsulta::ler(SqlConnection& con)
{
    setores_.clear();
    funcionarios_.clear();
    tempos_.clear();
    colunas_.clear();
    SqlQuery q(&con);
    auto abrir = [&](const char* sql) {
        q.close();
        q.sql() = QStringList{QString::fromLatin1(sql)};
        q.open();
        for (const fb::Column& c : q.columns())
            colunas_.push_back(c);
    };
    // A row whose key is null is found by no record: the database's
    // comparison with a null is never true.
    abrir(kSetores);
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull())
            guardar(setores_, q.value(0).asText(), Setor{q.value(1), q.value(2)});
    abrir(kFuncionarios);
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull())
            guardar(funcionarios_, q.value(0).asText(), q.value(1));
    abrir(kTempos);
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull() && !q.value(1).isNull())
            guardar(tempos_, std::pair(q.value(0).asText(), q.value(1).asText()), q.value(2));
    q.close();
}

const TabelasConsulta::Setor* TabelasConsulta::setor(const fb::Value& codigo) const
{
    return codigo.isNull() ? nullptr : achar(setores_, codigo.asText());
}

const fb::Value* TabelasConsulta::nomeFuncionario(const fb::Value& codigo) const
{
    return codigo.isNull() ? nullptr : achar(funcionarios_, codigo.asText());
}

const fb::Value* TabelasConsulta::tempo(const fb::Value& produto, const fb::Value& setor) const
{
    if (produto.isNull() || setor.isNull())
        return nullptr;
    return achar(tempos_, std::pair(produto.asText(), setor.asText()));
}

std::pair<const fb::Value*, int> TabelasConsulta::tempoDoPar(const QString& produto, const QString& setor) const
{
    const auto it = tempos_.constFind(std::pair(produto, setor));
    if (it == tempos_.cend())
        return {nullptr, 0};
    return {&it->valor, it->vezes};
}
