#pragma once

#include <QStringList>

class SqlConnection;

// How the database orders the values of a key column of the unit labels'
// grouping, under its character set's own collation.
struct OrdemColuna {
    enum Tipo {
        Inteiro,      // whole numbers by value
        TextoBytes,   // single-byte text: its bytes, trailing blanks left out, a prefix first
        TextoUnicode, // UTF8 text: its code points, the shorter padded with blanks
    } tipo = Inteiro;
    unsigned conjunto = 0; // a text's character set
};
struct OrdemEtiquetas {
    OrdemColuna prog, ficha, setor, funcionario, prod;
};

// Which form of the production and label statements a run may send. The
// form without sub-selects joins the look-up tables in memory, comparing
// keys as the program does: texts without their trailing blanks, whole
// numbers by value. That is the database's own comparison only when both
// columns of a join are text of one character set under its plain
// collation (not a case- or accent-insensitive one), or both whole numbers;
// anything else keeps the statement whole, and motivos says why, naming
// the columns.
struct FormaConsultas {
    bool producaoEnxuta = false;
    bool etiquetasEnxutas = false;
    // A product's time in its sector's grouping sector taken from the
    // product times read whole: both statements go without their
    // sub-selects and the grouping sector compares with PRODUTO_TEMPO's
    // sector as the program compares.
    bool grupoEnxuto = false;
    // The labels' form without GROUP BY, grouped by the program: when every
    // key column orders as the program can order it (whole numbers, or text
    // of WIN1252, ISO8859_1 or UTF8 under the set's own collation).
    bool etiquetasNoPrograma = false;
    OrdemEtiquetas ordemEtiquetas{};
    QStringList motivos; // one sentence for each statement sent whole

    bool algumaEnxuta() const { return producaoEnxuta || etiquetasEnxutas; }
};

// Reads the columns' types and collations from the system tables.
FormaConsultas lerFormaConsultas(SqlConnection& con);
