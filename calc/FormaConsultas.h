#pragma once

#include <QStringList>

class SqlConnection;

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
    QStringList motivos; // one sentence for each statement sent whole

    bool algumaEnxuta() const { return producaoEnxuta || etiquetasEnxutas; }
};

// Reads the columns' types and collations from the system tables.
FormaConsultas lerFormaConsultas(SqlConnection& con);
