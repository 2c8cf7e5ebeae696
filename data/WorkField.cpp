/*
 * Converts between typed values and the cells a working table stores. Reads take the cell of the
 * table's current row and return it as it is or pass it through valueOf(), where the field's type
 * decides what a stored number means. Writes end in store(), which hands a cell to the table; a
 * value not yet in the field's own form goes through toCell() first, where it is rounded, cut or
 * range-checked. A field holds no data itself, only its index into the table's rows.
 */
#include "data/WorkField.h"

#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/WorkTable.h"

#include <cmath>
#include <limits>

namespace {

// Rounds with std::rint, which in the default rounding mode takes a half to the even neighbour:
// 2.5 gives 2, 3.5 gives 4. Infinities and NaN have no integer and throw.
std::int64_t roundHalfEven(double v)
{
    if (!std::isfinite(v))
        throw fb::ConversionError("Value out of range for an integer");
    return static_cast<std::int64_t>(std::rint(v));
}

double numberOf(const Cell& c)
{
    if (std::holds_alternative<std::int64_t>(c))
        return double(std::get<std::int64_t>(c));
    if (std::holds_alternative<double>(c))
        return std::get<double>(c);
    return 0;
}

} // namespace

QString cortarTexto(QString texto, int caracteres)
{
    // size() counts UTF-16 units, never fewer than the code points, so a text within the limit by
    // units needs no walk.
    if (caracteres <= 0 || texto.size() <= caracteres)
        return texto;
    qsizetype i = 0;
    // Steps one code point at a time, two units for a surrogate pair. With a limit of 2, a letter,
    // an emoji and a letter (4 units) are cut at i = 3, keeping the emoji whole.
    for (int n = 0; n < caracteres && i < texto.size(); ++n)
        i += texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
    texto.truncate(i);
    return texto;
}

WorkField::WorkField(WorkTable* table, int index, const QString& name, FieldType type, int size)
    : table_(table), index_(index), name_(name), type_(type), size_(size)
{
}

const Cell& WorkField::cell() const
{
    return table_->readCell(index_);
}

void WorkField::store(Cell c)
{
    table_->writeCell(index_, std::move(c));
}

bool WorkField::isNull() const
{
    return cellIsNull(cell());
}

fb::Value WorkField::value() const
{
    return valueOf(cell());
}

// The type, not the cell, picks the kind of value: the same double is a plain number in a Float
// field and a day number in a Date one. Nulls leave first, since std::get throws when the cell
// holds another alternative.
fb::Value WorkField::valueOf(const Cell& c) const
{
    if (cellIsNull(c))
        return fb::Value();
    switch (type_) {
    case FieldType::Text:
        return fb::Value::text(std::get<QString>(c));
    case FieldType::Integer:
        return fb::Value::integer(std::get<std::int64_t>(c));
    case FieldType::Float:
        return fb::Value::floating(numberOf(c));
    case FieldType::Date:
        return fb::Value::date(numberOf(c));
    case FieldType::DateTime:
        return fb::Value::timestamp(numberOf(c));
    }
    return fb::Value();
}

QString WorkField::asString() const
{
    const Cell& c = cell();
    if (std::holds_alternative<QString>(c))
        return std::get<QString>(c);
    if (cellIsNull(c))
        return {};
    // Numbers and dates take their text from value(), so a day number reads as a date and not as a
    // bare number.
    return value().asText();
}

std::int32_t WorkField::asInteger() const
{
    const Cell& c = cell();
    if (cellIsNull(c))
        return 0;
    // Cells are 64 bits wide but callers get 32, so a value that does not fit throws with the
    // field's name instead of wrapping.
    std::int64_t v = std::holds_alternative<std::int64_t>(c) ? std::get<std::int64_t>(c) : value().asInteger();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        throw fb::ConversionError(QStringLiteral("Value of field '%1' out of range for an integer").arg(name_).toStdString());
    return std::int32_t(v);
}

double WorkField::asFloat() const
{
    const Cell& c = cell();
    if (std::holds_alternative<double>(c))
        return std::get<double>(c);
    if (std::holds_alternative<std::int64_t>(c))
        return double(std::get<std::int64_t>(c));
    if (cellIsNull(c))
        return 0;
    return value().asFloat();
}

double WorkField::asDateTime() const
{
    return value().asDateTime();
}

Cell WorkField::toCell(const fb::Value& v) const
{
    if (v.isNull())
        return {};
    switch (type_) {
    case FieldType::Text: {
        return cortarTexto(v.asText(), size_);
    }
    case FieldType::Integer: {
        std::int64_t n = 0;
        // Integers and texts are read as integers directly; other kinds go through a double and
        // are rounded half to even.
        if (v.kind() == fb::Value::Kind::Integer || v.kind() == fb::Value::Kind::Text)
            n = v.asInteger();
        else
            n = roundHalfEven(v.asFloat());
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            throw fb::ConversionError(
                QStringLiteral("Value %1 out of range for field '%2'").arg(v.asText(), name_).toStdString());
        return n;
    }
    case FieldType::Float:
        return v.asFloat();
    case FieldType::Date:
        return daynum::datePart(v.asDateTime());
    case FieldType::DateTime:
        return v.asDateTime();
    }
    return {};
}

void WorkField::setValue(const fb::Value& v)
{
    store(toCell(v));
}

void WorkField::setAsString(const QString& v)
{
    if (type_ == FieldType::Text)
        store(cortarTexto(v, size_));
    else
        setValue(fb::Value::text(v));
}

// The shortcut stores only what already fits an Integer field. A value outside 32 bits falls
// through to toCell(), which throws before anything is written.
void WorkField::setAsInteger(std::int64_t v)
{
    if (type_ == FieldType::Integer && v >= std::numeric_limits<std::int32_t>::min() &&
        v <= std::numeric_limits<std::int32_t>::max())
        store(v);
    else
        setValue(fb::Value::integer(v));
}

void WorkField::setAsFloat(double v)
{
    // Date is left out of the shortcut because its time of day must be dropped, which toCell()
    // does.
    if (type_ == FieldType::Float || type_ == FieldType::DateTime)
        store(v);
    else
        setValue(fb::Value::floating(v));
}

void WorkField::setAsDateTime(double v)
{
    setValue(fb::Value::timestamp(v));
}

void WorkField::clear()
{
    store(Cell{});
}

void WorkField::setCell(const Cell& c)
{
    if (const auto* s = std::get_if<QString>(&c))
        setAsString(*s);
    else if (const auto* i = std::get_if<std::int64_t>(&c))
        setAsInteger(*i);
    else if (const auto* d = std::get_if<double>(&c))
        type() == FieldType::Date || type() == FieldType::DateTime ? setAsDateTime(*d) : setAsFloat(*d);
    else
        clear();
}
