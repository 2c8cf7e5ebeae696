#pragma once

#include <QSet>
#include <QString>

class SqlConnection;

// A print of the look-ups that the figures of earlier days were computed
// with: the sectors (name, order, grouping), the employees' names of
// TABELA '38', the operation times per sector and the product times. The
// server sums a hash of each row, so that a changed, added, removed or
// repeated row changes the print while the network carries one row back.
//
// The product times are printed whole while the table is small (any change
// to it changes the print), else those of the given products alone, which
// go as parameters: the server finds them as its statements do.
enum class AlcanceTempos { Tabela, Produtos, Nenhum };

// Whole while the table holds at most as many rows as the run reads whole.
AlcanceTempos alcanceTempos(SqlConnection& con);

QString impressaoConsultas(SqlConnection& con, AlcanceTempos alcance, const QSet<QString>& produtos = {});
