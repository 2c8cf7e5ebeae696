#pragma once

#include <QStringList>

class SqlConnection;

// The source tables the configured user may not read (no SELECT granted), in
// the statements' order; empty when every one can be read. Each is counted
// with a condition that holds for no row: the server checks the grant and
// reads nothing (a constant selected would need no grant at all). Any other
// failure (a table missing) passes through as the client's error.
QStringList tabelasSemLeitura(SqlConnection& con);

// What the types of the source columns, as the database declares them, do
// to the figures. recusas: columns the program cannot read right (a run
// stops on them and --check fails), each naming TABLE.COLUMN, the type found
// and what is expected; avisos: what is read but loses something (an exit
// column typed DATE has no hour).
struct TiposFontes {
    QStringList recusas;
    QStringList avisos;
    // Codes held in whole-number columns: compared by value in the filters.
    bool setoresNumericos = false;
    bool funcionariosNumericos = false;
};
TiposFontes lerTiposFontes(SqlConnection& con);
// The types read just after an attach: a column the program cannot read
// right fails the attach, named (CausaFalha::TipoColuna), and the
// connection closes so that the next try reads them again.
TiposFontes conferirTiposFontes(SqlConnection& con);

// The database's default character set, by name ("NONE" when it has none).
QString conjuntoDoBanco(SqlConnection& con);

// Where the values of a source column are kept: in the table the statements
// name, or, when that is a view (a site that grants the program views
// only), in the table and column under it, through views over views.
// visao is the view the statements read (empty for a table); tabela is
// empty when the view computes the column rather than taking it from one.
struct OrigemColuna {
    QString visao;
    QString tabela;
    QString coluna;
};
OrigemColuna origemColuna(SqlConnection& con, const QString& tabela, const QString& coluna);

// The source tables that are views, each as "CODCXUNIT, visão de CX_DADOS"
// (the relations the view reads), in the statements' order.
QStringList fontesEmVisoes(SqlConnection& con);
