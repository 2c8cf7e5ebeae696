/*
 * Checks the SQL that the data module builds and sends, and the dump files in which it leaves the
 * text of those statements. The database tests build a Factory and open one statement or run
 * GerarCdsEficiencia, with filters set on f.dm beforehand where clauses are the subject. They then
 * compare the bytes in f.folder, or the query's sql() lines, with a written-out text. The
 * permission tests need no database: they call gravarArquivo in a forked child. The last test
 * checks how a period's dates become timestamps.
 */
#include "calc/TPeriodoProducao.h"
#include "data/ArquivoGravado.h"
#include "data/DatabaseError.h"
#include "data/Log.h"
#include "data/Platform.h"
#include "tests/calc/Factory.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace rows;

namespace {

// A file that is missing or cannot be opened gives empty bytes, so a comparison with an expected
// text fails instead of crashing.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each line gets its CR LF, the last one too, so an expected text without the closing line break
// does not match the file.
QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// The filters of both dump tests, and the clauses they give the production
// and the unit label statements.
void filtrar(TdmMarvessa& dm)
{
    // The number picks the kind of clause and the text is its list, already quoted: here 0 gives
    // IN ('001','002').
    dm.setApenasExcetoFuncionarios({0, "'001','002'"});
    // Choice 5 excludes. The clause adds "OR ... IS NULL" because in SQL a null sector compared
    // with NOT IN is unknown, and rows without a sector would drop out of the result.
    dm.setApenasExcetoSetor({5, "'09'"});
    // This list comes unquoted and the program quotes each item. Only the production statement
    // takes it: the cutting and label texts expected below have no such clause.
    dm.setExcetoSetoresProducao("01, 05");
}
// In the order the statement is put together: period, employees, sectors, excluded production
// sectors. Both forms of the statement share these lines and differ only in the columns selected.
const QStringList kClausulasProducao = {
    "from PRODUCAO_SETOR PS",
    "where DTSAIDA_PS BETWEEN :DATA_INI AND :DATA_FIM",
    " and PS.FUNCIONAR_PS IN ('001','002')",
    " and ((PS.SETOR_PS NOT IN ('09')) OR (PS.SETOR_PS IS NULL))",
    " and ((PS.SETOR_PS NOT IN ('01', '05')) OR (PS.SETOR_PS IS NULL))"};
// GROUP BY has to stay last, because the test of the lighter form cuts off the final line to get
// the ungrouped statement.
const QStringList kClausulasEtiquetas = {
    "from CODCXUNIT CX",
    "where CX.dtbaixa_cx BETWEEN :DATA_INI AND :DATA_FIM",
    "AND CX.setor_cx <> '' AND CX.setor_cx IS NOT NULL",
    " AND CX.funcionario_cx IN ('001','002')",
    " and ((CX.setor_cx NOT IN ('09')) OR (CX.setor_cx IS NULL))",
    "GROUP BY CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx"};

} // namespace

// The form in which the server itself looks up names, order and times by subselects. Files are
// compared byte for byte, so leading blanks and line breaks count as much as the words.
TEST(Statements, DumpFilesHoldTheStatementsWithTheirClauses)
{
    Factory f(sector("01", "Corte", 1, "01"));
    filtrar(f.dm);
    // Has to be set before the run, since the default is the form with the look-ups joined in
    // memory.
    f.dm.setConsultasOriginais(true);
    f.dm.GerarCdsEficiencia();

    const QString dir = f.folder.path() + "/";
    EXPECT_EQ(fileBytes(dir + "sqlProdSetor.sql"),
              crlf(QStringList{"select PROG_PS, FICHA_PS, SETOR_PS, DTSAIDA_PS, HORASAIDA_PS, QTDE_PS, FUNCIONAR_PS,",
                    "   (select max(PROD_IT) from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) as PROD,",
                    "   (select TEMPO_PT from PRODUTO_TEMPO PT where PT.PRODUTO_PT = (select first 1 PROD_IT from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) and SETOR_PT = PS.SETOR_PS) as TEMPO,",
                    "   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = PS.FUNCIONAR_PS) as NOME_FUNCIONARIO,",
                    "   (select NOME_SE from SETOR where COD_SE = PS.SETOR_PS) as NOME_SETOR,",
                    "   (select ORDEM_SE from SETOR where COD_SE = PS.SETOR_PS) as ORDEM_SETOR"} +
                   kClausulasProducao));
    // Times come from the die (FACA) rather than from PRODUTO_TEMPO. Of the three filters only
    // employees and sectors reach this statement.
    EXPECT_EQ(fileBytes(dir + "sqlCorteSetor.sql"),
              crlf({"select FCAS.setor_fs, FCAS.data_saida_fs, FCAS.funcionario_fs,",
                    "   FC.qtde_tot_fc as QTDE,",
                    "   F2.tempo_producao_fc as TEMPO,",
                    "   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = FCAS.funcionario_fs) as NOME_FUNCIONARIO,",
                    "   (select NOME_SE from SETOR where COD_SE = FCAS.setor_fs) as NOME_SETOR,",
                    "   (select ORDEM_SE from SETOR where COD_SE = FCAS.setor_fs) as ORDEM_SETOR",
                    "from  FICHA_CORTE_ATU_SETOR FCAS",
                    "left join FICHA_CORTE FC ON FCAS.id_ficha_corte_fs = FC.id_fc",
                    "left join FICHA_CORTE_PROGRAMACOES FCPROG on FCPROG.id_ficha_corte_fp = FC.id_fc",
                    "left join FACA F2 ON F2.cod_fc = FC.faca_fc",
                    "where FCAS.data_saida_fs BETWEEN :DATA_INI AND :DATA_FIM",
                    " and FCAS.funcionario_fs IN ('001','002')",
                    " and ((FCAS.setor_fs NOT IN ('09')) OR (FCAS.setor_fs IS NULL))",
                    "group by FCAS.setor_fs, FCAS.data_saida_fs, FC.qtde_tot_fc, FCAS.funcionario_fs,",
                    " F2.tempo_producao_fc, FCAS.id_ficha_corte_fs"}));
    // Each row is a group of equal labels, with COUNT(*) as its quantity.
    EXPECT_EQ(fileBytes(dir + "sqlCodCxUnitSetor.sql"),
              crlf(QStringList{"select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx, COUNT(*) AS QTDE,",
                    "   (select TEMPO_PT from PRODUTO_TEMPO PT where PT.PRODUTO_PT = CX.prod_cx and SETOR_PT = CX.setor_cx) as TEMPO,",
                    "   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = CX.funcionario_cx) as NOME_FUNCIONARIO,",
                    "   (select NOME_SE from SETOR where COD_SE = CX.setor_cx) as NOME_SETOR,",
                    "   (select ORDEM_SE from SETOR where COD_SE = CX.setor_cx) as ORDEM_SETOR"} +
                   kClausulasEtiquetas));
    // Read from the query, not from a file. This statement takes the period and the sector filter,
    // but not the employee filter.
    EXPECT_EQ(f.dm.sqlProdExped.sql(),
              QStringList({"select PE.* from PRODUCAO_EXPEDIENTE PE", "where DATA_PE>=:DATA_INI",
                           "and DATA_PE<=:DATA_FIM", " and ((PE.SETOR_PE NOT IN ('09')) OR (PE.SETOR_PE IS NULL))"}));
}

// By default the look-ups are joined in memory: the files hold the
// statements the server was sent, with the same clauses.
TEST(Statements, DumpFilesHoldTheLighterStatementsActuallySent)
{
    Factory f(sector("01", "Corte", 1, "01"));
    filtrar(f.dm);
    f.dm.GerarCdsEficiencia();
    // Checked before the texts, so that a run that took the other form is reported as that and not
    // just as a long difference between two statements.
    EXPECT_TRUE(f.dm.UltimaFormaConsultas().producaoEnxuta);
    EXPECT_TRUE(f.dm.UltimaFormaConsultas().etiquetasEnxutas);

    const QString dir = f.folder.path() + "/";
    // Two product columns, because the two look-ups choose differently: for a ticket with items A
    // and B, PROD is B by max, while PROD_DO_TEMPO is whichever row comes first and may be A. The
    // time belongs to the second, as in the subselect of the original form.
    EXPECT_EQ(fileBytes(dir + "sqlProdSetor.sql"),
              crlf(QStringList{"select PROG_PS, FICHA_PS, SETOR_PS, DTSAIDA_PS, HORASAIDA_PS, QTDE_PS, FUNCIONAR_PS,",
                    "   (select max(PROD_IT) from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) as PROD,",
                    "   (select first 1 PROD_IT from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) as PROD_DO_TEMPO"} +
                   kClausulasProducao));
    // The labels one by one, the program grouping them.
    EXPECT_TRUE(f.dm.UltimaFormaConsultas().etiquetasNoPrograma);
    // No COUNT(*) and no GROUP BY: mid(0, 5) keeps five of the six clause lines.
    EXPECT_EQ(fileBytes(dir + "sqlCodCxUnitSetor.sql"),
              crlf(QStringList{"select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx"} +
                   kClausulasEtiquetas.mid(0, kClausulasEtiquetas.size() - 1)));
    // Side by side too, on the fetch's attachment.
    QFile::remove(dir + "sqlCodCxUnitSetor.sql");
    // The file was removed first because both modes write the same text: a file left by the run
    // before would satisfy the check below.
    f.dm.setConsultasParalelas(true);
    f.dm.GerarCdsEficiencia();
    EXPECT_EQ(fileBytes(dir + "sqlCodCxUnitSetor.sql"),
              crlf(QStringList{"select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx"} +
                   kClausulasEtiquetas.mid(0, kClausulasEtiquetas.size() - 1)));
    f.dm.setConsultasParalelas(false);
    // The look-ups that replace the subselects share one file, which is why each ends with a
    // semicolon here.
    EXPECT_EQ(fileBytes(dir + "sqlConsultas.sql"),
              crlf({"select COD_SE, NOME_SE as NOME_SETOR, ORDEM_SE as ORDEM_SETOR from SETOR;",
                    "select COD_TA, DESC_TA as NOME_FUNCIONARIO from TABELA where NUM_TA='38';",
                    "select first 100001 PRODUTO_PT, SETOR_PT, TEMPO_PT from PRODUTO_TEMPO;"}));
}

// Opens the statements one at a time, without GerarCdsEficiencia, and looks at the last line,
// where the newest clause lands.
TEST(Statements, ClausesAppearOnlyWhenTheirListIsGiven)
{
    Factory f(sector("01", "Corte", 1, "01"));
    f.dm.setApenasExcetoFuncionarios({1, ""});
    f.dm.setApenasExcetoSetor({0, "'01'"});
    f.dm.AbrirSqlProdSetor();
    // Six lines of columns, from, where, and one sector clause make nine; the employee filter adds
    // none. Six column lines also mean that the direct call builds the form with subselects.
    EXPECT_EQ(f.dm.sqlProdSetor.sql().size(), 9);
    EXPECT_EQ(f.dm.sqlProdSetor.sql().last(), " and PS.SETOR_PS IN ('01')");
    // Nothing between two commas still counts as an item and becomes ''. The sector filter set
    // above stays in force, but its clause comes before this one.
    f.dm.setExcetoSetoresProducao("01,,02");
    f.dm.AbrirSqlProdSetor();
    EXPECT_EQ(f.dm.sqlProdSetor.sql().last(), " and ((PS.SETOR_PS NOT IN ('01', '', '02')) OR (PS.SETOR_PS IS NULL))");
    // A blank separates items just as a comma does, yet a comma followed by a blank, as in "01,
    // 05" above, separates only once.
    f.dm.setExcetoSetoresProducao("01 02");
    f.dm.AbrirSqlProdSetor();
    EXPECT_EQ(f.dm.sqlProdSetor.sql().last(), " and ((PS.SETOR_PS NOT IN ('01', '02')) OR (PS.SETOR_PS IS NULL))");
    // SQL does not accept empty brackets after IN, so the statement keeps a quoted value there and
    // opens without rows.
    f.dm.AbrirCdsProdTempo("");
    EXPECT_EQ(f.dm.sqlProdTempo.sql(), QStringList({"select * from PRODUTO_TEMPO where PRODUTO_PT in ('')"}));
    EXPECT_EQ(f.dm.cdsProdTempo.recordCount(), 0);
}

// The product-time statement's codes go as parameters: a column of NONE
// holding the factory's Windows-1252 bytes finds them as the database does;
// a list in another form goes as written.
TEST(Statements, ProductCodesGoToTheServerAsParameters)
{
    // The script replaces the factory's table. x'C731' puts the two bytes of "Ç1" in the column
    // directly, so no character-set conversion touches them on the way in; O''B is the code O'B
    // with its quote doubled.
    Factory f("drop table PRODUTO_TEMPO;\ncommit;\n"
              "create table PRODUTO_TEMPO (PRODUTO_PT varchar(8) character set NONE, SETOR_PT varchar(2), "
              "TEMPO_PT numeric(15,4));\ncommit;\n"
              "insert into PRODUTO_TEMPO values (x'C731', '01', 60);\n"
              "insert into PRODUTO_TEMPO values ('O''B', '01', 30);\n"
              "insert into PRODUTO_TEMPO values ('X', '01', 30);\n");
    // The last list has a blank after its comma, which makes it the other form; it must still find
    // both of its rows.
    const struct {
        QString lista;
        int linhas;
    } casos[] = {
        {"'Ç1'", 1}, {"'Ç1','O''B'", 2}, {"'nada'", 0}, {"'X', 'O''B'", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        f.dm.AbrirCdsProdTempo(c.lista);
        EXPECT_EQ(f.dm.cdsProdTempo.recordCount(), c.linhas);
    }
    f.dm.AbrirCdsProdTempo("'Ç1','O''B'");
    // One parameter per code, numbered from zero: two codes give :P0 and :P1.
    EXPECT_EQ(f.dm.sqlProdTempo.sql(), QStringList({"select * from PRODUTO_TEMPO where PRODUTO_PT in (:P0, :P1)"}));
    // The key is product, then sector. Finding it shows that the stored bytes came back as the
    // same text that the caller uses.
    EXPECT_TRUE(f.dm.cdsProdTempo.findKey({fb::Value::text("Ç1"), fb::Value::text("01")}));
}

// After a refusal the production file still holds the last accepted statement, while the label
// file already holds the refused one when the exception arrives.
TEST(Statements, RejectedStatementKeepsTheEarlierDumpExceptForUnitLabels)
{
    Factory f(sector("01", "Corte", 1, "01"));
    f.dm.GerarCdsEficiencia();
    const QString dir = f.folder.path() + "/";
    const QByteArray goodProd = fileBytes(dir + "sqlProdSetor.sql");
    // A quoted list goes into the brackets as it stands, so this gives IN ('01',,), which the
    // server cannot parse.
    f.dm.setApenasExcetoSetor({0, "'01',,"});
    EXPECT_THROW(f.dm.AbrirSqlProdSetor(), fb::DatabaseError);
    EXPECT_EQ(fileBytes(dir + "sqlProdSetor.sql"), goodProd);
    EXPECT_THROW(f.dm.AbrirSqlCodCxUnitSetor(), fb::DatabaseError);
    EXPECT_TRUE(fileBytes(dir + "sqlCodCxUnitSetor.sql").contains("IN ('01',,)"));
}

TEST(Statements, DumpFileThatCannotBeWrittenIsLoggedAndTheRunGoesOn)
{
    Factory f(sector("01", "Corte", 1, "01"));
    QStringList log;
    // The lambda refers to the local log, so the sink must not outlive it.
    logfmt::setSink([&](const QString& l) { log << l; });
    QTemporaryDir outra;
    // The parent exists but "depois" does not, so writing fails until mkpath makes it. The closing
    // slash matters: file names are appended to the folder as they are.
    const QString pasta = outra.path() + "/depois/";
    platform::setAppFolder(pasta);
    EXPECT_NO_THROW(f.dm.AbrirSqlCorteSetor());
    // Losing the dump must not cost the data: the query is open all the same.
    EXPECT_TRUE(f.dm.sqlCorteSetor.active());
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("event=dump-failed file=" + pasta + "sqlCorteSetor.sql error=")) << log[0].toStdString();
    // Failing again says nothing more; writing again says so once.
    for (int i = 0; i < 3; ++i)
        f.dm.AbrirSqlCorteSetor();
    // Four failed writes in a row, one line in the log.
    EXPECT_EQ(log.size(), 1);
    ASSERT_TRUE(QDir().mkpath(pasta));
    f.dm.AbrirSqlCorteSetor();
    f.dm.AbrirSqlCorteSetor();
    logfmt::setSink({});
    // Two good writes after the failures add a single line, for the change from failing to
    // working.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].contains("event=dump-recovered file=" + pasta + "sqlCorteSetor.sql")) << log[1].toStdString();
}

TEST(Statements, TraceFileHoldingTheSameTextIsLeftAloneAndOneChangedSinceIsWrittenAgain)
{
    Factory f(sector("01", "Corte", 1, "01"));
    const QString path = f.folder.path() + "/sqlCorteSetor.sql";
    // Equal bytes cannot tell a file left alone from one replaced by the same text, but a
    // replacement has another inode. Zero stands for a file that is not there.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    f.dm.AbrirSqlCorteSetor();
    const QByteArray sent = fileBytes(path);
    const ino_t first = inode();
    ASSERT_NE(first, ino_t(0));
    // The refresh runs send the same statement: the file is not rewritten.
    f.dm.AbrirSqlCorteSetor();
    f.dm.AbrirSqlCorteSetor();
    EXPECT_EQ(inode(), first);
    // A technician edits the file, or removes it: the next run writes it.
    {
        // The inner scope closes the file, so the edit is on disk before the next run looks at it.
        QFile edited(path);
        ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
        edited.write("select 1\r\n");
    }
    f.dm.AbrirSqlCorteSetor();
    EXPECT_EQ(fileBytes(path), sent);
    // With the file gone and the statement unchanged, remembering the last text sent would not be
    // enough: the run has to look at the disk.
    ASSERT_TRUE(QFile::remove(path));
    f.dm.AbrirSqlCorteSetor();
    EXPECT_EQ(fileBytes(path), sent);
}

namespace {

// A trace file with "old" in it, its mode and its folder's; gravarArquivo
// then runs in a child process as an unprivileged user, for whom the modes
// hold. The child's exit status: 0 written, 1 failed, 4 the folder took a new
// file though it should not.
int writeAsAnotherUser(const QTemporaryDir& dir, const QString& path, mode_t fileMode, mode_t dirMode,
                       bool folderRefuses)
{
    {
        // Closed at the end of the scope, so "old" is written out before the modes change and the
        // process forks.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return -1;
        f.write("old");
    }
    if (::chmod(QFile::encodeName(path).constData(), fileMode) != 0 ||
        ::chmod(QFile::encodeName(dir.path()).constData(), dirMode) != 0)
        return -1;
    // A child is used because giving up root cannot be undone; the parent keeps its rights and can
    // restore the folder.
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Only root has to change user, as modes do not bind it. The group goes first: after
        // setuid the process may no longer change it. Exit status 3 means that the change failed.
        // The child leaves by _exit so that it does not run the parent's destructors and exit
        // handlers.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        // Proves that the folder really refuses new files; otherwise a success would not show that
        // the existing file was rewritten in place.
        QFile probe(dir.path() + "/probe");
        if (folderRefuses && probe.open(QIODevice::WriteOnly))
            ::_exit(4);
        ::_exit(gravarArquivo(path, "select 1\r\n").isEmpty() ? 0 : 1);
    }
    // The folder gets its write permission back after the wait, so that QTemporaryDir can empty
    // and remove it.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // A child ended by a signal has no exit status and counts as -1, like a failed preparation.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(Statements, TraceFilesAreRewrittenInAFolderThatRefusesNewFiles)
{
    // An administrator made the files beforehand and locked the folder.
    QTemporaryDir dir;
    const QString path = dir.path() + "/sqlProdSetor.sql";
    // Anyone may write the file (0666) but nobody may add a name to the folder (0555), so writing
    // a new file and renaming it over the old one cannot work here.
    EXPECT_EQ(writeAsAnotherUser(dir, path, 0666, 0555, true), 0);
    EXPECT_EQ(fileBytes(path), "select 1\r\n");
}

TEST(Statements, TraceFilesLeftByAnotherUserAreReplaced)
{
    // A run as root left the file, which the service's user may not write;
    // the folder is the service's own.
    QTemporaryDir dir;
    const QString path = dir.path() + "/sqlProdSetor.sql";
    // The reverse case: 0444 forbids opening the file for writing, but replacing it needs only
    // write permission on the folder, which 0777 gives.
    EXPECT_EQ(writeAsAnotherUser(dir, path, 0444, 0777, false), 0);
    EXPECT_EQ(fileBytes(path), "select 1\r\n");
}

TEST(Statements, PeriodTimestamps)
{
    TPeriodoProducao p;
    // The start is later in the day than the end, on purpose: the time of day is dropped, and the
    // period runs from 0:00:00 to 23:59:59, which is 86399 of the day's 86400 seconds.
    p.setDataIni(46331.75);
    p.setDataFim(46331.25);
    EXPECT_DOUBLE_EQ(p.SqlDataIni(), 46331.0);
    EXPECT_DOUBLE_EQ(p.SqlDataFim(), 46331.0 + 86399.0 / 86400.0);
    // Cut to sixteen bits, 65536 would be 0 and pass for midnight; it has to throw instead, as
    // does a negative minute.
    EXPECT_THROW(DataToSQLTimeStamp(46331, 65536, 0, 0), std::range_error);
    EXPECT_THROW(DataToSQLTimeStamp(46331, 0, -1, 0), std::range_error);
}
