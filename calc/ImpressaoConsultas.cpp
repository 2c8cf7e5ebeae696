#include "calc/ImpressaoConsultas.h"

#include "calc/TabelasConsulta.h"

#include "data/FbResultSet.h"
#include "data/FbValue.h"
#include "data/SqlQuery.h"

#include <QStringList>

#include <algorithm>

namespace {

// Products per statement: the server sets each row against every value of
// the list, so short lists cost less in all.
constexpr qsizetype kProdutosPorConsulta = 20;

const QStringList kColunasTempo
    = { QStringLiteral("PRODUTO_PT"), QStringLiteral("SETOR_PT"), QStringLiteral("TEMPO_PT") };

// One number per row, mixing its columns' hashes in their order (a null
// mixes as its own mark), summed over the rows, with the count of rows:
// two columns of a statement.
QString soma(const QStringList& colunas, const QString& origem)
{
    QString linha = QStringLiteral("0");
    int marca = 1;
    for (const QString& c : colunas)
        linha = QStringLiteral("mod(%1 * 1000033 + mod(coalesce(hash(%2), %3), 1000003), 2147483647)")
                    .arg(linha, c)
                    .arg(marca++);
    return QStringLiteral("(select count(*) from %2), (select sum(%1) from %2)").arg(linha, origem);
}

} // namespace

AlcanceTempos alcanceTempos(SqlConnection& con)
{
    SqlQuery q(&con);
    q.sql() = QStringList { QStringLiteral("select count(*) from (select first %1 1 as UM from PRODUTO_TEMPO)")
                                .arg(TabelasConsulta::kTemposInteiros + 1) };
    q.open();
    const bool pequena = q.value(0).asInteger() <= TabelasConsulta::kTemposInteiros;
    q.close();
    return pequena ? AlcanceTempos::Tabela : AlcanceTempos::Produtos;
}

QString impressaoConsultas(SqlConnection& con, AlcanceTempos alcance, const QSet<QString>& produtos)
{
    // One statement, and one more for each batch of products past the
    // first: a refresh asks this of the server every time.
    QStringList lista;
    if (alcance == AlcanceTempos::Produtos) {
        lista = QStringList(produtos.cbegin(), produtos.cend());
        std::sort(lista.begin(), lista.end());
    }
    auto comProdutos = [&](qsizetype inicio, QStringList colunas, SqlQuery& q) {
        const qsizetype n = std::min(kProdutosPorConsulta, lista.size() - inicio);
        if (n <= 0)
            return colunas;
        QStringList nomes;
        for (qsizetype k = 0; k < n; ++k)
            nomes << QStringLiteral(":P%1").arg(k);
        colunas << soma(kColunasTempo,
            QStringLiteral("PRODUTO_TEMPO where PRODUTO_PT in (%1)").arg(nomes.join(QStringLiteral(", "))));
        for (qsizetype k = 0; k < n; ++k)
            q.setParam(QStringLiteral("P%1").arg(k), fb::Value::text(lista[inicio + k]));
        return colunas;
    };
    auto ler = [](SqlQuery& q, const QStringList& colunas) {
        q.sql() = QStringList { QStringLiteral("select %1 from RDB$DATABASE").arg(colunas.join(QStringLiteral(", "))) };
        q.open();
        QStringList partes;
        for (int i = 0; i + 1 < int(q.columns().size()); i += 2)
            partes << q.value(i).asText() + QLatin1Char(':') + q.value(i + 1).asText();
        q.close();
        return partes.join(QLatin1Char(';'));
    };
    SqlQuery q(&con);
    QStringList tabelas = {
        soma({ QStringLiteral("COD_SE"), QStringLiteral("NOME_SE"), QStringLiteral("ORDEM_SE"),
                 QStringLiteral("SETOR_AGRUP_SE") },
            QStringLiteral("SETOR")),
        soma({ QStringLiteral("COD_TA"), QStringLiteral("DESC_TA") }, QStringLiteral("TABELA where NUM_TA = '38'")),
        soma({ QStringLiteral("OPERACAO_PS"), QStringLiteral("SETOR_PS"), QStringLiteral("TEMPO_PS") },
            QStringLiteral("PRODUCAO_OPERACAO_SETOR")),
    };
    if (alcance == AlcanceTempos::Tabela)
        tabelas << soma(kColunasTempo, QStringLiteral("PRODUTO_TEMPO"));
    QString impressao = ler(q, comProdutos(0, tabelas, q));
    for (qsizetype i = kProdutosPorConsulta; i < lista.size(); i += kProdutosPorConsulta) {
        SqlQuery mais(&con);
        impressao += QLatin1Char(';') + ler(mais, comProdutos(i, {}, mais));
    }
    return impressao;
}
