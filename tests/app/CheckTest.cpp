/*
 * Tests the configuration check against real Firebird databases built for each test. A test writes
 * an ini file into a folder of its own, runs the check and compares the exit status and the
 * Portuguese messages. Runs go through verificar, inside the test process, or through tolvaneo,
 * which starts the executable where its environment or its other switches matter. The application
 * folder is state of the whole process, so it is set just before a run and cleared after it.
 */
#include "app/Check.h"
#include "app/Configuracoes.h"
#include "app/Figuras.h"
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/Platform.h"
#include "tests/app/IniFixture.h"
#include "tests/app/MesGerado.h"
#include "tests/common/FirebirdServer.h"
#include "tests/common/FixtureDb.h"
#include "tests/common/Isql.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One result shape for both ways of running, so the expectations read alike. A run inside the
// process leaves err empty.
struct CheckRun {
    int exitCode;
    QString out, err;
};

// Runs the executable with a changed copy of the environment, so neither the locale nor the lock
// folder leaks into the test process or later runs.
CheckRun tolvaneo(const QStringList& args, const QString& lock = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    // Without a lock folder argument the child keeps whatever the test's own environment says.
    if (!lock.isEmpty())
        env.insert("FIREBIRD_LOCK", lock);
    p.setProcessEnvironment(env);
    p.start(TOLVANEO_EXE, args);
    // The limit is in milliseconds, so a child has two minutes to finish.
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The check in this process, as --check runs it in its own.
CheckRun verificar(const QString& pasta)
{
    // The check finds its ini file through the application folder, so this comes before it. The
    // folder is cleared below so that the next test does not read this one's settings.
    platform::setAppFolder(pasta);
    QString texto;
    QTextStream out(&texto);
    const int status = verificarConfiguracoes(out);
    out.flush();
    platform::setAppFolder({});
    return {status, texto, {}};
}

// One sector, one employee, one product and one 8-hour shift, with two production records on
// 2026-11-05. Those two records are the "2 registros no dia" expected below. The four date columns
// are indexed, so warnings about missing indexes stay out of tests that look for something else.
const char* kFactory = R"(
insert into SETOR values ('03', 'Costura', 3, '03');
insert into TABELA values ('38', '001', 'Ana');
insert into PRODUTO_TEMPO values ('P1', '03', 60);
insert into PRODUCAO_EXPEDIENTE values ('2026-11-05', '03', '001', '08:00', '16:00', 0, null, null, 0, 1, 0);
insert into ITENSPV values (1, 1, 1, 'P1');
insert into ITENSPV values (1, 2, 1, 'P1');
insert into PRODUCAO_SETOR values (1, 1, '03', '2026-11-05 10:00', '10:00', 240, '001');
insert into PRODUCAO_SETOR values (1, 2, '03', '2026-11-05 11:00', '11:00', 10, '001');
commit;
create index IDX_DTSAIDA_PS on PRODUCAO_SETOR (DTSAIDA_PS);
create index IDX_DATA_SAIDA_FS on FICHA_CORTE_ATU_SETOR (DATA_SAIDA_FS);
create descending index IDX_DTBAIXA_CX on CODCXUNIT (DTBAIXA_CX);
create index IDX_DATA_PE on PRODUCAO_EXPEDIENTE (DATA_PE);
)";

} // namespace

TEST(Check, ReadyDatabaseAndMissingOneGiveZeroAndOne)
{
    FixtureDb db(kFactory);
    IniFolder good(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    const CheckRun ok = tolvaneo({"--check", "--dir", good.path()}); // the program itself, once
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString() << ok.err.toStdString();
    EXPECT_TRUE(ok.out.contains("Dia de leitura: 05/11/2026")) << ok.out.toStdString();
    // The gap is matched as any run of spaces, so the column width may change without breaking the
    // test.
    EXPECT_TRUE(ok.out.contains(QRegularExpression("03  Costura\\s+2 registros no dia"))) << ok.out.toStdString();
    // The listing tells where a value came from: Setores is written in the ini file, while
    // TempoTroca is left out and shows its default of 5.
    EXPECT_TRUE(ok.out.contains(QRegularExpression("Setores\\s+= 03\\s+\\(arquivo\\)"))) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.contains(QRegularExpression("TempoTroca\\s+= 5\\s+\\(padrão\\)"))) << ok.out.toStdString();
    EXPECT_TRUE(ok.out.trimmed().endsWith("OK")) << ok.out.toStdString();
    // The same day in the short form, read day first without a locale.
    IniFolder curta(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    const CheckRun ok2 = verificar(curta.path());
    EXPECT_TRUE(ok2.out.contains("Dia de leitura: 05/11/2026")) << ok2.out.toStdString();
    EXPECT_TRUE(ok2.out.trimmed().endsWith("OK")) << ok2.out.toStdString();
    EXPECT_FALSE(QFile::exists(good.path() + "/sqlProdSetor.sql")); // nothing written

    // The folder exists and the file in it does not, so the failure is about the file itself.
    IniFolder missing(QStringLiteral("[Tolvaneo]\nSetores=03\n[Paths]\nDB=%1/nao-existe.fdb\n").arg(db.folder()).toUtf8());
    const CheckRun bad = verificar(missing.path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.contains("FALHA: Arquivo do banco de dados não encontrado: I/O error during \"open\"")) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.contains(" / ")) << bad.out.toStdString(); // every line of the client's message

    // A folder without an ini file is a failure of its own, reported before any database is named.
    QTemporaryDir empty;
    const CheckRun none = verificar(empty.path());
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.contains("arquivo de configurações não encontrado")) << none.out.toStdString();
}

TEST(Check, WarnsAboutValuesThatLookMistakenAndFailsWhereTheScreenWould)
{
    // The cases share one database and differ in their ini text, so a different outcome comes from
    // the settings.
    FixtureDb db(kFactory);
    // A case holds the start of an ini file, a piece of text that must appear somewhere in the
    // output, and the exit status. In the table a warning or suggestion leaves the status at 0 and
    // a "FALHA" line makes it 1.
    struct Case {
        QString ini, line;
        int exitCode;
    };
    const Case cases[] = {
        {"[Tolvaneo]\nSetores=03 ; the sectors\n", "Aviso: \"Setores\": o texto depois do valor parece um comentário", 0},
        {"[Tolvaneo]\nSetores=03\nDataBase=amanhã\n", "Aviso: \"DataBase\" (amanhã) não é uma data", 0},
        {"[Tolvaneo]\nSetores=03\nSetor=04\n", "Aviso: Configuração desconhecida: [tolvaneo] setor.", 0},
        {"[Tolvaneo]\nSetores=03\n[Extra]\nX=1\n", "Aviso: Configuração desconhecida: [extra] x.", 0},
        {"[Tolvaneo]\nSetores=03,77\n", "Aviso: O setor \"77\" não existe na tabela SETOR.", 0},
        {"[Tolvaneo]\nSetores=03\n[Banco]\nChave=9\n", "FALHA: \"Chave\" (9) fora de 1 a 3: nenhuma senha para ela.", 1},
        // Without a locale (LC_ALL=C here) a short date is read day first:
        // 11 May has no records.
        {"[Tolvaneo]\nSetores=03\nDataBase=11/05/2026\n",
         "Aviso: Nenhum setor configurado tem registros em 11/05/2026: confira DataBase e Setores.", 0},
        // Values the program reads otherwise than written.
        {"[Tolvaneo]\nSetores=03\nTempoTroca=8 ; segundos\n",
         "Aviso: \"TempoTroca\" (8 ; segundos): o valor em uso é 5 (padrão) (não é um número inteiro).", 0},
        {"[Tolvaneo]\nSetores=03\nTempoTroca=99999999999999999999999\n",
         "Aviso: \"TempoTroca\" (99999999999999999999999): o valor em uso é 5 (padrão)", 0},
        {"[Tolvaneo]\nSetores=03\nTempoTroca=-5\n", "o valor em uso é -5: as páginas não mudam (zero ou negativo).", 0},
        {"[Tolvaneo]\nSetores=03\nSimplificado=S ; layout simples\n",
         "Aviso: \"Simplificado\" (S ; layout simples): o valor em uso é N (layout completo)", 0},
        {"[Tolvaneo]\nSetores=03\nRelogio=sim\n",
         "Aviso: \"Relogio\" (sim): o valor em uso é N (sem relógio) (só \"S\" liga o relógio).", 0},
        {"[Tolvaneo]\nSetores=03\nResumo=1\n",
         "Aviso: \"Resumo\" (1): o valor em uso é N (sem visão geral) (só \"S\" liga a visão geral).", 0},
        {"[Tolvaneo]\nSetores=03\nMeta=85%\n",
         "Aviso: \"Meta\" (85%): o valor em uso é nenhuma (sem cores) (não é um percentual acima de 0).", 0},
        // A sector's own target: each key as read, a sector not shown and a
        // value that is no target named.
        {"[Tolvaneo]\nSetores=03\n[Metas]\n03=90\n", "  03                   = 90                              (arquivo)\n", 0},
        {"[Tolvaneo]\nSetores=03\nMeta=85\n[Metas]\n03=90\n07=80\n",
         "Aviso: [Metas] 07: o setor não está em Setores; a meta não aparece na tela.", 0},
        {"[Tolvaneo]\nSetores=03\nMeta=85\n[Metas]\n03=muito\n",
         "Aviso: [Metas] 03 (muito): não é um percentual acima de 0; o setor fica com Meta (85).", 0},
        {"[Tolvaneo]\nSetores=03\nMinutosCompleto=-7\n",
         "Aviso: \"MinutosCompleto\" (-7): o valor em uso é 0 (negativo: toda execução é completa).", 0},
        {"[Tolvaneo]\nSetores=03\nAgruparFuncionario=abc\n",
         "Aviso: \"AgruparFuncionario\" (abc): o valor em uso é 1 (padrão)", 0},
        {"[Tolvaneo]\nSetores=03\n[Banco]\nChave=99999999999999\n",
         "Aviso: \"Chave\" (99999999999999): o valor em uso é 1 (padrão)", 0},
        {"[Tolvaneo]\nSetores=03\n[Banco]\nConsultasParalelas=3\n",
         "Aviso: \"ConsultasParalelas\" (3): o valor em uso é N (uma de cada vez) (só \"S\" lê as etiquetas ao lado).",
         0},
        {"[Tolvaneo]\nSetores=03\n[Banco]\nConsultasParalelas=1\n", "Consultas de produção: uma de cada vez, numa conexão", 0},
        {"[Tolvaneo]\nSetores=03\n", "Consultas de produção: uma de cada vez, numa conexão, o menor trabalho", 0},
        {"[Tolvaneo]\nSetores=03\n[Banco]\nConsultasParalelas=s\n",
         "Consultas de produção: as etiquetas ao lado da produção e do corte, em duas conexões", 0},
        // The pages for reading from afar are suggested where they are off.
        {"[Tolvaneo]\nSetores=03\n", "Sugestão: \"Distante\" está desligado: as letras das páginas são para ler de perto.",
         0},
        // The publisher: to the network without a key, a warning; to this PC
        // or with a key, none; an address that is none, a failure.
        {"[Tolvaneo]\nSetores=03\n[Web]\nPorta=8080\n",
         "Aviso: [Web] publica na porta 8080 para toda a rede sem Chave: os nomes dos funcionários", 0},
        {"[Tolvaneo]\nSetores=03\n[Web]\nPorta=8080\nEndereco=192.168.0.10\n", "para 192.168.0.10 sem Chave", 0},
        {"[Tolvaneo]\nSetores=03\n[Web]\nPorta=8080\nEndereco=servidor\n",
         "FALHA: \"Endereco\" (servidor) não é um endereço IP (como 127.0.0.1 ou 192.168.0.10)", 1},
        {"[Tolvaneo]\nSetores=03\n[Web]\nPorta=99999\n",
         "Aviso: \"Porta\" (99999): o valor em uso é nenhuma (não publica) (uma porta vai de 1 a 65535).", 0},
        {"[Tolvaneo]\nSetores=03\n[Web]\nPorta=8080\nChave=s3gredo\n", "  Chave                = (definida)", 0},
        {"[Tolvaneo]\nSetores=03\nSetores=04\n", "Aviso: [tolvaneo] setores aparece mais de uma vez: vale a primeira.", 0},
        {"[Tolvaneo]\nSetores=03\n[Tolvaneo]\nTempoTroca=9\n",
         "Aviso: [tolvaneo] aparece mais de uma vez: valem as configurações de todas as cópias "
         "(de uma configuração repetida, a primeira).", 0},

        {QString("[Tolvaneo]\nSetores=03") + QChar(0) + "04\n",
         "Aviso: \"Setores\" (03\\x0004): o valor em uso é 03 (um caractere NUL termina a lista).", 0},
        // What the screen refuses, with the screen's words.
        {"[Tolvaneo]\n", "FALHA: Nenhum setor configurado em \"Setores\".", 1},
        {"[Tolvaneo]\nSetores=03\nFuncionarios=and (FUNCIONARIO = 001)\n",
         "FALHA: Configuração inválida em \"Funcionarios\", no fim do texto: ')' a mais", 1},
        {"[Tolvaneo]\nSetores=1,2,5\n",
         "FALHA: Nenhum dos setores configurados existe na tabela SETOR (1, 2, 5): a tela mostraria \"Sem indicadores.\".",
         1},
    };
    for (const Case& c : cases) {
        // The database path is appended as a last section, so a case's text must end with a line
        // break and must not rely on being the end of the file.
        IniFolder folder((c.ini + QStringLiteral("[Paths]\nDB=%1\n").arg(db.path())).toUtf8());
        const CheckRun r = verificar(folder.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.ini.toStdString() << r.out.toStdString();
        // The ini text is printed on failure because the cases share this one line.
        EXPECT_TRUE(r.out.contains(c.line)) << c.ini.toStdString() << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("plonqubir"));
        EXPECT_FALSE(r.out.contains("s3gredo")); // the publisher's key, never shown
        // One case puts a NUL inside Setores. The output must show it as the visible text \x00,
        // not as the character itself.
        EXPECT_FALSE(r.out.contains(QChar(0)));
    }
}

TEST(Check, EachFailureToReachTheDatabaseNamesItsCause)
{
    // The causes are produced one after another on the same database: a wrong password, a stopped
    // server, and a lock folder that cannot be used. Each must give its own message, as the exit
    // status is 1 for all of them.
    FixtureDb db(kFactory);
    FirebirdServer server("s3gr3d0-SYSDBA");
    QTemporaryDir secrets;
    // Every call overwrites the same file, so a folder made from an earlier call sees the newer
    // password. The run with the wrong password therefore has to come before the second call.
    auto senha = [&](const QByteArray& texto) {
        QFile f(secrets.filePath("senha"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto);
        // The file is closed as the lambda returns, so its text is written out before the check
        // reads it.
        return f.fileName();
    };
    // Both values go in with one call of arg, so a percent sign in the first path cannot be taken
    // for the second placeholder.
    auto ini = [&](const QString& dbPath, const QString& arquivo) {
        return QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n[Banco]\nUsuario=SYSDBA\n"
                              "SenhaArquivo=%2\n")
            .arg(dbPath, arquivo)
            .toUtf8();
    };
    IniFolder errada(ini(server.url(db.path()), senha("outra\n")));
    CheckRun r = verificar(errada.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("FALHA: Senha do banco de dados recusada: ")) << r.out.toStdString();
    // The refused password must not be repeated in the message.
    EXPECT_FALSE(r.out.contains("outra"));

    IniFolder certa(ini(server.url(db.path()), senha("s3gr3d0-SYSDBA\n")));
    // Success with the right password shows that the server and the settings work, so the failure
    // after the stop can only come from the stop.
    EXPECT_EQ(verificar(certa.path()).exitCode, 0);
    server.stop();
    r = verificar(certa.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("FALHA: Sem conexão com o servidor do banco de dados: ")) << r.out.toStdString();

    // A local file with a lock folder the user may not write.
    IniFolder local(QStringLiteral("[Tolvaneo]\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    // Mode 0500 lets the owner list and enter the folder but create nothing in it, so the lock
    // folder "sub" cannot be made there.
    QTemporaryDir travada;
    ::chmod(QFile::encodeName(travada.path()).constData(), 0500);
    if (::geteuid() != 0) { // root writes anywhere
        // The lock folder is handed over as an environment variable of the child, which is why
        // this part runs the executable instead of calling verificar.
        r = tolvaneo({"--check", "--dir", local.path()}, travada.path() + "/sub");
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.contains("FALHA: Sem acesso à pasta de travas do Firebird: ")) << r.out.toStdString();
    }
    // Nobody can create a folder under /proc, root included, so this case also covers a run as
    // root, where the one above is skipped.
    r = tolvaneo({"--check", "--dir", local.path()}, "/proc/tolvaneo-travas");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("FALHA: Sem acesso à pasta de travas do Firebird: ")) << r.out.toStdString();
    ::chmod(QFile::encodeName(travada.path()).constData(), 0700);
}

TEST(Check, AServerThatHangsPastTheAttachTimeoutIsNamedAsNotAnswering)
{
    FixtureDb db(kFactory);
    FirebirdServer server("plonqubir");
    IniFolder folder(QStringLiteral("[Tolvaneo]\nSetores=03\n[Paths]\nDB=%1\n").arg(server.url(db.path())).toUtf8());
    // Unlike a stopped server, which refuses at once, a paused one leaves the client waiting until
    // the attach timeout, given in the expected message as 30 s.
    server.pause(); // holds the connection open and answers nothing
    const CheckRun r = verificar(folder.path());
    // The server runs again before anything is compared, so a failed expectation does not leave it
    // paused.
    server.resume();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("FALHA: O servidor do banco de dados não responde: O servidor não respondeu em 30 s."))
        << r.out.toStdString();
}

TEST(Check, ListsTheReadingDaysRecordsThatCannotBeReal)
{
    // The third record has a quantity of 200000 on a product whose time is 60. The message names
    // it by its first two columns, 1/3, then by sector and employee.
    FixtureDb db(QString(kFactory) + "insert into ITENSPV values (1, 3, 1, 'P1');\n"
                                     "insert into PRODUCAO_SETOR values (1, 3, '03', '2026-11-05 12:00', '12:00', "
                                     "200000, '001');\n");
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    const CheckRun r = verificar(folder.path());
    // An impossible record is a warning: it stays in the count, and the status remains 0.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Aviso: Registro impossível no dia (contado como está): ficha 1/3, setor 03, "
                               "funcionário 001: quantidade 200000, tempo 60."))
        << r.out.toStdString();
}

TEST(Check, NamesTheIndexThatWouldMakeARefreshReadTheDayAlone)
{
    // One of the four date columns has its index here and three have none, so the same run shows
    // both the silence and the warnings.
    FixtureDb db("insert into SETOR values ('03', 'Costura', 3, '03');\ncommit;\n"
                 "create index IDX_DTSAIDA_PS on PRODUCAO_SETOR (DTSAIDA_PS);\n");
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    const CheckRun r = verificar(folder.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Just the start of the warning is looked for, so its absence does not depend on how the
    // sentence ends.
    EXPECT_FALSE(r.out.contains("PRODUCAO_SETOR.DTSAIDA_PS não tem índice")) << r.out.toStdString();
    // The first text is checked in full, with the create index statement it offers; for the other
    // two tables the opening of the warning is enough.
    for (const char* aviso : {"Aviso: A coluna FICHA_CORTE_ATU_SETOR.DATA_SAIDA_FS não tem índice: cada execução do dia lê "
                              "a tabela inteira. Com um índice ela lê só o dia: create index IDX_DATA_SAIDA_FS on "
                              "FICHA_CORTE_ATU_SETOR (DATA_SAIDA_FS);",
                              "Aviso: A coluna CODCXUNIT.DTBAIXA_CX não tem índice",
                              "Aviso: A coluna PRODUCAO_EXPEDIENTE.DATA_PE não tem índice"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(aviso))) << r.out.toStdString();
}

// The database's character set is named, its names read as stored, and a
// column that declares none is named with how it is read.
TEST(Check, NamesTheDatabasesCharacterSetAndTextsThatDeclareNone)
{
    // The sector's name has letters outside ASCII and is stored in a DOS850 database, while one
    // column of TABELA is changed to declare no character set. The two ways of reading text are
    // thus tried in one run.
    FixtureDb db(QStringLiteral("insert into SETOR values ('03', 'Confecção', 3, '03');\ncommit;\n") +
                     retipar("TABELA", "DESC_TA", 3, "varchar(60) character set NONE"),
                 QStringLiteral("DOS850"));
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n").arg(db.path()).toUtf8());
    const CheckRun r = verificar(folder.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Conjunto de caracteres do banco: DOS850")) << r.out.toStdString();
    // The name matches only if its bytes were converted from the database's character set; read in
    // another one, the accented letters would differ.
    EXPECT_TRUE(r.out.contains(QRegularExpression("03  Confecção\\s+0 registros no dia"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Aviso: A coluna TABELA.DESC_TA não declara conjunto de caracteres (NONE): seu texto "
                               "é lido como Windows-1252."))
        << r.out.toStdString();
    // The warning is for columns without a declared set, so the sector's name column must not be
    // listed.
    EXPECT_FALSE(r.out.contains("SETOR.NOME_SE não declara")) << r.out.toStdString();
}

TEST(Check, ThePackageTemplateReadsAsItsCommentsSay)
{
    FixtureDb db(kFactory);
    // The template is read from the source tree, so an edit to it is tested without installing the
    // package.
    QFile f(QStringLiteral(TOLVANEO_SOURCE_DIR "/packaging/Marvessa.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll());
    // The pattern starts at a line break and stops before the next one, so it replaces the DB line
    // alone and leaves its neighbours as they are.
    text.replace(QRegularExpression("\nDB=[^\n]*"), "\nDB=" + db.path());
    // The test database has just sector 03; the other two would bring warnings that say nothing
    // about the template.
    text.replace("Setores=01,02,03", "Setores=03");
    IniFolder folder(text.toUtf8());
    const CheckRun r = verificar(folder.path());
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // The texts refused here are ones that other tests provoke on purpose: an unknown key, a value
    // read otherwise than written, and a comment taken into a value.
    EXPECT_FALSE(r.out.contains("Configuração desconhecida")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("o valor em uso")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("parece um comentário")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("\"Distante\" está desligado")) << r.out.toStdString(); // set for the floor
}

TEST(Check, AFileWithNothingRecognisedNamesWhatIsMissing)
{
    // The text is 18 units, so 36 bytes, without its terminating zero. The length has to be given
    // because every second byte is zero and would end a plain C string. The mark FF FE announces
    // little-endian units, which is how the cast yields them on a little-endian machine.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char*>(u"[Paths]\nDB=/x.fdb\n"), 36);
    // An empty file, one without a database path, one in UTF-16 and one of control bytes must all
    // end in the same plain failure. The UTF-16 text does contain a DB line, but it is not
    // recognised.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("[Tolvaneo]\nSetores=03\n"), utf16,
                                    QByteArray("\x01\x1b[31m\x7f\xff binary\n")}) {
        IniFolder folder(bytes);
        const CheckRun r = verificar(folder.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.contains("FALHA: nenhum banco de dados configurado: falta [Paths] DB.")) << r.out.toStdString();
        // The last input holds an escape character that starts a terminal colour sequence; printed
        // raw, it would act on the terminal.
        EXPECT_FALSE(r.out.contains(QChar(0x1b))) << r.out.toStdString();
    }
    IniFolder vazio(QByteArray{});
    // An empty file also gets the notice that nothing was recognised, next to the failure about
    // the missing path.
    EXPECT_TRUE(verificar(vazio.path()).out.contains("Nenhuma configuração reconhecida"));
}

TEST(Check, AWindowsPathWithoutItsServerOrAShareSaysWhatToWrite)
{
    // A drive path and a network share, with the backslashes doubled for C++: the first reads
    // C:\Dados\FABRICA.FDB in the ini file. Both have to be answered with the form that names the
    // server first.
    for (const char* db : {"C:\\Dados\\FABRICA.FDB", "\\\\servidor\\dados\\x.fdb"}) {
        IniFolder folder(QStringLiteral("[Tolvaneo]\nSetores=03\n[Paths]\nDB=%1\n").arg(QString::fromUtf8(db)).toUtf8());
        const CheckRun r = verificar(folder.path());
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        // The text stops after "é um ", so one expectation serves both kinds of path.
        EXPECT_TRUE(r.out.contains("FALHA: \"" + QString::fromUtf8(db) + "\" é um ")) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("servidor:C:\\Dados\\FABRICA.FDB")) << r.out.toStdString();
    }
}

TEST(Check, AByteOrderMarkBeforeWindows1252TextIsWarnedAbout)
{
    FixtureDb db(kFactory);
    // The byte E9 is "é" in Windows-1252. Followed by a quote it cannot be UTF-8, where it would
    // have to begin a sequence of three bytes.
    const QByteArray texto = "[Tolvaneo]\nSetores=03\nFuncionarios=and (NOME_FUNCIONARIO <> 'Jos\xE9'\n[Paths]\nDB=" +
                             QFile::encodeName(db.path()) + "\n";
    IniFolder comMarca("\xEF\xBB\xBF" + texto);
    const CheckRun r = verificar(comMarca.path());
    // The contradiction between mark and bytes is a warning; the file is still read and the check
    // succeeds.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Aviso: O arquivo começa com a marca de UTF-8 (BOM), mas tem bytes que não são UTF-8"))
        << r.out.toStdString();
    // Without the mark the same bytes read as Windows-1252, with no warning.
    IniFolder semMarca(texto);
    EXPECT_FALSE(verificar(semMarca.path()).out.contains("BOM"));
}

TEST(Check, AUserOfTheSitesOwnReplacesChaveAndItsPasswordFileMustBeARegularFile)
{
    FixtureDb db(kFactory);
    QTemporaryDir secrets;
    // Three things that are not a regular file are tried: a FIFO, a folder and a path where
    // nothing exists. Opening a FIFO for reading normally waits for a writer, and none ever comes
    // here.
    const QString fifo = secrets.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& arquivo : {fifo, secrets.path(), secrets.filePath("nao-existe")}) {
        // Chave and Usuario are both set, so the output can show which of them counts.
        IniFolder folder(QStringLiteral("[Tolvaneo]\nSetores=03\n[Paths]\nDB=%1\n[Banco]\nChave=2\nUsuario=LEITOR\n"
                                        "SenhaArquivo=%2\n")
                             .arg(db.path(), arquivo)
                             .toUtf8());
        const CheckRun r = verificar(folder.path()); // a FIFO must not block it
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.contains("FALHA: Falha ao carregar o arquivo de configurações. o arquivo da senha " + arquivo))
            << r.out.toStdString();
        // Cuts out what follows "[Banco]" up to the next line that begins with "[". Another
        // section of the listing can have a Chave line as well, so searching the whole output
        // could find the wrong one.
        const QString banco = r.out.section(QStringLiteral("[Banco]"), 1).section(QStringLiteral("\n["), 0, 0);
        EXPECT_FALSE(banco.contains(QRegularExpression("Chave\\s+="))) << banco.toStdString();
    }
}

TEST(Check, AReadOnlyUserOfTheSitesOwnReadsAndIsRefusedWhenItWrites)
{
    FixtureDb db(kFactory);
    FirebirdServer server("s3gr3d0-SYSDBA");
    const QString url = server.url(db.path());
    // The script from the source tree is run as it stands apart from the password, so the test
    // covers the grants a site would really get from it.
    QFile script(QStringLiteral(TOLVANEO_SOURCE_DIR "/tools/read-only-user.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    runIsql(url, QString::fromUtf8(script.readAll()).replace("'change-me'", "'leitura-123'"), "SYSDBA", "s3gr3d0-SYSDBA");

    QTemporaryDir secrets;
    const QString senha = secrets.filePath("senha");
    {
        // The inner block closes the file, so the password is on disk before the check opens it.
        QFile f(senha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("leitura-123\n");
    }
    IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=2026-11-05\nSetores=03\n[Paths]\nDB=%1\n"
                                    "[Banco]\nUsuario=TOLVANEO\nSenhaArquivo=%2\n")
                         .arg(url, senha)
                         .toUtf8());
    const CheckRun check = verificar(folder.path());
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains("como TOLVANEO")) << check.out.toStdString();
    // The check alone would not prove that rows can be read, so a report is run as the same user
    // and must contain the employee's name.
    const CheckRun report = tolvaneo({"--report", "--dir", folder.path()});
    EXPECT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_TRUE(report.out.contains("\"NOME_FUNCIONARIO\": \"Ana\"")) << report.out.toStdString();
    // Neither output stream of either run may show the password.
    for (const CheckRun& r : {check, report})
        EXPECT_FALSE((r.out + r.err).contains("leitura-123"));

    // Writing is refused by the server itself.
    EXPECT_ANY_THROW(runIsql(url, "insert into SETOR values ('99', 'X', 99, '99');\ncommit;", "TOLVANEO", "leitura-123"));
    // Inserting and deleting are separate rights, so each is tried; runIsql reports a refusal by
    // throwing.
    EXPECT_ANY_THROW(runIsql(url, "delete from PRODUCAO_SETOR;\ncommit;", "TOLVANEO", "leitura-123"));

    // A grant missing on one table: --check names it and the fix, and a run
    // fails as a matter of permission, not of calculation.
    runIsql(url, "revoke select on PRODUCAO_EXPEDIENTE from user TOLVANEO;\ncommit;", "SYSDBA", "s3gr3d0-SYSDBA");
    const CheckRun semGrant = verificar(folder.path());
    EXPECT_EQ(semGrant.exitCode, 1) << semGrant.out.toStdString();
    EXPECT_TRUE(semGrant.out.contains("FALHA: O usuário TOLVANEO não pode ler PRODUCAO_EXPEDIENTE: sem permissão de "
                                      "leitura. Rode /usr/share/doc/tolvaneo/read-only-user.sql"))
        << semGrant.out.toStdString();
    // The same missing right seen from a report run: the cause is given on the error stream as a
    // fixed word, sem-permissao, which keeps it apart from a calculation that failed.
    const CheckRun semGrantReport = tolvaneo({"--report", "--ciclos", "1", "--dir", folder.path()});
    EXPECT_EQ(semGrantReport.exitCode, 1);
    EXPECT_TRUE(semGrantReport.err.contains("cause=sem-permissao")) << semGrantReport.err.toStdString();

    // A wrong password in the file is a refused attach.
    {
        // Truncating replaces the old password completely; the ini folder stays the same because
        // it holds the file's path and not its text.
        QFile f(senha);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("errada\n");
    }
    const CheckRun refused = verificar(folder.path());
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
    EXPECT_FALSE((refused.out + refused.err).contains("errada"));
}

// HorasMinimas: an employee with fewer shift hours in the period than the
// setting leaves the pages and stays in the sector's figures; --check says
// how many each sector leaves off. Ana and Bruno have two 8-hour shifts in
// the period, Carla one.
TEST(Check, SaysHowManyEachSectorLeavesOffTheirPagesForTooFewShiftHours)
{
    // The sector, the product and the three employees come first. The loop below adds a shift, an
    // item and a production record for each day an employee works.
    QString sql = QStringLiteral("insert into SETOR values ('03', 'Costura', 3, '03');\n"
                                 "insert into PRODUTO_TEMPO values ('P1', '03', 60);\n"
                                 "insert into TABELA values ('38', '001', 'Ana');\n"
                                 "insert into TABELA values ('38', '002', 'Bruno');\n"
                                 "insert into TABELA values ('38', '003', 'Carla');\n");
    // Numbers the items and also sets the quantity, 60 * ficha, so the five records have 60, 120,
    // 180, 240 and 300 and no two contribute alike.
    int ficha = 0;
    for (const auto& [dia, func] : {std::pair{"2026-11-04", "001"}, {"2026-11-04", "002"}, {"2026-11-04", "003"},
                                    {"2026-11-05", "001"}, {"2026-11-05", "002"}}) {
        ++ficha;
        // The first arg call fills %1 and %2 together. The next two each fill the lowest
        // placeholder left, so %3 gets the item number and %4 the quantity.
        sql += QStringLiteral("insert into PRODUCAO_EXPEDIENTE values ('%1', '03', '%2', '08:00', '16:00', 0, null, "
                              "null, 0, 1, 0);\n"
                              "insert into ITENSPV values (1, %3, 1, 'P1');\n"
                              "insert into PRODUCAO_SETOR values (1, %3, '03', '%1 10:00', '10:00', %4, '%2');\n")
                   .arg(QLatin1String(dia), QLatin1String(func))
                   .arg(ficha)
                   .arg(60 * ficha);
    }
    const FixtureDb db(sql);
    struct Caso {
        int horas;
        QStringList nomes;
        const char* linha;
    };
    // Ana and Bruno have 2 * 8 = 16 hours and Carla has 8. A minimum of 10 drops Carla; 16 drops
    // nobody else, as an employee with exactly the minimum stays; 17 drops all three. With 0
    // nobody is left off, so no line is expected.
    const Caso casos[] = {
        {0, {"Ana", "Bruno", "Carla"}, nullptr},
        {10, {"Ana", "Bruno"}, "  03 Costura: 1 funcionário\n"},
        {16, {"Ana", "Bruno"}, "  03 Costura: 1 funcionário\n"},
        {17, {}, "  03 Costura: 3 funcionários\n"},
    };
    // Empty until the first case has run. From then on it holds the previous case's figures, so
    // each case is compared with the one before it.
    std::optional<std::pair<double, double>> figurasDoSetor;
    for (const Caso& c : casos) {
        // Adds the hours to any failure message, since the cases share their expectations.
        SCOPED_TRACE(c.horas);
        IniFolder folder(QStringLiteral("[Tolvaneo]\nDataBase=05/11/2026\nSetores=03\nHorasMinimas=%1\n[Paths]\nDB=%2\n")
                             .arg(c.horas)
                             .arg(db.path())
                             .toUtf8());
        const CheckRun r = verificar(folder.path());
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        if (c.linha) {
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.linha))) << r.out.toStdString();
        } else {
            // With nobody left off, the heading itself must be missing, not just the line of a
            // sector.
            EXPECT_FALSE(r.out.contains("Fora das páginas")) << r.out.toStdString();
        }

        // The second half calculates in this process what the screen would use. verificar has
        // cleared the application folder, so it is set again and stays set until the figures are
        // read.
        platform::setAppFolder(folder.path());
        bool ok = false;
        // The data module is created before the calculation is asked for, and it is kept alive
        // because its values are used to read the figures.
        auto dm = CreateDmPrinc(&ok);
        ASSERT_TRUE(ok && calculoPrincipal());
        const Figuras f = lerFiguras(*calculoPrincipal(), dm->Valores());
        platform::setAppFolder({});
        // An assertion and not an expectation, because the lines below use the first sector and
        // could not go on without it.
        ASSERT_EQ(f.setores.size(), 1u);
        QStringList nomes;
        for (const LinhaSetorFuncionario& l : f.setores[0].funcionarios)
            nomes << l.nomeFuncionario;
        EXPECT_EQ(nomes, c.nomes);
        // Those left off and those shown must add up to three: with a minimum of 10 it is 1 and 2,
        // with 17 it is 3 and 0.
        EXPECT_EQ(f.setores[0].deixados, 3 - c.nomes.size());
        // The sector's figures stay those of all three.
        const std::pair figuras{f.setores[0].diario, f.setores[0].mensal};
        if (figurasDoSetor) {
            // The doubles are compared exactly. The minimum must not enter the sector's
            // calculation at all, so even a small difference counts as a failure.
            EXPECT_EQ(figuras, *figurasDoSetor);
        }
        figurasDoSetor = figuras;
    }
}
