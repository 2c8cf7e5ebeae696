/*
 * Asks the database about the tables and columns that the source statements read: which tables the
 * user may not select from, whether the column types suit the calculation, and which sources are
 * really views. The type check reads all the column types once and sorts what it finds into
 * refusals, which make conferirTiposFontes fail, and warnings, which are only handed back. The
 * other functions each stand alone and query the system tables or the sources directly. All of
 * them work on the caller's connection.
 */
#include "app/LeituraFontes.h"

#include "calc/SourceStatements.h"
#include "calc/TiposColunas.h"
#include "data/DatabaseError.h"
#include "data/SqlConnection.h"
#include "data/SqlQuery.h"

#include <QMap>

#include <span>

QStringList tabelasSemLeitura(SqlConnection& con)
{
    QStringList negadas;
    for (const QString& tabela : sourcesql::kTabelasLidas) {
        SqlQuery q(&con);
        // The false condition leaves nothing to count, yet the statement still needs the right to
        // select from the table.
        q.sql() = QStringList{QStringLiteral("select count(*) from %1 where 1 = 0").arg(tabela)};
        try {
            q.open();
            q.close();
        } catch (const fb::DatabaseError& e) {
            // Only a missing permission is collected; another failure, such as a lost connection,
            // says nothing about this table's rights and ends the whole check.
            if (e.causa() != CausaFalha::SemPermissao)
                throw;
            negadas << tabela;
        }
    }
    return negadas;
}

namespace {

// Codes that the program matches as text in memory (a production record to
// its shift row, a sector to its grouping sector, its product times and its
// ticket-change time): all text, or all whole numbers, as the database
// itself would match them. Text against a number would not match "8" to
// "008" where the database does. True when they are whole numbers.
bool codigosDeUmTipo(const QMap<QString, TipoColuna>& tipos, const QStringList& colunas, const char* oQue,
                     QStringList& recusas)
{
    // Columns are sorted into the two lists with their type names, so that the message about a
    // mixture can show which column is on which side.
    QStringList textos, numeros;
    for (const QString& c : colunas) {
        const auto t = tipos.find(c);
        // A column that the database did not report is passed over here, neither refused nor
        // counted for a side.
        if (t == tipos.end())
            continue;
        if (t->texto())
            textos << QStringLiteral("%1 (%2)").arg(c, t->nome());
        else if (t->inteiro())
            numeros << QStringLiteral("%1 (%2)").arg(c, t->nome());
        else
            recusas << QStringLiteral("A coluna %1 é %2: um código de %3 deve ser texto (CHAR ou VARCHAR) ou um "
                                      "número inteiro.")
                           .arg(c, t->nome(), QString::fromUtf8(oQue));
    }
    // One numeric column against one text column is enough for a refusal: the number 8 becomes the
    // text "8" and would miss a "008" in the other table.
    if (!textos.isEmpty() && !numeros.isEmpty())
        recusas << QStringLiteral("Os códigos de %1 não têm um só tipo: %2 são números e %3 são texto. O programa "
                                  "liga as tabelas pelo texto do código, e \"8\" não seria \"008\": os números "
                                  "dariam errados. Os códigos de %1 precisam ser todos texto ou todos "
                                  "números inteiros.")
                       .arg(QString::fromUtf8(oQue), numeros.join(QStringLiteral(", ")),
                            textos.join(QStringLiteral(", ")));
    // Also true for a mixture, so the answer means something only while recusas stays empty; with
    // no whole-number column found it is false.
    return !numeros.isEmpty();
}

// The texts the statements read besides the roles' columns: names,
// products and the operation's code.
const char* const kOutrosTextos[] = {
    "SETOR.NOME_SE",       "TABELA.DESC_TA", "TABELA.COD_TA", "ITENSPV.PROD_IT", "PRODUTO_TEMPO.PRODUTO_PT",
    "CODCXUNIT.PROD_CX",   "PRODUCAO_OPERACAO_SETOR.OPERACAO_PS", "PRODUCAO_SETOR.HORASAIDA_PS",
};

// The connection speaks UTF8 and the server converts every text of a
// declared character set; a column of NONE or OCTETS declares none, and its
// bytes are read as Windows-1252, the code page of the programs that write
// the factory's database.
void textosSemConjunto(const QMap<QString, TipoColuna>& tipos, QStringList& avisos)
{
    QStringList colunas;
    for (const sourcesql::ColunaFonte& c : sourcesql::kColunas)
        colunas << c.nome();
    for (const char* c : kOutrosTextos)
        colunas << QString::fromLatin1(c);
    // A column may stand in both lists; without this it would be warned about twice.
    colunas.removeDuplicates();
    for (const QString& c : colunas) {
        const auto t = tipos.find(c);
        // Here 0 is NONE and 1 is OCTETS, as the message below names them; text columns with
        // another set need no warning.
        if (t == tipos.end() || !t->texto() || (t->conjunto != 0 && t->conjunto != 1))
            continue;
        avisos << QStringLiteral("A coluna %1 não declara conjunto de caracteres (%2): seu texto é lido como "
                                 "Windows-1252. Se quem a grava usa outro, os acentos aparecem trocados.")
                      .arg(c, t->conjunto == 0 ? QStringLiteral("NONE") : QStringLiteral("OCTETS"));
    }
}

} // namespace

TiposFontes conferirTiposFontes(SqlConnection& con)
{
    try {
        TiposFontes tipos = lerTiposFontes(con);
        // All the refusals go into one exception, one per line, so that every wrong column is seen
        // at once. Warnings alone do not fail the check.
        if (!tipos.recusas.isEmpty())
            throw fb::DatabaseError(tipos.recusas.join(QLatin1Char('\n')).toStdString(), 0, {}, {},
                                    CausaFalha::TipoColuna);
        return tipos;
    } catch (...) {
        // Reached by the refusal thrown above as well as by a failed query. A closed connection is
        // what makes executarGeracao attach again, whereas one left open would be taken as ready.
        con.close();
        throw;
    }
}

QString conjuntoDoBanco(SqlConnection& con)
{
    SqlQuery q(&con);
    q.sql() = QStringList{QStringLiteral("select RDB$CHARACTER_SET_NAME from RDB$DATABASE")};
    q.open();
    // RDB$DATABASE holds exactly one row, so the value is read without testing for the end. The
    // trimming also turns a name of blanks into an empty one, reported as NONE.
    const QString nome = q.value(0).asText().trimmed();
    return nome.isEmpty() ? QStringLiteral("NONE") : nome;
}

TiposFontes lerTiposFontes(SqlConnection& con)
{
    // A single reading serves all the checks below, which look their columns up in this map and
    // add to the same lists without stopping at the first problem.
    const QMap<QString, TipoColuna> tipos = lerTiposColunas(con, sourcesql::kTabelasLidas);

    TiposFontes r;
    using sourcesql::PapelColuna;
    r.funcionariosNumericos =
        codigosDeUmTipo(tipos, sourcesql::colunasDoPapel(PapelColuna::CodigoFuncionario), "funcionário", r.recusas);
    r.setoresNumericos = codigosDeUmTipo(tipos, sourcesql::colunasDoPapel(PapelColuna::CodigoSetor), "setor", r.recusas);
    for (const QString& c : sourcesql::colunasDoPapel(PapelColuna::Relogio)) {
        const auto t = tipos.find(c);
        // Code 13 is the TIME that the message asks for. For text only the type is checked here,
        // not whether the values read as "hh:mm".
        if (t != tipos.end() && !t->texto() && t->codigo != 13)
            r.recusas << QStringLiteral("A coluna %1 é %2: um horário do expediente deve ser TIME ou texto "
                                        "\"hh:mm\" (ou \"hh:mm:ss\").")
                             .arg(c, t->nome());
    }
    for (const QString& c : sourcesql::colunasDoPapel(PapelColuna::Saida)) {
        const auto t = tipos.find(c);
        // Codes 35 and 29 pass in silence, 12 is a DATE and passes with a warning, and everything
        // else, text included, is refused.
        if (t == tipos.end() || t->codigo == 35 || t->codigo == 29)
            continue;
        if (t->codigo == 12)
            r.avisos << QStringLiteral("A coluna %1 é DATE, sem a hora: cada registro conta às 00:00, e as horas "
                                       "extras e o relógio do dia não podem ser separados (o total do dia e do mês "
                                       "fica certo). O esperado é TIMESTAMP.")
                            .arg(c);
        else
            r.recusas << QStringLiteral("A coluna %1 é %2: a saída deve ser TIMESTAMP (ou DATE).").arg(c, t->nome());
    }
    for (const QString& c : sourcesql::colunasDoPapel(PapelColuna::Quantidade)) {
        const auto t = tipos.find(c);
        if (t != tipos.end() && !t->numero())
            r.recusas << QStringLiteral("A coluna %1 é %2: deve ser um número.").arg(c, t->nome());
    }
    textosSemConjunto(tipos, r.avisos);
    return r;
}

OrigemColuna origemColuna(SqlConnection& con, const QString& tabela, const QString& coluna)
{
    OrigemColuna o{{}, tabela, coluna};
    // Follows a view over a view down to the table, one level per pass. For V1 over V2 over T, the
    // first pass moves to V2, the second to T, and the third finds that T is no view and returns
    // it with V1 as the view. The limit lets up to 15 views in a chain resolve; a longer one ends
    // as not found.
    for (int nivel = 0; nivel < 16; ++nivel) {
        SqlQuery visao(&con);
        visao.sql() = QStringList{QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = '%1' "
                                                 "and RDB$VIEW_BLR is not null")
                                      .arg(o.tabela)};
        visao.open();
        const bool eVisao = visao.value(0).asInteger() > 0;
        visao.close();
        // On the first pass this returns the caller's own names with an empty visao. A name that
        // the database does not know also counts zero and comes back the same way.
        if (!eVisao)
            return o;
        // Set once, so the result names the view that the caller asked about and not an inner one.
        if (o.visao.isEmpty())
            o.visao = o.tabela;
        // The view's column, by its context, to the relation and field it
        // comes from.
        SqlQuery base(&con);
        // The context tells apart the relations a view joins; matching on the view's name alone
        // would pair the column with every one of them.
        base.sql() = QStringList{QStringLiteral(
            "select vr.RDB$RELATION_NAME, rf.RDB$BASE_FIELD from RDB$RELATION_FIELDS rf "
            "join RDB$VIEW_RELATIONS vr on vr.RDB$VIEW_NAME = rf.RDB$RELATION_NAME "
            "and vr.RDB$VIEW_CONTEXT = rf.RDB$VIEW_CONTEXT "
            "where rf.RDB$RELATION_NAME = '%1' and rf.RDB$FIELD_NAME = '%2'")
                                     .arg(o.tabela, o.coluna)};
        base.open();
        const QString tabelaBase = base.eof() ? QString() : base.value(0).asText();
        const QString colunaBase = base.eof() ? QString() : base.value(1).asText();
        base.close();
        // A column without a base field, such as one the view computes, has no single origin: the
        // view is still named, but table and column come back empty.
        if (tabelaBase.isEmpty() || colunaBase.isEmpty())
            return {o.visao, {}, {}};
        o.tabela = tabelaBase;
        o.coluna = colunaBase;
    }
    return {o.visao, {}, {}};
}

QStringList fontesEmVisoes(SqlConnection& con)
{
    QStringList visoes;
    for (const QString& tabela : sourcesql::kTabelasLidas) {
        SqlQuery q(&con);
        // The left join keeps a row for a view even when no relation is listed for it, so no row
        // at all means that the source is not a view.
        q.sql() = QStringList{QStringLiteral("select trim(vr.RDB$RELATION_NAME) from RDB$RELATIONS r "
                                             "left join RDB$VIEW_RELATIONS vr on vr.RDB$VIEW_NAME = r.RDB$RELATION_NAME "
                                             "where r.RDB$RELATION_NAME = '%1' and r.RDB$VIEW_BLR is not null")
                                  .arg(tabela)};
        q.open();
        QStringList bases;
        // Must be taken before the loop, which always leaves the query at its end.
        const bool visao = !q.eof();
        for (; !q.eof(); q.next())
            if (const QString b = q.value(0).asText(); !b.isEmpty() && !bases.contains(b))
                bases << b;
        q.close();
        // A view V over A and B gives "V, visão de A, B"; plain tables add nothing, so an empty
        // list means that no source is a view.
        if (visao)
            visoes << (bases.isEmpty() ? QStringLiteral("%1, visão").arg(tabela)
                                       : QStringLiteral("%1, visão de %2").arg(tabela, bases.join(QStringLiteral(", "))));
    }
    return visoes;
}
