#pragma once

#include "data/DatabaseError.h"

#include <QStringList>

#include <exception>
#include <optional>

class SqlConnection;

// The keys the statements look up one row for (a sector's name and order,
// an employee's name, a product's time in a sector) that the database holds
// more than once, each named as a person mends it:
// "SETOR tem dois registros com COD_SE = '05'". Empty when none is. The
// database groups the codes: '05' and '05 ' are one key, as it compares them.
QStringList chavesRepetidas(SqlConnection& con);

// A statement that failed on such a key ("multiple rows in singleton
// select"): the same error, its text starting with the keys named on a line
// of their own. Any other failure, or no key found: nothing.
std::optional<fb::DatabaseError> comChavesNomeadas(const std::exception& e, SqlConnection& con);
