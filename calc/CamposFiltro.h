#pragma once

#include "data/FilterExpression.h"

#include <vector>

// The fields of the employee table (cdsSetorFunc) as the filter language
// names them, in the order of its declared fields; the sector's and the
// employee's codes compare by value where their columns are numeric.
std::vector<FilterExpression::FieldInfo> camposSetorFuncionario(bool setoresPorValor, bool funcionariosPorValor);
