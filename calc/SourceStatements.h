#pragma once

#include "calc/CalcTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <initializer_list>

#include <vector>

class SqlQuery;

// The fixed lines of the statements sent to the factory database, exactly as
// the server receives them (joined by line breaks).
namespace sourcesql {

extern const QStringList kProdSetor;
extern const QStringList kCorteSetor;
extern const QStringList kCorteSetorGroupBy;
extern const QStringList kCodCxUnitSetor;
extern const QStringList kCodCxUnitSetorGroupBy;
extern const QStringList kProdExped;
extern const QString kProdTempoPrefix;
// A product's time in one sector, the server comparing both codes; where the
// pair is held twice, the first row the server gives counts.
extern const QString kTempoDoPar;
extern const QString kParam;

// Every table the statements read: the user the program attaches as needs
// SELECT on each (the package's read-only-user.sql grants them).
extern const QStringList kTabelasLidas;

// What a source column is to the program: how --check and the attach check
// its type, and whether the statements select the period by it (--check
// then asks for an index that starts with it).
enum class PapelColuna {
    CodigoFuncionario, // a code: text or a whole number, one kind for all
    CodigoSetor,       // the same for the sectors' codes
    Relogio,           // a shift clock: TIME or "hh:mm" text
    Saida,             // a record's exit: TIMESTAMP (DATE warned about); selects the period
    DiaExpediente,     // the shift rows' day; selects the period
    Quantidade,        // a number
};

// A source column with its role. The one list of them: the type checks,
// the index advice and --check follow it.
struct ColunaFonte {
    const char* tabela;
    const char* coluna;
    PapelColuna papel;
    QString nome() const; // TABELA.COLUNA
    bool selecionaPeriodo() const { return papel == PapelColuna::Saida || papel == PapelColuna::DiaExpediente; }
};
extern const std::vector<ColunaFonte> kColunas;

// The columns the program reads by name from the statements' rows, written
// here once, beside the statements that select them.

// A source stage's record: its exit, sector, employee, quantity, product,
// clock text (none: made from the exit), ticket and ticket number.
struct ColunasFonte {
    const char* dateTime;
    const char* setor;
    const char* funcionario;
    const char* qtde;
    const char* prod;
    const char* horaSaida; // the clock text; none: made from the date-time
    const char* prog;      // the ticket, for the log
    const char* ficha;
    // In the form that looks the times up in memory: the product whose time
    // in the sector the record takes (none: the statement gives TEMPO).
    const char* produtoDoTempo;
};
// Production tickets, cutting tickets and unit labels, in the run's order.
extern const ColunasFonte kEstagios[3];
// What the three statements name alike: the standard time per pair, the
// sector's name and order, the employee's name.
inline constexpr const char* kTempo = "TEMPO";
inline constexpr const char* kNomeSetor = "NOME_SETOR";
inline constexpr const char* kOrdemSetor = "ORDEM_SETOR";
inline constexpr const char* kNomeFuncionario = "NOME_FUNCIONARIO";

// A shift row (PRODUCAO_EXPEDIENTE).
struct ColunasExpediente {
    const char *dia, *setor, *funcionario, *inicio, *fim, *almoco, *inicioHe, *fimHe, *inativo, *qtde, *qtdeHe;
};
extern const ColunasExpediente kExpediente;

// A product's standard time in a sector (PRODUTO_TEMPO), a sector's grouping
// sector (SETOR), an operation's time in a sector (PRODUCAO_OPERACAO_SETOR)
// and a parameter's value (PARAM).
struct ColunasTempoProduto {
    const char *produto, *setor, *tempo;
};
extern const ColunasTempoProduto kTempoProduto;
struct ColunasSetor {
    const char *codigo, *nome, *agrupamento;
};
extern const ColunasSetor kSetor;
struct ColunasOperacaoSetor {
    const char *operacao, *setor, *tempo;
};
extern const ColunasOperacaoSetor kOperacaoSetor;
extern const char* const kValorParam;

// Column names joined as a table's index or key list ("A;B").
QString listaCampos(std::initializer_list<const char*> colunas);

// The look-up statements of the run: the operation times and the sectors'
// grouping; and each sector's name, for --check.
extern const QStringList kOperacoesSetor;
extern const QStringList kSetoresAgrupados;
extern const QStringList kNomesSetores;

// A look-up that a statement expects to give one row: the statement that
// lists its repeated keys (each with its count, the last column), the key's
// columns as named there, and a condition of the look-up (nullptr: none).
struct ChaveUnica {
    const char* tabela;
    const char* sql;
    const char* colunas;
    const char* fixo;
};
extern const std::vector<ChaveUnica> kChavesUnicas;
// The columns of a role, as TABELA.COLUNA, in the list's order.
QStringList colunasDoPapel(PapelColuna papel);

} // namespace sourcesql

using sourcesql::ColunasFonte;

// The filters a caller sets on the source statements.
struct FiltrosFonte {
    TFiltroApenasExceto funcionarios;
    TFiltroApenasExceto setor;
    QString excetoSetoresProducao; // sectors the production stage leaves out
    bool setoresNumericos = false;  // sector codes held in whole-number columns
};

// Each statement's whole text: its fixed lines with the filters' clauses.
// enxuta: the production and label statements without the sub-selects the
// run answers from the look-up tables read whole (the same rows, with the
// server doing far less); the production statement then gives the product
// its time is taken for as a column of its own. umaAUma: the labels one by
// one, without GROUP BY, for the program to group.
namespace sourcesql {
QStringList prodSetor(const FiltrosFonte& f, bool enxuta = false);
QStringList corteSetor(const FiltrosFonte& f);
QStringList codCxUnitSetor(const FiltrosFonte& f, bool enxuta = false, bool umaAUma = false);
QStringList prodExped(const FiltrosFonte& f);
} // namespace sourcesql


// The statements' trace files in the application folder, in Windows-1252
// with CR LF line ends, for a technician. One that cannot be written is
// logged and the run goes on; a file that keeps failing is logged when it
// starts and when it ends. A file already holding the same text is left as
// it is: the refresh runs of a day send the same statements every few
// minutes, and the disk of a screen that runs for weeks need not take them.
class ArquivosConsulta {
public:
    void setAtivo(bool ativo) { ativo_ = ativo; }
    void gravar(const SqlQuery& q, const QString& nomeArquivo);
    void gravar(const QStringList& linhas, const QString& nomeArquivo);

private:
    bool ativo_ = true;
    QSet<QString> falhas_;
    // What each file was last given, and its time then: one changed since
    // is written again.
    struct Gravado {
        QByteArray bytes;
        QDateTime quando;
    };
    QHash<QString, Gravado> gravados_;
};
