// The production and label statements sent without their sub-selects, the
// small tables joined in memory: the tables to the bit of the statements
// sent whole, wherever the database compares as the program does; the whole
// statements wherever it does not.
#include "tests/app/MesGerado.h"
#include "tests/app/RelatorioGerado.h"
#include "tests/common/FixtureDb.h"

#include <gtest/gtest.h>

namespace {

const QString kInteiras = QStringLiteral("[Banco]\nConsultasOriginais=S\n");

// Several items per ticket: a third of the tickets lose their item and get
// it back after a larger one ('999', no time of its own), in slots the
// deleted rows freed; half of them get a smaller first item too ('0001',
// item 0). The first item is then not the largest, nor the oldest row.
const QString kItensVarios = QStringLiteral(
    "create table ITENS_ANTES (PROG_IT integer, FICHA_IT integer, PROD_IT varchar(8));\ncommit;\n"
    "insert into ITENS_ANTES select PROG_IT, FICHA_IT, PROD_IT from ITENSPV where mod(FICHA_IT, 3) = 0;\n"
    "delete from ITENSPV where mod(FICHA_IT, 3) = 0;\ncommit;\n"
    "select count(*) from ITENSPV;\ncommit;\n"
    "insert into ITENSPV (PROG_IT, FICHA_IT, ITEM_IT, PROD_IT) select PROG_IT, FICHA_IT, 2, '999' from ITENS_ANTES;\n"
    "insert into ITENSPV (PROG_IT, FICHA_IT, ITEM_IT, PROD_IT) select PROG_IT, FICHA_IT, 1, PROD_IT from ITENS_ANTES;\n"
    "insert into ITENSPV (PROG_IT, FICHA_IT, ITEM_IT, PROD_IT) select PROG_IT, FICHA_IT, 0, '0001' from ITENS_ANTES "
    "where mod(FICHA_IT, 2) = 0;\n"
    "insert into PRODUTO_TEMPO select '0001', SETOR_PT, TEMPO_PT * 2 from PRODUTO_TEMPO where PRODUTO_PT = "
    "(select min(PRODUTO_PT) from PRODUTO_TEMPO);\ncommit;\n");

// The primary key of ITENSPV dropped: the server finds a ticket's first
// item by the order of its rows, slots reused included.
const QString kItensSemIndice = QStringLiteral(R"(set term ^ ;
execute block as
  declare c varchar(63);
begin
  for select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS
      where RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' and RDB$RELATION_NAME = 'ITENSPV' into c do
    execute statement 'alter table ITENSPV drop constraint ' || c;
end^
set term ; ^
commit;
)");

// TABELA made anew with its codes under a case-insensitive collation.
const QString kCodigosSemCaixa = QStringLiteral(
    "create table TABELA_ANTES (NUM_TA varchar(3), COD_TA varchar(10), DESC_TA varchar(60));\ncommit;\n"
    "insert into TABELA_ANTES select NUM_TA, COD_TA, DESC_TA from TABELA;\ncommit;\ndrop table TABELA;\ncommit;\n"
    "create table TABELA (NUM_TA varchar(3) not null, COD_TA varchar(10) character set WIN1252 not null "
    "collate WIN_PTBR, DESC_TA varchar(60));\ncommit;\n"
    "insert into TABELA select NUM_TA, COD_TA, DESC_TA from TABELA_ANTES;\ncommit;\n");

struct Caso {
    const char* nome;
    QString sql;
    QString setores = QStringLiteral("01,02,03");
};

// Each case's month compared with the reports of each setting.
void mesmasTabelas(bool agrupada, std::initializer_list<Caso> casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FixtureDb db(mes(agrupada));
        db.exec(c.sql);
        const Saida inteiras = tolvaneo(db.path(), "--report", kInteiras, c.setores);
        ASSERT_EQ(inteiras.status, 0) << inteiras.err.toStdString();
        const Saida enxutas = tolvaneo(db.path(), "--report", {}, c.setores);
        ASSERT_EQ(enxutas.status, 0) << enxutas.err.toStdString();
        ASSERT_GT(tabelas(enxutas).size(), 1000);
        EXPECT_TRUE(tabelas(enxutas) == tabelas(inteiras))
            << primeiraDiferenca(tabelas(enxutas), tabelas(inteiras));
    }
}

} // namespace

// Months whose look-ups are not the plain ones (the generated months are
// compared with the reports of each setting): several items per ticket
// (with and without the key that orders them), keys kept with trailing
// blanks, a repeated key no record looks up.
TEST(FormaConsultas, MonthsThatTestTheLookUpsGiveTheSameTablesEitherWay)
{
    mesmasTabelas(false,
                  {
                      {"several items per ticket", kItensVarios},
                      {"several items per ticket, no key on them", kItensSemIndice + kItensVarios},
                      {"codes with trailing blanks on both sides of the look-ups",
                       retipar("PRODUCAO_SETOR", "FUNCIONAR_PS", 7, "char(4)") +
                           retipar("CODCXUNIT", "SETOR_CX", 4, "char(3)") + semChavesPrimarias() +
                           retipar("SETOR", "COD_SE", 1, "char(4)") +
                           QStringLiteral("alter table SETOR alter COD_SE type varchar(10);\ncommit;\n")},
                      {"a repeated key that no record looks up",
                       semChavesPrimarias() + "insert into PRODUTO_TEMPO values ('ZZZ', '03', 1);\n"
                                              "insert into PRODUTO_TEMPO values ('ZZZ', '03', 2);\n"
                                              "insert into SETOR values ('99', 'Um', 99, '99');\n"
                                              "insert into SETOR values ('99', 'Dois', 99, '99');\ncommit;\n"},
                  });
}

// The grouped month, and its grouping sector's times, some held twice:
// sector 06 takes a third of its times from its grouping sector, here moved
// to one without records of its own, whose pairs are held twice for every
// other product, the second time other.
TEST(FormaConsultas, TheGroupedMonthGivesTheSameTablesEitherWay)
{
    mesmasTabelas(true,
                  {
                      {"the grouped month", {}},
                      {"a grouping sector's times, some held twice",
                       semChavesPrimarias() +
                           "update SETOR set SETOR_AGRUP_SE = '99' where SETOR_AGRUP_SE = '02' and COD_SE <> '02';\n"
                           "insert into PRODUTO_TEMPO select PRODUTO_PT, '99', TEMPO_PT from PRODUTO_TEMPO "
                           "where SETOR_PT = '02';\n"
                           "insert into PRODUTO_TEMPO select PRODUTO_PT, '99', TEMPO_PT + 7 from PRODUTO_TEMPO "
                           "where SETOR_PT = '02' and mod(cast(PRODUTO_PT as integer), 2) = 0;\ncommit;\n",
                       QStringLiteral("02,06")},
                  });
}

// A code under a collation that compares otherwise: the statements go
// whole, and --check says which and why, naming the column.
TEST(FormaConsultas, ACaseInsensitiveCodeKeepsTheStatementsWholeAndCheckNamesIt)
{
    FixtureDb db(mes());
    db.exec(kCodigosSemCaixa);
    const Saida inteiras = tolvaneo(db.path(), "--report", kInteiras);
    ASSERT_EQ(inteiras.status, 0) << inteiras.err.toStdString();
    const Saida s = tolvaneo(db.path(), "--report");
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    EXPECT_TRUE(tabelas(s) == tabelas(inteiras));
    const Saida check = tolvaneo(db.path(), "--check");
    EXPECT_EQ(check.status, 0) << check.out.toStdString();
    for (const char* consulta : {"produção", "etiquetas"})
        EXPECT_TRUE(check.out.contains(QStringLiteral("A consulta de %1 vai inteira ao servidor, com as subconsultas: "
                                                      "TABELA.COD_TA tem uma collation que compara de outro modo.")
                                           .arg(QString::fromUtf8(consulta))
                                           .toUtf8()))
            << check.out.toStdString();
    const Saida padrao = tolvaneo(FixtureDb(mes()).path(), "--check");
    EXPECT_TRUE(padrao.out.contains("lidos inteiros e ligados no programa")) << padrao.out.toStdString();
    EXPECT_TRUE(padrao.out.contains("lidas uma a uma e agrupadas no programa")) << padrao.out.toStdString();
    EXPECT_FALSE(check.out.contains("agrupadas no programa")) << check.out.toStdString();
    EXPECT_FALSE(padrao.out.contains("vai inteira")) << padrao.out.toStdString();
}
