/*
 * Holds the SQL text for the factory database, with the tables, columns and keys that go with it,
 * and writes trace copies of statements to disk. The builder functions copy a fixed list of lines,
 * append filter clauses to its where part and put any GROUP BY last, so the order of lines inside
 * the constants matters. Constants made from another constant's lines rely on being defined after
 * it in this same source. The trace writer remembers what it last wrote to each path, which lets
 * it skip unchanged text and log a run of failures once.
 */
#include "calc/SourceStatements.h"

#include "data/ArquivoGravado.h"
#include "data/Charset.h"
#include "data/Log.h"
#include "data/Platform.h"
#include "data/SqlQuery.h"
#include "data/TextLists.h"

#include <QFileInfo>

namespace sourcesql {

// Tables reached through joins and sub-selects, such as FACA and ITENSPV, belong here too, so a
// statement that gains a join needs its table added.
const QStringList kTabelasLidas = {
    QStringLiteral("PRODUCAO_SETOR"),        QStringLiteral("ITENSPV"),
    QStringLiteral("PRODUTO_TEMPO"),         QStringLiteral("TABELA"),
    QStringLiteral("SETOR"),                 QStringLiteral("FICHA_CORTE_ATU_SETOR"),
    QStringLiteral("FICHA_CORTE"),           QStringLiteral("FICHA_CORTE_PROGRAMACOES"),
    QStringLiteral("FACA"),                  QStringLiteral("CODCXUNIT"),
    QStringLiteral("PRODUCAO_EXPEDIENTE"),   QStringLiteral("PRODUCAO_OPERACAO_SETOR"),
    QStringLiteral("PARAM"),
};

// Table and column together identify an entry: SETOR_PS appears twice, once for PRODUCAO_SETOR and
// once for PRODUCAO_OPERACAO_SETOR.
const std::vector<ColunaFonte> kColunas = {
    {"PRODUCAO_SETOR", "FUNCIONAR_PS", PapelColuna::CodigoFuncionario},
    {"FICHA_CORTE_ATU_SETOR", "FUNCIONARIO_FS", PapelColuna::CodigoFuncionario},
    {"CODCXUNIT", "FUNCIONARIO_CX", PapelColuna::CodigoFuncionario},
    {"PRODUCAO_EXPEDIENTE", "FUNCIONARIO_PE", PapelColuna::CodigoFuncionario},
    {"PRODUCAO_SETOR", "SETOR_PS", PapelColuna::CodigoSetor},
    {"FICHA_CORTE_ATU_SETOR", "SETOR_FS", PapelColuna::CodigoSetor},
    {"CODCXUNIT", "SETOR_CX", PapelColuna::CodigoSetor},
    {"PRODUCAO_EXPEDIENTE", "SETOR_PE", PapelColuna::CodigoSetor},
    {"SETOR", "COD_SE", PapelColuna::CodigoSetor},
    {"SETOR", "SETOR_AGRUP_SE", PapelColuna::CodigoSetor},
    {"PRODUTO_TEMPO", "SETOR_PT", PapelColuna::CodigoSetor},
    {"PRODUCAO_OPERACAO_SETOR", "SETOR_PS", PapelColuna::CodigoSetor},
    {"PRODUCAO_EXPEDIENTE", "HORA_INICIO_PE", PapelColuna::Relogio},
    {"PRODUCAO_EXPEDIENTE", "HORA_FIM_PE", PapelColuna::Relogio},
    {"PRODUCAO_EXPEDIENTE", "HORA_INICIO_HE_PE", PapelColuna::Relogio},
    {"PRODUCAO_EXPEDIENTE", "HORA_FIM_HE_PE", PapelColuna::Relogio},
    {"PRODUCAO_SETOR", "DTSAIDA_PS", PapelColuna::Saida},
    {"FICHA_CORTE_ATU_SETOR", "DATA_SAIDA_FS", PapelColuna::Saida},
    {"CODCXUNIT", "DTBAIXA_CX", PapelColuna::Saida},
    {"PRODUCAO_EXPEDIENTE", "DATA_PE", PapelColuna::DiaExpediente},
    {"PRODUCAO_SETOR", "QTDE_PS", PapelColuna::Quantidade},
    {"PRODUTO_TEMPO", "TEMPO_PT", PapelColuna::Quantidade},
    {"FICHA_CORTE", "QTDE_TOT_FC", PapelColuna::Quantidade},
    {"FACA", "TEMPO_PRODUCAO_FC", PapelColuna::Quantidade},
    {"PRODUCAO_EXPEDIENTE", "MINUTOS_INTERVALO_ALMOCO_PE", PapelColuna::Quantidade},
    {"PRODUCAO_EXPEDIENTE", "MINUTOS_INATIVO_PE", PapelColuna::Quantidade},
    {"PRODUCAO_EXPEDIENTE", "QTDE_FUNCIONARIOS_PE", PapelColuna::Quantidade},
    {"PRODUCAO_EXPEDIENTE", "QTDE_FUNCIONARIOS_HE_PE", PapelColuna::Quantidade},
};

// Entries follow the member order of ColunasFonte, and nullptr marks a value the stage's statement
// does not select: cutting tickets have no product, clock text or ticket columns. PROD_DO_TEMPO
// exists only in the lean production statement, while prod_cx serves the labels both as product
// and as the product of the time.
const ColunasFonte kEstagios[3] = {
    {"DTSAIDA_PS", "SETOR_PS", "FUNCIONAR_PS", "QTDE_PS", "PROD", "HORASAIDA_PS", "PROG_PS", "FICHA_PS", "PROD_DO_TEMPO"},
    {"data_saida_fs", "setor_fs", "funcionario_fs", "QTDE", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"dtbaixa_cx", "setor_cx", "funcionario_cx", "QTDE", "prod_cx", nullptr, "prog_cx", "ficha_cx", "prod_cx"},
};

// Filled by position and all of one type, so two swapped names would still compile and put one
// column's value in another's place.
const ColunasExpediente kExpediente = {
    "DATA_PE",           "SETOR_PE",          "FUNCIONARIO_PE",       "HORA_INICIO_PE",
    "HORA_FIM_PE",       "MINUTOS_INTERVALO_ALMOCO_PE",               "HORA_INICIO_HE_PE",
    "HORA_FIM_HE_PE",    "MINUTOS_INATIVO_PE", "QTDE_FUNCIONARIOS_PE", "QTDE_FUNCIONARIOS_HE_PE",
};
const ColunasTempoProduto kTempoProduto = {"PRODUTO_PT", "SETOR_PT", "TEMPO_PT"};
const ColunasSetor kSetor = {"COD_SE", "NOME_SE", "SETOR_AGRUP_SE"};
const ColunasOperacaoSetor kOperacaoSetor = {"OPERACAO_PS", "SETOR_PS", "TEMPO_PS"};
const char* const kValorParam = "VALOR_PA";

// The separator goes only between names: {"A", "B"} gives "A;B", one name stays bare and an empty
// list gives an empty text.
QString listaCampos(std::initializer_list<const char*> colunas)
{
    QStringList nomes;
    for (const char* c : colunas)
        nomes << QString::fromLatin1(c);
    return nomes.join(QLatin1Char(';'));
}

const QStringList kOperacoesSetor = {QStringLiteral("select * from PRODUCAO_OPERACAO_SETOR"),
                                     QStringLiteral("order by OPERACAO_PS, SETOR_PS")};
const QStringList kSetoresAgrupados = {QStringLiteral("select s.cod_se, s.setor_agrup_se from setor s")};
const QStringList kNomesSetores = {QStringLiteral("select COD_SE, NOME_SE from SETOR")};

// Several rows for one of these keys would make a single-value sub-select fail in Firebird, as
// with NOME_SE by COD_SE. Each query stops at five repeated keys. The TABELA condition is written
// both in the query and in the last member, and the two must stay the same.
const std::vector<ChaveUnica> kChavesUnicas = {
    {"SETOR", "select first 5 COD_SE, count(*) from SETOR group by COD_SE having count(*) > 1", "COD_SE", nullptr},
    {"TABELA",
     "select first 5 COD_TA, count(*) from TABELA where NUM_TA = '38' group by COD_TA having count(*) > 1",
     "COD_TA", "NUM_TA = '38'"},
    {"PRODUTO_TEMPO",
     "select first 5 PRODUTO_PT, SETOR_PT, count(*) from PRODUTO_TEMPO group by PRODUTO_PT, SETOR_PT "
     "having count(*) > 1",
     "PRODUTO_PT,SETOR_PT", nullptr},
};

QString ColunaFonte::nome() const
{
    return QStringLiteral("%1.%2").arg(QLatin1String(tabela), QLatin1String(coluna));
}

// Walks the whole list, so a role with no column gives an empty list. Saida, for example, gives
// PRODUCAO_SETOR.DTSAIDA_PS, FICHA_CORTE_ATU_SETOR.DATA_SAIDA_FS and CODCXUNIT.DTBAIXA_CX.
QStringList colunasDoPapel(PapelColuna papel)
{
    QStringList nomes;
    for (const ColunaFonte& c : kColunas)
        if (c.papel == papel)
            nomes << c.nome();
    return nomes;
}

const QStringList kProdSetor = {
    QStringLiteral("select PROG_PS, FICHA_PS, SETOR_PS, DTSAIDA_PS, HORASAIDA_PS, QTDE_PS, FUNCIONAR_PS,"),
    QStringLiteral("   (select max(PROD_IT) from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) as PROD,"),
    QStringLiteral("   (select TEMPO_PT from PRODUTO_TEMPO PT where PT.PRODUTO_PT = (select first 1 PROD_IT from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) and SETOR_PT = PS.SETOR_PS) as TEMPO,"),
    QStringLiteral("   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = PS.FUNCIONAR_PS) as NOME_FUNCIONARIO,"),
    QStringLiteral("   (select NOME_SE from SETOR where COD_SE = PS.SETOR_PS) as NOME_SETOR,"),
    QStringLiteral("   (select ORDEM_SE from SETOR where COD_SE = PS.SETOR_PS) as ORDEM_SETOR"),
    QStringLiteral("from PRODUCAO_SETOR PS"),
    QStringLiteral("where DTSAIDA_PS BETWEEN :DATA_INI AND :DATA_FIM")
};

// The ticket's product is the engine's: the largest item, and the first
// one (the time's product, on the plan the server chooses, as the statement
// above finds it).
const QStringList kProdSetorEnxuto = {
    kProdSetor[0],
    kProdSetor[1],
    QStringLiteral("   (select first 1 PROD_IT from ITENSPV IT where IT.PROG_IT = PS.PROG_PS and IT.FICHA_IT = PS.FICHA_PS) as PROD_DO_TEMPO"),
    kProdSetor[6],
    kProdSetor[7],
};

// Left joins keep a cutting ticket that has no programme or no die; without a die its TEMPO is
// null. The text is incomplete until corteSetor adds the grouping, which has to cover each plain
// column selected here and those the sub-selects refer to.
const QStringList kCorteSetor = {
    QStringLiteral("select FCAS.setor_fs, FCAS.data_saida_fs, FCAS.funcionario_fs,"),
    QStringLiteral("   FC.qtde_tot_fc as QTDE,"),
    QStringLiteral("   F2.tempo_producao_fc as TEMPO,"),
    QStringLiteral("   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = FCAS.funcionario_fs) as NOME_FUNCIONARIO,"),
    QStringLiteral("   (select NOME_SE from SETOR where COD_SE = FCAS.setor_fs) as NOME_SETOR,"),
    QStringLiteral("   (select ORDEM_SE from SETOR where COD_SE = FCAS.setor_fs) as ORDEM_SETOR"),
    QStringLiteral("from  FICHA_CORTE_ATU_SETOR FCAS"),
    QStringLiteral("left join FICHA_CORTE FC ON FCAS.id_ficha_corte_fs = FC.id_fc"),
    QStringLiteral("left join FICHA_CORTE_PROGRAMACOES FCPROG on FCPROG.id_ficha_corte_fp = FC.id_fc"),
    QStringLiteral("left join FACA F2 ON F2.cod_fc = FC.faca_fc"),
    QStringLiteral("where FCAS.data_saida_fs BETWEEN :DATA_INI AND :DATA_FIM")
};

// The grouping folds the programme rows of one ticket (the join with
// FICHA_CORTE_PROGRAMACOES gives one per programme); the ticket itself is in
// it, so that two tickets of the same day, quantity, die and employee still
// count twice.
const QStringList kCorteSetorGroupBy = {
    QStringLiteral("group by FCAS.setor_fs, FCAS.data_saida_fs, FC.qtde_tot_fc, FCAS.funcionario_fs,"),
    QStringLiteral(" F2.tempo_producao_fc, FCAS.id_ficha_corte_fs")
};

const QStringList kCodCxUnitSetor = {
    QStringLiteral("select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx, COUNT(*) AS QTDE,"),
    QStringLiteral("   (select TEMPO_PT from PRODUTO_TEMPO PT where PT.PRODUTO_PT = CX.prod_cx and SETOR_PT = CX.setor_cx) as TEMPO,"),
    QStringLiteral("   (select DESC_TA from TABELA where NUM_TA='38' and COD_TA = CX.funcionario_cx) as NOME_FUNCIONARIO,"),
    QStringLiteral("   (select NOME_SE from SETOR where COD_SE = CX.setor_cx) as NOME_SETOR,"),
    QStringLiteral("   (select ORDEM_SE from SETOR where COD_SE = CX.setor_cx) as ORDEM_SETOR"),
    QStringLiteral("from CODCXUNIT CX"),
    QStringLiteral("where CX.dtbaixa_cx BETWEEN :DATA_INI AND :DATA_FIM"),
    QStringLiteral("AND CX.setor_cx <> '' AND CX.setor_cx IS NOT NULL")
};

const QStringList kCodCxUnitSetorEnxuto = {
    QStringLiteral("select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx, COUNT(*) AS QTDE"),
    kCodCxUnitSetor[5],
    kCodCxUnitSetor[6],
    kCodCxUnitSetor[7],
};

// The labels one by one, for the program to group.
const QStringList kCodCxUnitSetorUmaAUma = {
    QStringLiteral("select CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx"),
    kCodCxUnitSetor[5],
    kCodCxUnitSetor[6],
    kCodCxUnitSetor[7],
};

// These six columns must match the plain columns of the grouped select; one selected but not
// grouped would be rejected by the server.
const QStringList kCodCxUnitSetorGroupBy = {
    QStringLiteral("GROUP BY CX.prog_cx, CX.ficha_cx, CX.setor_cx, CX.dtbaixa_cx, CX.funcionario_cx, CX.prod_cx")
};

// Both ends of the period are included, so equal dates select a single day.
const QStringList kProdExped = {
    QStringLiteral("select PE.* from PRODUCAO_EXPEDIENTE PE"),
    QStringLiteral("where DATA_PE>=:DATA_INI"),
    QStringLiteral("and DATA_PE<=:DATA_FIM")
};

// The parenthesis is left open for the product codes; the text is valid only once they and the
// closing parenthesis follow.
const QString kProdTempoPrefix = QStringLiteral("select * from PRODUTO_TEMPO where PRODUTO_PT in (");
const QString kTempoDoPar =
    QStringLiteral("select first 1 TEMPO_PT from PRODUTO_TEMPO where PRODUTO_PT = :PRODUTO and SETOR_PT = :SETOR");
const QString kParam = QStringLiteral("select VALOR_PA from PARAM where GRUPO_PA=:GRUPO and PARAM_PA=:PARAM");

} // namespace sourcesql

namespace sourcesql {

namespace {

// Zero in ApenasExceto keeps only the listed codes; another value leaves them out. In SQL a null
// compared by NOT IN is neither true nor false, so without the IS NULL branch, excluding a sector
// would also drop rows that have none. The prefix serves only the first form, as the second writes
// its own "and".
QString inClause(const TFiltroApenasExceto& f, const QString& column, const QString& inPrefix)
{
    if (f.ApenasExceto == 0)
        return inPrefix + column + QStringLiteral(" IN (") + f.Filtros + QStringLiteral(")");
    return QStringLiteral(" and ((") + column + QStringLiteral(" NOT IN (") + f.Filtros + QStringLiteral(")) OR (") +
           column + QStringLiteral(" IS NULL))");
}

void addFilterClauses(QStringList& sql, const FiltrosFonte& f, const QString& funcColumn, const QString& funcInPrefix,
                      const QString& setorColumn)
{
    // An empty filter adds no clause, since "IN ()" is not valid SQL. An empty column name
    // switches the employee filter off for the statement.
    if (!funcColumn.isEmpty() && !f.funcionarios.Filtros.isEmpty())
        sql << inClause(f.funcionarios, funcColumn, funcInPrefix);
    if (!f.setor.Filtros.isEmpty())
        sql << inClause(f.setor, setorColumn, QStringLiteral(" and "));
}

} // namespace

QStringList prodSetor(const FiltrosFonte& f, bool enxuta)
{
    QStringList sql = enxuta ? kProdSetorEnxuto : kProdSetor;
    addFilterClauses(sql, f, QStringLiteral("PS.FUNCIONAR_PS"), QStringLiteral(" and "), QStringLiteral("PS.SETOR_PS"));
    // This exclusion comes on top of the sector filter, so a row must pass both. The text A,B
    // becomes 'A', 'B', and rows with a null sector are kept.
    if (!f.excetoSetoresProducao.isEmpty()) {
        QStringList quoted;
        for (const QString& item : splitCommaText(f.excetoSetoresProducao))
            quoted << QLatin1Char('\'') + item + QLatin1Char('\'');
        sql << QStringLiteral(" and ((PS.SETOR_PS NOT IN (") + quoted.join(QStringLiteral(", ")) +
                   QStringLiteral(")) OR (PS.SETOR_PS IS NULL))");
    }
    return sql;
}

QStringList corteSetor(const FiltrosFonte& f)
{
    QStringList sql = kCorteSetor;
    // Filters belong to the where part and must come before GROUP BY.
    addFilterClauses(sql, f, QStringLiteral("FCAS.funcionario_fs"), QStringLiteral(" and "), QStringLiteral("FCAS.setor_fs"));
    sql << kCorteSetorGroupBy;
    return sql;
}

QStringList codCxUnitSetor(const FiltrosFonte& f, bool enxuta, bool umaAUma)
{
    // One-by-one labels take precedence: with umaAUma set, enxuta changes nothing.
    QStringList sql = umaAUma ? kCodCxUnitSetorUmaAUma : enxuta ? kCodCxUnitSetorEnxuto : kCodCxUnitSetor;
    // A label without a sector is an empty text or no value; a number column
    // has no empty text, and the database cannot set '' against it at all.
    if (f.setoresNumericos)
        sql.last() = QStringLiteral("AND CX.setor_cx IS NOT NULL");
    // Clauses are added only after the sector condition is settled, because each one becomes the
    // new last line.
    addFilterClauses(sql, f, QStringLiteral("CX.funcionario_cx"), QStringLiteral(" AND "), QStringLiteral("CX.setor_cx"));
    // The one-by-one form selects no COUNT(*), and grouping it would fold equal labels into one
    // row and lose their number.
    if (!umaAUma)
        sql << kCodCxUnitSetorGroupBy;
    return sql;
}

QStringList prodExped(const FiltrosFonte& f)
{
    QStringList sql = kProdExped;
    // Empty column and prefix mean an employee filter in f has no effect on the shift rows.
    addFilterClauses(sql, f, {}, {}, QStringLiteral("PE.SETOR_PE"));
    return sql;
}

} // namespace sourcesql

void ArquivosConsulta::gravar(const SqlQuery& q, const QString& nomeArquivo)
{
    gravar(q.sql(), nomeArquivo);
}

void ArquivosConsulta::gravar(const QStringList& linhas, const QString& nomeArquivo)
{
    if (!ativo_)
        return;
    const QString path = platform::appFolder() + nomeArquivo;
    QByteArray bytes;
    for (const QString& line : linhas)
        bytes += fb::toWindows1252(line) + "\r\n";
    // Memory alone is not enough to skip the write: the file must still exist with the same size
    // and time, so one deleted or edited outside is written again. The memory starts empty, so the
    // first call for a path writes.
    const auto gravado = gravados_.constFind(path);
    if (gravado != gravados_.cend() && gravado->bytes == bytes) {
        const QFileInfo arquivo(path);
        if (arquivo.exists() && arquivo.size() == bytes.size() && arquivo.lastModified() == gravado->quando)
            return;
    }
    // An empty error text means success. The time is then read back from the file itself, so the
    // later comparison uses the value the file system really stored. After a failure the entry is
    // dropped, and the next call tries again even with the same text.
    const QString error = gravarNaPastaAplicacao(nomeArquivo, bytes);
    if (error.isEmpty())
        gravados_.insert(path, {bytes, QFileInfo(path).lastModified()});
    else
        gravados_.remove(path);
    // Membership in falhas_ marks a run of failures: three failed writes and then a good one log
    // one dump-failed and one dump-recovered.
    if (!error.isEmpty() && !falhas_.contains(path)) {
        falhas_.insert(path);
        logfmt::write(QStringLiteral("dump-failed"), {{"file", path}, {"error", error}});
    } else if (error.isEmpty() && falhas_.remove(path)) {
        logfmt::write(QStringLiteral("dump-recovered"), {{"file", path}});
    }
}
