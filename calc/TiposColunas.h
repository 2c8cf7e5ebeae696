#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class SqlConnection;

// A column's type as the database declares it, from the system tables'
// codes: what the schema checks and the choice of the statements' form
// read of it.
struct TipoColuna {
    int codigo = 0, escala = 0, subtipo = 0, tamanho = 0;
    int conjunto = -1; // character set; -1: none (not text)
    int colacao = 0;   // 0: the character set's own
    bool visao = false; // a column of a view

    bool texto() const { return codigo == 14 || codigo == 37; }
    bool numero() const
    {
        return codigo == 7 || codigo == 8 || codigo == 16 || codigo == 10 || codigo == 27 || codigo == 24 ||
               codigo == 25 || codigo == 26;
    }
    bool inteiro() const { return (codigo == 7 || codigo == 8 || codigo == 16 || codigo == 26) && escala == 0; }
    // In SQL words: "VARCHAR(10)", "NUMERIC(2)", "TIMESTAMP"...
    QString nome() const;
};

// The columns of the tables named, by "TABELA.COLUNA".
QMap<QString, TipoColuna> lerTiposColunas(SqlConnection& con, const QStringList& tabelas);
