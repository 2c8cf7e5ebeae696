#pragma once

#include <QSet>
#include <QString>

class SqlConnection;

// A print of the look-ups that the figures of earlier days were computed
// with: the sectors (name, order, grouping), the employees' names of
// TABELA '38', the operation times per sector and the times of the given
// products in every sector. The server sums a hash of each row, so that a
// changed, added, removed or repeated row changes the print while the
// network carries one row per table. The products go as parameters: the
// server finds them as its statements do.
QString impressaoConsultas(SqlConnection& con, const QSet<QString>& produtos);
