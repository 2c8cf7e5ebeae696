/*
 * Puts into words the look-up keys that more than one row holds, and sets those words before the
 * text of the error they caused. chavesRepetidas runs one statement for each entry of
 * kChavesUnicas and makes a phrase of each row it returns. comChavesNomeadas calls it only for a
 * failure whose cause is ChaveRepetida, so other errors cost no query.
 */
#include "calc/ChavesRepetidas.h"

#include "calc/SourceStatements.h"

#include "data/FbValue.h"
#include "data/SqlQuery.h"

namespace {

// Text is quoted as SQL writes it, inner quotes doubled: D'AGUA becomes 'D''AGUA'. Other kinds
// stand bare.
QString literal(const fb::Value& v)
{
    return v.kind() == fb::Value::Kind::Text ? QLatin1Char('\'') + v.asText().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
                                             : v.asText();
}

QString quantos(std::int64_t n)
{
    switch (n) {
    case 2:
        return QStringLiteral("dois registros");
    case 3:
        return QStringLiteral("três registros");
    default:
        return QStringLiteral("%1 registros").arg(n);
    }
}

} // namespace

QStringList chavesRepetidas(SqlConnection& con)
{
    QStringList nomes;
    for (const sourcesql::ChaveUnica& c : sourcesql::kChavesUnicas) {
        const QStringList colunas = QString::fromLatin1(c.colunas).split(QLatin1Char(','));
        SqlQuery q(&con);
        q.sql() = QStringList{QString::fromLatin1(c.sql)};
        q.open();
        for (; !q.eof(); q.next()) {
            QStringList partes;
            if (c.fixo)
                partes << QString::fromLatin1(c.fixo);
            // The statement must give its key columns first, in the order of colunas, and the
            // count right after: with two keys, values 0 and 1 are the keys and value 2 the count.
            for (int i = 0; i < colunas.size(); ++i)
                partes << QStringLiteral("%1 = %2").arg(colunas[i], literal(q.value(i)));
            nomes << QStringLiteral("%1 tem %2 com %3")
                         .arg(QLatin1String(c.tabela), quantos(q.value(int(colunas.size())).asInteger()),
                              partes.join(QStringLiteral(" e ")));
        }
        q.close();
    }
    return nomes;
}

std::optional<fb::DatabaseError> comChavesNomeadas(const std::exception& e, SqlConnection& con)
{
    const auto* erro = dynamic_cast<const fb::DatabaseError*>(&e);
    if (!erro || erro->causa() != CausaFalha::ChaveRepetida)
        return std::nullopt;
    QStringList nomes;
    try {
        nomes = chavesRepetidas(con);
    } catch (const std::exception&) {
        return std::nullopt; // the connection's own failure: the first error stands
    }
    if (nomes.isEmpty())
        return std::nullopt;
    // Code, SQL state, codes and cause pass unchanged, so a caller that tests them still
    // recognises the failure.
    return fb::DatabaseError((nomes.join(QStringLiteral("; ")) + QStringLiteral(".\n")).toStdString() + erro->what(),
                             erro->code(), erro->sqlState(), erro->codes(), erro->causa());
}
