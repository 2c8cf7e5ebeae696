/*
 * Writes a cell through the setter that matches its held type, a double as a date in date fields;
 * an empty cell clears the field.
 */
#include "calc/CamposCalculados.h"

void campos::gravarCelula(WorkField& f, const Cell& c)
{
    if (const auto* s = std::get_if<QString>(&c))
        f.setAsString(*s);
    else if (const auto* i = std::get_if<std::int64_t>(&c))
        f.setAsInteger(*i);
    else if (const auto* d = std::get_if<double>(&c))
        f.type() == FieldType::Date || f.type() == FieldType::DateTime ? f.setAsDateTime(*d) : f.setAsFloat(*d);
    else
        f.clear();
}
