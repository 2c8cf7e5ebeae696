// The unit labels grouped by the program: the same records, in the same
// order, as the database's GROUP BY gives them, for each kind of key column
// the program groups itself; the grouped statement wherever it cannot.
#include "calc/EtiquetasAgrupadas.h"
#include "calc/FormaConsultas.h"
#include "calc/SourceStatements.h"
#include "calc/TabelasConsulta.h"
#include "data/FbValue.h"
#include "data/SqlConnection.h"
#include "data/SqlQuery.h"
#include "tests/common/FixtureDb.h"

#include <gtest/gtest.h>

namespace {

// The labels and the tables they look up made anew, with the types given to
// the codes of the sectors, to the other texts (employees, products), to
// the ticket numbers and to the moment.
QString tabelas(const QString& setor, const QString& texto, const QString& numero = QStringLiteral("integer"),
                const QString& momento = QStringLiteral("timestamp"))
{
    return QStringLiteral("drop table CODCXUNIT;\ndrop table SETOR;\ndrop table TABELA;\ndrop table PRODUTO_TEMPO;\n"
                          "commit;\n"
                          "create table SETOR (COD_SE %1, NOME_SE varchar(40), ORDEM_SE integer, SETOR_AGRUP_SE %1);\n"
                          "create table TABELA (NUM_TA varchar(3), COD_TA %2, DESC_TA varchar(60));\n"
                          "create table PRODUTO_TEMPO (PRODUTO_PT %2, SETOR_PT %1, TEMPO_PT numeric(15,4));\n"
                          "create table CODCXUNIT (COD_CX varchar(20) not null primary key, PROG_CX %3, "
                          "FICHA_CX %3, SETOR_CX %1, DTBAIXA_CX %4, FUNCIONARIO_CX %2, PROD_CX %2);\n"
                          "commit;\n")
        .arg(setor, texto, numero, momento);
}

// Labels over every pairing of awkward keys, a few of them repeated (a group
// of several labels): nulls, negative numbers, trailing blanks and control
// characters, letters of both cases, accents, and moments a tick apart.
QString etiquetas(const QStringList& textos, bool setorNumerico = false)
{
    const QStringList progs = {"null", "-5", "1", "2", "1000000"};
    const QStringList fichas = {"null", "0", "7", "-1"};
    const QStringList momentos = {"'2026-11-04 10:00:00'", "'2026-11-04 10:00:00.0001'", "'2026-11-04 09:59:59'",
                                  "'2026-11-05 00:00:00'"};
    QStringList valores = {"null"};
    for (const QString& t : textos)
        valores << QLatin1Char('\'') + QString(t).replace("'", "''") + QLatin1Char('\'');
    const QStringList setores = setorNumerico ? QStringList{"3", "-2", "10", "1"} : valores.mid(2);
    QString sql;
    for (int i = 0, repetidas = 0; i < 400; ++i) {
        const int k = i - repetidas;
        sql += QStringLiteral("insert into CODCXUNIT values ('C%1', %2, %3, %4, %5, %6, %7);\n")
                   .arg(i)
                   .arg(progs[(k * 7) % progs.size()], fichas[(k * 5) % fichas.size()],
                        setores[(k * 3) % setores.size()], momentos[(k * 11) % momentos.size()],
                        valores[(k * 13) % valores.size()],
                        valores[(k * 17) % valores.size()]);
        if (i % 9 == 0)
            ++repetidas; // the next label repeats this one's keys
    }
    return sql + QStringLiteral("commit;\n");
}

// A record as text: its keys, its quantity, its names and time.
QString linha(const RegistroFonte& r, const QString& ticket)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(ticket, *r.setor, QString::number(r.dateTime, 'g', 17), *r.funcionario, *r.prod)
        .arg(r.qtde)
        .arg(*r.nomeSetor, *r.nomeFuncionario)
        .arg(r.tempo);
}

struct Leitura {
    FormaConsultas forma;
    QStringList doPrograma, doServidor;
};

Leitura ler(const FixtureDb& db, bool setorNumerico = false)
{
    SqlConnection con({"User_Name=SYSDBA", "SQLDialect=3", "Database=" + db.path()});
    con.open();
    Leitura l;
    l.forma = lerFormaConsultas(con);
    if (!l.forma.etiquetasNoPrograma)
        return l;
    TabelasConsulta consultas;
    consultas.ler(con, {});
    FiltrosFonte filtros;
    filtros.setoresNumericos = setorNumerico;
    const auto abrir = [&](SqlQuery& q, bool umaAUma) {
        q.sql() = sourcesql::codCxUnitSetor(filtros, true, umaAUma);
        q.setParam(QStringLiteral("DATA_INI"), fb::Value::timestamp(46330.0));
        q.setParam(QStringLiteral("DATA_FIM"), fb::Value::timestamp(46331.99));
        q.open();
    };
    SqlQuery umaAUma(&con);
    abrir(umaAUma, true);
    EtiquetasAgrupadas e(umaAUma, l.forma.ordemEtiquetas, consultas);
    for (; !umaAUma.eof(); umaAUma.next())
        e.ler();
    umaAUma.close();
    const std::int64_t registros = e.agrupar();
    e.percorrer([&](const RegistroFonte& r) { l.doPrograma << linha(r, e.ticket()); });
    EXPECT_EQ(registros, l.doPrograma.size());

    SqlQuery agrupada(&con);
    abrir(agrupada, false);
    LeitorFonte leitor(agrupada, sourcesql::kEstagios[2], &consultas);
    for (; !agrupada.eof(); agrupada.next())
        l.doServidor << linha(leitor.ler(), leitor.ticket());
    return l;
}

// A few of the keys found in the look-up tables (sector 'A' only where the
// sectors' codes are texts).
QString consultas(bool setorNumerico)
{
    QString sql = QStringLiteral("insert into SETOR values ('3', 'Tres', 3, '3');\n"
                                 "insert into TABELA values ('38', 'a', 'Ana');\n"
                                 "insert into TABELA values ('38', '3', 'Tres');\n"
                                 "insert into PRODUTO_TEMPO values ('B', '3', 0.5);\n");
    if (!setorNumerico)
        sql += QStringLiteral("insert into SETOR values ('A', 'Corte A', 1, 'A');\n"
                              "insert into PRODUTO_TEMPO values ('B', 'A', 1.25);\n");
    return sql + QStringLiteral("commit;\n");
}

} // namespace

TEST(EtiquetasAgrupadas, TheProgramGroupsTheLabelsAsTheDatabaseListsThem)
{
    // Each set's own order: WIN1252 by its bytes with a shorter text first,
    // UTF8 by code points with blanks padding the shorter (a tab before
    // the end of a text), whole numbers by value.
    const QStringList latinos = {"",  "A",  "A ", "A\t", "A!", "a", "B", "Ã", "ÿ", "µ", "AB", "Z z"};
    const struct {
        const char* nome;
        QString tipos;
        QStringList textos;
        bool setorNumerico;
        OrdemColuna::Tipo ordem;
    } casos[] = {
        {"WIN1252", tabelas("varchar(6)", "varchar(6)"), latinos + QStringList{"€", "Œ", "‰"}, false,
         OrdemColuna::TextoBytes},
        {"ISO8859_1", tabelas("varchar(6) character set ISO8859_1", "varchar(6) character set ISO8859_1"), latinos,
         false, OrdemColuna::TextoBytes},
        {"UTF8", tabelas("varchar(6) character set UTF8", "varchar(6) character set UTF8"),
         latinos + QStringList{"€", "😀", "\uFFFD", "\uFB00", "A😀", "A\uFFFD"}, false, OrdemColuna::TextoUnicode},
        {"whole-number codes", tabelas("integer", "varchar(6)", "bigint"), latinos, true, OrdemColuna::TextoBytes},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureDb db(c.tipos + consultas(c.setorNumerico));
        db.exec(etiquetas(c.textos, c.setorNumerico));
        const Leitura l = ler(db, c.setorNumerico);
        ASSERT_TRUE(l.forma.etiquetasNoPrograma);
        EXPECT_EQ(l.forma.ordemEtiquetas.prod.tipo, c.ordem);
        EXPECT_EQ(l.forma.ordemEtiquetas.setor.tipo, c.setorNumerico ? OrdemColuna::Inteiro : c.ordem);
        ASSERT_GT(l.doServidor.size(), 200);
        EXPECT_LT(l.doServidor.size(), 400); // some labels grouped
        EXPECT_EQ(l.doPrograma, l.doServidor);
    }
}

TEST(EtiquetasAgrupadas, KeysTheProgramCannotOrderLeaveTheGroupingToTheDatabase)
{
    const struct {
        const char* nome;
        QString sql;
    } casos[] = {
        {"a ticket number with decimals", tabelas("varchar(6)", "varchar(6)", "numeric(9, 2)")},
        {"a set the program does not order",
         tabelas("varchar(6) character set UNICODE_FSS", "varchar(6) character set UNICODE_FSS")},
        {"a moment kept as text", tabelas("varchar(6)", "varchar(6)", "integer", "varchar(30)")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureDb db(c.sql);
        SqlConnection con({"User_Name=SYSDBA", "SQLDialect=3", "Database=" + db.path()});
        con.open();
        const FormaConsultas f = lerFormaConsultas(con);
        EXPECT_TRUE(f.etiquetasEnxutas); // the look-ups still joined in memory
        EXPECT_FALSE(f.etiquetasNoPrograma);
    }
}
