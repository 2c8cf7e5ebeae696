/*
 * Exercises connections, queries and field conversion against real Firebird files, made afresh by
 * FixtureDb. The usual path is fixture, SqlConnection from embeddedParams, open, SqlQuery with its
 * text and parameters, open, then fields read from the current row. Rows are put in by the fixture
 * before the connection opens, because the connection itself reads in a read-only transaction.
 * Most of the tests are about values surviving the trip: types, nulls, character sets and the
 * server's own comparison rules.
 */
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/FbResultSet.h"
#include "data/SqlConnection.h"
#include "data/SqlQuery.h"
#include "tests/common/FixtureDb.h"
#include "tests/common/Isql.h"

#include <gtest/gtest.h>

namespace {

// The Database value is a bare path with no host, and no password is given, so the file is reached
// through the embedded engine and no server has to be running.
QStringList embeddedParams(const QString& path)
{
    return {QStringLiteral("User_Name=SYSDBA"), QStringLiteral("SQLDialect=3"), QStringLiteral("Database=") + path};
}

// Catches fb::DatabaseError alone; an exception of another type passes through and fails the test.
// If f throws nothing, the marker text comes back, so a check on the message fails readably.
QString errorText(const std::function<void()>& f)
{
    try {
        f();
    } catch (const fb::DatabaseError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace

// connected() is written as 0 or 1, so "before:0" records that the first handler ran while still
// detached, and "after:1" that the second ran once attached.
TEST(Connection, RunsHandlersAroundTheAttachInOrder)
{
    FixtureDb db;
    SqlConnection con(embeddedParams(db.path()));
    QStringList calls;
    con.beforeConnect = [&] {
        calls << QStringLiteral("before:") + QString::number(con.connected());
    };
    con.afterConnect = [&] { calls << QStringLiteral("after:") + QString::number(con.connected()); };
    con.open();
    EXPECT_EQ(calls, QStringList({"before:0", "after:1"}));
    con.open(); // already open: nothing runs again
    EXPECT_EQ(calls.size(), 2);
}

// The handler's exception must reach the caller of open with its own type. Nothing was attached by
// then, so afterConnect must stay silent.
TEST(Connection, FailingBeforeConnectLeavesItClosed)
{
    FixtureDb db;
    SqlConnection con(embeddedParams(db.path()));
    bool after = false;
    con.beforeConnect = [] { throw std::runtime_error("no configuration"); };
    con.afterConnect = [&] { after = true; };
    EXPECT_THROW(con.open(), std::runtime_error);
    EXPECT_FALSE(con.connected());
    EXPECT_FALSE(after);
}

TEST(Connection, UnknownDatabaseCarriesTheClientText)
{
    SqlConnection con(embeddedParams(QStringLiteral("/nonexistent/folder/none.fdb")));
    QString text = errorText([&] { con.open(); });
    EXPECT_TRUE(text.contains(QStringLiteral("/nonexistent/folder/none.fdb"))) << text.toStdString();
    EXPECT_FALSE(con.connected());
}

// SYSDBA has the right to insert, so the refusal must come from the transaction being read-only
// and not from missing privileges.
TEST(Connection, InsertIsRefusedByTheServer)
{
    FixtureDb db;
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    q.sql() << QStringLiteral("insert into SETOR (COD_SE, NOME_SE) values ('99', 'X')");
    try {
        q.execSql();
        FAIL() << "the insert went through";
    } catch (const fb::DatabaseError& e) {
        // The text is checked as well as the type, since a misspelt column would also raise a
        // DatabaseError and prove nothing.
        EXPECT_NE(std::string(e.what()).find("attempted update during read-only transaction"), std::string::npos)
            << e.what();
    }
}

TEST(Connection, NamedParametersTakeTimestampsAndTexts)
{
    FixtureDb db(R"(
insert into PARAM values ('PRODUTO_TEMPO', 'TEMPO_DECIMAL', 'S');
insert into PARAM values ('PRODUTO_TEMPO', 'OUTRO', 'N');
insert into PRODUCAO_EXPEDIENTE (DATA_PE, SETOR_PE) values ('2026-11-04', '01');
insert into PRODUCAO_EXPEDIENTE (DATA_PE, SETOR_PE) values ('2026-11-05', '02');
insert into PRODUCAO_EXPEDIENTE (DATA_PE, SETOR_PE) values ('2026-11-06', '03');
)");
    SqlConnection con(embeddedParams(db.path()));
    con.open();

    SqlQuery aux(&con);
    // Two rows share the group PRODUTO_TEMPO, so one row with 'S' comes back only if both
    // parameters reach their own place.
    aux.sql() << QStringLiteral("select VALOR_PA from PARAM where GRUPO_PA=:GRUPO and PARAM_PA=:PARAM");
    aux.setParam(QStringLiteral("GRUPO"), fb::Value::text(QStringLiteral("PRODUTO_TEMPO")));
    // Given in lower case while the statement says :PARAM, as parameter names match without regard
    // to case.
    aux.setParam(QStringLiteral("param"), fb::Value::text(QStringLiteral("TEMPO_DECIMAL")));
    aux.open();
    ASSERT_FALSE(aux.eof());
    EXPECT_EQ(aux.fieldByName(QStringLiteral("valor_pa")).asText(), QStringLiteral("S"));
    aux.next();
    EXPECT_TRUE(aux.eof());

    SqlQuery exped(&con);
    // Each << adds one line of the statement. The pieces carry no blanks at their ends, so they
    // rely on a separator being put between them.
    exped.sql() << QStringLiteral("select PE.* from PRODUCAO_EXPEDIENTE PE") << QStringLiteral("where DATA_PE>=:DATA_INI")
                << QStringLiteral("and DATA_PE<=:DATA_FIM") << QStringLiteral("order by DATA_PE");
    const double day = daynum::fromDate(QDate(2026, 11, 5));
    exped.setParam(QStringLiteral("DATA_INI"), fb::Value::timestamp(day));
    // 86399/86400 of a day is 23:59:59, so the range runs from midnight to the last second of 5
    // November and leaves out the rows of the 4th and the 6th.
    exped.setParam(QStringLiteral("DATA_FIM"), fb::Value::timestamp(day + (86399.0 / 86400.0)));
    exped.open();
    QStringList sectors;
    for (; !exped.eof(); exped.next())
        sectors << exped.fieldByName(QStringLiteral("SETOR_PE")).asText();
    EXPECT_EQ(sectors, QStringList({"02"}));

    // Back to the first row runs the statement again.
    exped.first();
    // The loop had run to the end of the rows, so a value here shows that first() brought a
    // current row back.
    EXPECT_EQ(exped.fieldByName(QStringLiteral("DATA_PE")).asDateTime(), day);
}

TEST(Connection, ReadsEveryColumnType)
{
    FixtureDb db(R"(
create table TIPOS (
  C char(4), V varchar(10), S smallint, I integer, B bigint, N numeric(9,2), D decimal(18,4),
  F float, DP double precision, DT date, T time, TS timestamp, BL blob sub_type text, NU integer);
commit;
insert into TIPOS values ('ab', 'texto', -7, 123456, 9000000000, 12.34, -0.0005,
  1.5, 2.25, '2026-11-05', '13:45:30', '2026-11-05 07:30:15', 'um texto longo', null);
)");
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    q.sql() << QStringLiteral("select * from TIPOS");
    q.open();
    ASSERT_FALSE(q.eof());
    auto f = [&](const char* name) { return q.fieldByName(QString::fromLatin1(name)); };
    // Dates are whole day numbers and times are fractions of a day: 13:45:30 is 49530 seconds, and
    // 49530/86400 is about 0.5733. A timestamp is the sum of the two.
    const double day = daynum::fromDate(QDate(2026, 11, 5));

    EXPECT_EQ(f("C").asText(), QStringLiteral("ab")); // blank padding dropped
    EXPECT_EQ(f("V").asText(), QStringLiteral("texto"));
    EXPECT_EQ(f("S").asInteger(), -7);
    EXPECT_EQ(f("I").asFloat(), 123456.0);
    // Above 2147483647, so the value survives only if it is carried in 64 bits throughout.
    EXPECT_EQ(f("B").asInteger(), 9000000000LL);
    EXPECT_EQ(f("N").asText(), QStringLiteral("12.34"));
    EXPECT_DOUBLE_EQ(f("N").asFloat(), 12.34);
    EXPECT_EQ(f("N").asInteger(), 12);
    // The whole part is zero, so the minus sign cannot be taken from it, and the zeros after the
    // point must be filled in to four places.
    EXPECT_EQ(f("D").asText(), QStringLiteral("-0.0005"));
    EXPECT_DOUBLE_EQ(f("F").asFloat(), 1.5);
    EXPECT_EQ(f("F").asInteger(), 2); // half to even
    EXPECT_DOUBLE_EQ(f("DP").asFloat(), 2.25);
    EXPECT_EQ(f("DT").asDateTime(), day);
    EXPECT_DOUBLE_EQ(f("T").asDateTime(), (13 * 3600 + 45 * 60 + 30) / 86400.0);
    EXPECT_DOUBLE_EQ(f("TS").asDateTime(), day + (7 * 3600 + 30 * 60 + 15) / 86400.0);
    EXPECT_EQ(f("BL").asText(), QStringLiteral("um texto longo"));
    // A null also reads as empty text and as 0, so isNull is what tells it from a stored zero.
    EXPECT_TRUE(f("NU").isNull());
    EXPECT_EQ(f("NU").asText(), QString());
    EXPECT_EQ(f("NU").asInteger(), 0);
    // The two lookups differ on an unknown name: findField returns a null pointer, fieldByName
    // throws.
    EXPECT_EQ(q.findField(QStringLiteral("MISSING")), nullptr);
    EXPECT_THROW(f("MISSING"), fb::DatabaseError);
}

// The NONE column is filled with a hexadecimal literal because the script is sent as UTF-8: quoted
// text would have stored UTF-8 bytes there instead.
TEST(Connection, DecodesTextByTheColumnCharacterSet)
{
    // The same name stored under four declared character sets; the NONE
    // column holds the Windows-1252 bytes that the factory's programs write.
    FixtureDb db(R"(
create table NOMES (
  W varchar(30) character set WIN1252, L varchar(30) character set ISO8859_1,
  U varchar(30) character set UTF8, N varchar(30) character set NONE, UC char(16) character set UTF8);
commit;
insert into NOMES values ('João Conceição', 'João Conceição', 'João Conceição',
  x'4A6FE36F20436F6E636569E7E36F', 'João Conceição');
)");
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    q.sql() << QStringLiteral("select * from NOMES");
    q.open();
    // UC is 16 characters wide and the name has 14, so its two padding blanks must be gone for
    // this comparison to hold.
    for (const char* column : {"W", "L", "U", "N", "UC"})
        EXPECT_EQ(q.fieldByName(QString::fromLatin1(column)).asText(), QStringLiteral("João Conceição")) << column;
}

// The connection declares UTF8: whatever the database's character set, an
// accented code sent as a parameter or written in the statement finds its
// row, and the names come back as stored.
TEST(Connection, SpeaksUtf8ToEveryCharacterSet)
{
    struct Caso {
        const char* conjunto;
        QString codigo, nome;
    };
    // Each row uses letters its own set can store. Ł, for instance, appears with UTF8, WIN1250 and
    // ISO8859_2, but not with WIN1252.
    const Caso casos[] = {
        {"UTF8", QStringLiteral("Ç1"), QStringLiteral("Confecção")},
        {"UTF8", QStringLiteral("ŁÓD"), QStringLiteral("Łukasz Żółć")}, // outside Windows-1252
        {"UNICODE_FSS", QStringLiteral("Ç1"), QStringLiteral("João Gonçalves")},
        {"DOS850", QStringLiteral("CAMURÇA"), QStringLiteral("João Gonçalves")},
        {"DOS437", QStringLiteral("Ç1"), QStringLiteral("Peça é")},
        {"DOS860", QStringLiteral("Ç1"), QStringLiteral("Confecção")},
        {"WIN1252", QStringLiteral("CAMURÇA"), QStringLiteral("Confecção")},
        {"WIN1250", QStringLiteral("ŁÓD"), QStringLiteral("Łukasz")},
        {"ISO8859_1", QStringLiteral("Ç1"), QStringLiteral("Confecção")},
        {"ISO8859_2", QStringLiteral("ŁÓD"), QStringLiteral("Łukasz")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conjunto);
        // The script goes in as UTF-8 and the server converts it to the database's set on storing,
        // so the bytes on disk differ from case to case while the expected text does not.
        FixtureDb db(QStringLiteral("create table T (C varchar(10), N varchar(30));\ncommit;\n"
                                    "insert into T values (%1, %2);")
                         .arg(sqlQuoted(c.codigo), sqlQuoted(c.nome)),
                     QString::fromLatin1(c.conjunto));
        SqlConnection con(embeddedParams(db.path()));
        con.open();
        SqlQuery q(&con);
        q.sql() << QStringLiteral("select N from T where C = :C");
        q.setParam(QStringLiteral("C"), fb::Value::text(c.codigo));
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asText(), c.nome);
        q.close();
        // The same query is used again with the code written into the statement. Assigning
        // replaces the old text, where << would have added to it.
        q.sql() = QStringList{QStringLiteral("select N from T where C = ") + sqlQuoted(c.codigo)};
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName(QStringLiteral("N")).asText(), c.nome);
    }
}

// A column of NONE holds the bytes the factory's programs wrote (Windows-1252)
// and is read and looked up by them; a text set against a number column is
// converted by the server, as a sub-select's comparison would be.
TEST(Connection, TextParametersCompareAsTheColumnDoes)
{
    FixtureDb db(R"(
create table T (N varchar(10) character set NONE, I integer, U varchar(10) character set UTF8 collate UNICODE_CI_AI);
commit;
insert into T values (x'C731', 123, 'Camurça');
)",
                 QStringLiteral("UTF8"));
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    // The query is still open from the previous count, so it is closed before its text is
    // replaced. count(*) gives one row even when nothing matches, so value(0) can be read without
    // testing eof.
    auto conta = [&](const char* where, const QString& valor) {
        q.close();
        q.sql() = QStringList{QStringLiteral("select count(*) from T where ") + QString::fromLatin1(where)};
        q.setParam(QStringLiteral("V"), fb::Value::text(valor));
        q.open();
        return q.value(0).asInteger();
    };
    // Matches only if the parameter arrives as the Windows-1252 bytes stored in the column; the
    // UTF-8 form of Ç takes two bytes and would find nothing.
    EXPECT_EQ(conta("N = :V", QStringLiteral("Ç1")), 1);
    // As text "0123" and "123" differ; the row is found because the server turns the parameter
    // into a number.
    EXPECT_EQ(conta("I = :V", QStringLiteral("0123")), 1);
    // UNICODE_CI_AI ignores case and accents, so CAMURCA finds Camurça.
    EXPECT_EQ(conta("U = :V", QStringLiteral("CAMURCA")), 1);
    // Trailing blanks do not count in the comparison. With three of them the text is 10 characters
    // long, which just fits the column.
    EXPECT_EQ(conta("U = :V", QStringLiteral("camurça   ")), 1);
    q.close();
    q.sql() = QStringList{QStringLiteral("select N from T")};
    q.open();
    EXPECT_EQ(q.value(0).asText(), QStringLiteral("Ç1"));
}

// Firebird stores unquoted names in upper case, so the lower-case select list still yields columns
// named in upper case, and each spelling here must reach them.
TEST(Connection, ColumnNamesMatchWithoutRegardToCase)
{
    FixtureDb db("insert into SETOR values ('01', 'Costura', 1, '02');");
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    q.sql() << QStringLiteral("select s.cod_se, s.setor_agrup_se from setor s");
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("setor_agrup_se")).asText(), QStringLiteral("02"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("SETOR_AGRUP_SE")).asText(), QStringLiteral("02"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Cod_Se")).asText(), QStringLiteral("01"));
}

// The query is open on an unread row when its connection goes. It must become inactive, and
// opening it again must raise an error and not attach anew behind the caller's back.
TEST(Connection, ClosingTheConnectionClosesItsQueries)
{
    FixtureDb db("insert into SETOR values ('01', 'Costura', 1, '01');");
    SqlConnection con(embeddedParams(db.path()));
    con.open();
    SqlQuery q(&con);
    q.sql() << QStringLiteral("select * from SETOR");
    q.open();
    con.close();
    EXPECT_FALSE(q.active());
    EXPECT_THROW(q.open(), fb::DatabaseError);
}

