#include "calc/ImpressaoConsultas.h"

#include "data/FbValue.h"
#include "data/SqlQuery.h"

#include <QStringList>

#include <algorithm>

namespace {

// Products per statement: the server takes at most 1500 values in a list.
constexpr qsizetype kProdutosPorConsulta = 500;

// One number per row, mixing its columns' hashes in their order (a null
// mixes as its own mark), summed over the rows; with the count of rows.
QString soma(const QStringList& colunas, const QString& origem)
{
    QString linha = QStringLiteral("0");
    int marca = 1;
    for (const QString& c : colunas)
        linha = QStringLiteral("mod(%1 * 1000033 + mod(coalesce(hash(%2), %3), 1000003), 2147483647)")
                    .arg(linha, c)
                    .arg(marca++);
    return QStringLiteral("select count(*), sum(%1) from %2").arg(linha, origem);
}

QString ler(SqlQuery& q)
{
    q.open();
    const QString texto = q.value(0).asText() + QLatin1Char(':') + q.value(1).asText();
    q.close();
    return texto;
}

} // namespace

QString impressaoConsultas(SqlConnection& con, const QSet<QString>& produtos)
{
    SqlQuery q(&con);
    QStringList partes;
    auto parte = [&](const QStringList& colunas, const QString& origem) {
        q.close();
        q.sql() = QStringList{soma(colunas, origem)};
        partes << ler(q);
    };
    parte({QStringLiteral("COD_SE"), QStringLiteral("NOME_SE"), QStringLiteral("ORDEM_SE"),
           QStringLiteral("SETOR_AGRUP_SE")},
          QStringLiteral("SETOR"));
    parte({QStringLiteral("COD_TA"), QStringLiteral("DESC_TA")}, QStringLiteral("TABELA where NUM_TA = '38'"));
    parte({QStringLiteral("OPERACAO_PS"), QStringLiteral("SETOR_PS"), QStringLiteral("TEMPO_PS")},
          QStringLiteral("PRODUCAO_OPERACAO_SETOR"));

    // The products in a fixed order, so that the same set gives the same
    // statements; each statement's part of the print stands apart.
    QStringList lista(produtos.cbegin(), produtos.cend());
    std::sort(lista.begin(), lista.end());
    for (qsizetype i = 0; i < lista.size(); i += kProdutosPorConsulta) {
        const qsizetype n = std::min(kProdutosPorConsulta, lista.size() - i);
        QStringList nomes;
        for (qsizetype k = 0; k < n; ++k)
            nomes << QStringLiteral(":P%1").arg(k);
        q.close();
        q.sql() = QStringList{soma({QStringLiteral("PRODUTO_PT"), QStringLiteral("SETOR_PT"), QStringLiteral("TEMPO_PT")},
                                   QStringLiteral("PRODUTO_TEMPO where PRODUTO_PT in (%1)").arg(nomes.join(QStringLiteral(", "))))};
        for (qsizetype k = 0; k < n; ++k)
            q.setParam(QStringLiteral("P%1").arg(k), fb::Value::text(lista[i + k]));
        partes << ler(q);
    }
    return partes.join(QLatin1Char(';'));
}
