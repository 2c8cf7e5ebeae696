#pragma once

#include "calc/CalcTypes.h"

#include <QSet>
#include <QStringList>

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
// The columns of a role, as TABELA.COLUNA, in the list's order.
QStringList colunasDoPapel(PapelColuna papel);

} // namespace sourcesql

// The filters a caller sets on the source statements.
struct FiltrosFonte {
    TFiltroApenasExceto funcionarios;
    TFiltroApenasExceto setor;
    QString excetoSetoresProducao; // sectors the production stage leaves out
    bool setoresNumericos = false;  // sector codes held in whole-number columns
};

// Each statement's whole text: its fixed lines with the filters' clauses.
namespace sourcesql {
QStringList prodSetor(const FiltrosFonte& f);
QStringList corteSetor(const FiltrosFonte& f);
QStringList codCxUnitSetor(const FiltrosFonte& f);
QStringList prodExped(const FiltrosFonte& f);
} // namespace sourcesql


// The statements' trace files in the application folder, in Windows-1252
// with CR LF line ends, for a technician. One that cannot be written is
// logged and the run goes on; a file that keeps failing is logged when it
// starts and when it ends.
class ArquivosConsulta {
public:
    void setAtivo(bool ativo) { ativo_ = ativo; }
    void gravar(const SqlQuery& q, const QString& nomeArquivo);

private:
    bool ativo_ = true;
    QSet<QString> falhas_;
};
