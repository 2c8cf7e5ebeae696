#pragma once

#include "data/FbResultSet.h"
#include "data/FbValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class SqlConnection;

// The small tables the production and label statements look values up in
// (the sectors, the employees' names of TABELA '38', the products' times per
// sector), read whole once per run and looked up in memory, with the keys
// compared as the database compares them: texts come without their
// trailing blanks, whole numbers as their value's text. A key the table
// holds more than once fails when a record looks it up, as the statement's
// one-row sub-select fails on the server, with the server's error; a key
// that is null matches nothing. Read-only once read: the fetches beside the
// run look up in it from their own threads.
class TabelasConsulta {
public:
    // Values as the database gave them: the reader converts them as it
    // converts a sub-select's.
    struct Setor {
        fb::Value nome, ordem;
    };

    // A table of product times with more rows than this is read for the
    // period's products alone.
    static constexpr qsizetype kTemposInteiros = 100000;
    struct Periodo {
        double inicio = 0, fim = 0; // timestamps, as the statements' DATA_INI and DATA_FIM
    };

    // Reads the three tables on the connection's transaction: the product
    // times whole while they are few, else (or with doPeriodo) those of the
    // products the period's records name.
    void ler(SqlConnection& con, const Periodo& periodo, bool doPeriodo = false);
    // Whether the product times were read for the period's products alone.
    bool temposDoPeriodo() const { return temposDoPeriodo_; }

    // Null: no row has the key. Each fails for a key held more than once.
    const Setor* setor(const fb::Value& codigo) const;
    const fb::Value* nomeFuncionario(const fb::Value& codigo) const;
    const fb::Value* tempo(const fb::Value& produto, const fb::Value& setor) const;
    // A product's time in a sector by their texts, and how many rows hold
    // the pair (the time is the first one's).
    std::pair<const fb::Value*, int> tempoDoPar(const QString& produto, const QString& setor) const;

    // The look-up statements' columns, as the production statement's own
    // sub-selects would have described them (NOME_SETOR, NOME_FUNCIONARIO).
    const std::vector<fb::Column>& colunas() const { return colunas_; }

    // The statements read, each ending in ";", for the trace file.
    static QStringList sql(bool doPeriodo);

private:
    template <class T>
    struct Entrada {
        T valor{};
        int vezes = 0;
    };
    QHash<QString, Entrada<Setor>> setores_;
    QHash<QString, Entrada<fb::Value>> funcionarios_;
    QHash<std::pair<QString, QString>, Entrada<fb::Value>> tempos_;
    std::vector<fb::Column> colunas_;
    bool temposDoPeriodo_ = false;
};
