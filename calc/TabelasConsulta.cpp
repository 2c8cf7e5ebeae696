#include "calc/TabelasConsulta.h"

#include "data/DatabaseError.h"
#include "data/FbValue.h"
#include "data/SqlQuery.h"

#include <QSet>
#include <QStringList>

namespace {

// The statements name the columns as the production statement's
// sub-selects do, so that their descriptions serve alike.
const char* const kSetores = "select COD_SE, NOME_SE as NOME_SETOR, ORDEM_SE as ORDEM_SETOR from SETOR";
const char* const kFuncionarios = "select COD_TA, DESC_TA as NOME_FUNCIONARIO from TABELA where NUM_TA='38'";
const char* const kTempos = "select first %1 PRODUTO_PT, SETOR_PT, TEMPO_PT from PRODUTO_TEMPO";
// The times of the products the period's records name, the server joining
// them as it compares: a ticket's items, then the unit labels' products.
const char* const kTemposDoPeriodo[] = {
    "select PT.PRODUTO_PT, PT.SETOR_PT, PT.TEMPO_PT from PRODUTO_TEMPO PT join "
    "(select distinct IT.PROD_IT as PROD from PRODUCAO_SETOR PS join ITENSPV IT on IT.PROG_IT = PS.PROG_PS and "
    "IT.FICHA_IT = PS.FICHA_PS where PS.DTSAIDA_PS between :DATA_INI and :DATA_FIM) D on PT.PRODUTO_PT = D.PROD",
    "select PT.PRODUTO_PT, PT.SETOR_PT, PT.TEMPO_PT from PRODUTO_TEMPO PT join "
    "(select distinct CX.PROD_CX as PROD from CODCXUNIT CX where CX.DTBAIXA_CX between :DATA_INI and :DATA_FIM) D "
    "on PT.PRODUTO_PT = D.PROD",
};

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

QStringList TabelasConsulta::sql(bool doPeriodo)
{
    QStringList linhas;
    linhas << QString::fromLatin1(kSetores) + QLatin1Char(';') << QString::fromLatin1(kFuncionarios) + QLatin1Char(';');
    if (doPeriodo)
        for (const char* s : kTemposDoPeriodo)
            linhas << QString::fromLatin1(s) + QLatin1Char(';');
    else
        linhas << QString::fromLatin1(kTempos).arg(kTemposInteiros + 1) + QLatin1Char(';');
    return linhas;
}

void TabelasConsulta::ler(SqlConnection& con, const Periodo& periodo, bool doPeriodo)
{
    setores_.clear();
    funcionarios_.clear();
    tempos_.clear();
    colunas_.clear();
    temposDoPeriodo_ = doPeriodo;
    SqlQuery q(&con);
    auto abrir = [&](const QString& sql, bool descrever = true) {
        q.close();
        q.sql() = QStringList{sql};
        q.open();
        if (descrever)
            for (const fb::Column& c : q.columns())
                colunas_.push_back(c);
    };
    // A row whose key is null is found by no record: the database's
    // comparison with a null is never true.
    abrir(QString::fromLatin1(kSetores));
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull())
            guardar(setores_, q.value(0).asText(), Setor{q.value(1), q.value(2)});
    abrir(QString::fromLatin1(kFuncionarios));
    for (; !q.eof(); q.next())
        if (!q.value(0).isNull())
            guardar(funcionarios_, q.value(0).asText(), q.value(1));
    auto guardarTempo = [&] {
        if (!q.value(0).isNull() && !q.value(1).isNull())
            guardar(tempos_, std::pair(q.value(0).asText(), q.value(1).asText()), q.value(2));
    };
    // A small table is read whole; a large one only for the products the
    // period names.
    if (!doPeriodo) {
        abrir(QString::fromLatin1(kTempos).arg(kTemposInteiros + 1));
        qsizetype linhas = 0;
        for (; !q.eof() && linhas <= kTemposInteiros; q.next(), ++linhas)
            guardarTempo();
        if (linhas <= kTemposInteiros) {
            q.close();
            return;
        }
        tempos_.clear();
        temposDoPeriodo_ = true;
    }
    // A product both sources name comes from the first: its rows once.
    q.setParam(QStringLiteral("DATA_INI"), fb::Value::timestamp(periodo.inicio));
    q.setParam(QStringLiteral("DATA_FIM"), fb::Value::timestamp(periodo.fim));
    QSet<QString> daProducao;
    for (int i = 0; i < 2; ++i) {
        abrir(QString::fromLatin1(kTemposDoPeriodo[i]), false);
        for (; !q.eof(); q.next()) {
            if (q.value(0).isNull())
                continue;
            const QString produto = q.value(0).asText();
            if (i == 0)
                daProducao.insert(produto);
            else if (daProducao.contains(produto))
                continue;
            guardarTempo();
        }
    }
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
