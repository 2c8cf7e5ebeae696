/*
 * Prepares SQL with named parameters, builds its input message and runs it. The constructor turns
 * the names into positions, with names_ giving the name at each position, while setParam stores
 * one value per name in values_. openCursor and execute both call buildInput, which joins the two
 * on each run, so values persist between runs until set again. openCursor may also adjust the
 * output description before it hands the cursor to a ResultSet. The attachment and transaction are
 * held by reference and must outlive the statement.
 */
#include "data/FbStatement.h"

#include "data/Charset.h"
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/FbApi.h"
#include "data/FbAttachment.h"
#include "data/FbResultSet.h"
#include "data/FbTransaction.h"
#include "data/NamedParams.h"

#include <ibase.h>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace fb {

namespace {

// 2400001 is the Julian day of 1858-11-17, Firebird's day zero. 2000-01-01 is Julian day 2451545,
// which gives 51544.
ISC_DATE toIscDate(const QDate& d)
{
    return ISC_DATE(d.toJulianDay() - 2400001);
}

// One millisecond is ten Firebird time units: noon, 43200000 ms, gives 432000000.
ISC_TIME toIscTime(int ms)
{
    return ISC_TIME(ms) * 10;
}

// Releases a reference-counted metadata object.
struct MetadataRef {
    Firebird::IMessageMetadata* p = nullptr;
    ~MetadataRef()
    {
        if (p)
            p->release();
    }
};

} // namespace

// The input description and the bytes laid out by it, which must go to the client together.
// Without parameters both stay empty.
struct Statement::InputMessage {
    MetadataRef metadata;
    std::vector<unsigned char> buffer;
};

Statement::Statement(Attachment& attachment, Transaction& transaction, const QString& sql)
    : attachment_(attachment), transaction_(transaction)
{
    PositionalSql positional = toPositional(sql);
    names_ = positional.names;
    // The connection's character set: the statement's own literals are UTF-8.
    QByteArray text = positional.sql.toUtf8();
    Status st;
    // Length 0 tells the client that the text ends at its null byte. Prefetching brings the
    // descriptions along with the prepare, sparing later round trips for them.
    handle_ = attachment.handle()->prepare(st.get(), transaction.handle(), 0, text.constData(),
                                           unsigned(attachment.dialect()), Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
}

// As with a cursor, the handle is released by hand only when freeing it fails. Nothing may escape
// a destructor, hence the catch.
Statement::~Statement()
{
    if (!handle_)
        return;
    try {
        Status st;
        handle_->free(st.get());
        if (st.failed())
            handle_->release();
    } catch (...) {
    }
}

// The upper-cased name is the key both here and in buildInput, which looks values up by the
// entries of names_. A name the statement lacks throws; setting one twice keeps the last value.
void Statement::setParam(const QString& name, const Value& value)
{
    QString key = name.toUpper();
    if (!names_.contains(key))
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name).toStdString());
    values_[key] = value;
}

// Works in two passes. The first settles type and length for each position; the metadata built
// from them then fixes the offsets, and the second pass writes the data there. One pass would not
// do, as an offset depends on the types and lengths of the other fields.
Statement::InputMessage Statement::buildInput()
{
    InputMessage msg;
    Status st;
    MetadataRef described;
    described.p = handle_->getInputMetadata(st.get());
    st.check();
    unsigned count = described.p->getCount(st.get());
    st.check();
    if (count == 0)
        return msg;

    Firebird::IMetadataBuilder* builder = described.p->getBuilder(st.get());
    st.check();
    // Releases the builder on every way out, including a check() that throws.
    struct BuilderRef {
        Firebird::IMetadataBuilder* p;
        ~BuilderRef() { p->release(); }
    } builderRef{builder};

    // Positions with no value set keep the default Value, a null. The encoded texts are kept for
    // the second pass, so that the bytes copied are those whose length was declared.
    std::vector<Value> values(count);
    std::vector<QByteArray> texts(count);
    for (unsigned i = 0; i < count; ++i) {
        if (i < unsigned(names_.size())) {
            auto it = values_.find(names_[int(i)]);
            if (it != values_.end())
                values[i] = it->second;
        }
        const Value& v = values[i];
        switch (v.kind()) {
        case Value::Kind::Null:
            continue; // keep the server's own type, sent as null
        case Value::Kind::Text: {
            // A text set against a column of NONE goes as the bytes such a
            // column holds; any other goes in UTF-8 and the server converts
            // it to the column's set (or its type: '0123' is 123).
            const unsigned type = described.p->getType(st.get(), i) & ~1u;
            const unsigned charset = described.p->getCharSet(st.get(), i) & 0xFF;
            st.check();
            const bool bytes =
                (type == SQL_TEXT || type == SQL_VARYING) && (charset == CsNone || charset == CsOctets);
            texts[i] = bytes ? toWindows1252(v.asText()) : v.asText().toUtf8();
            // Adding 1 to a type code marks the field as nullable.
            builder->setType(st.get(), i, SQL_VARYING + 1);
            builder->setCharSet(st.get(), i, bytes ? charset : unsigned(CsUtf8));
            // The length is in encoded bytes: 'ação' takes 6 in UTF-8 and 4 in Windows-1252. An
            // empty text declares 1, though its own length prefix is still 0.
            builder->setLength(st.get(), i, unsigned(std::max<qsizetype>(1, texts[i].size())));
            break;
        }
        case Value::Kind::Integer:
            builder->setType(st.get(), i, SQL_INT64 + 1);
            // The builder starts from the server's description, so the column's scale has to be
            // cleared. Against a NUMERIC(9,2) with scale -2, an integer 5 would otherwise mean
            // 0.05.
            builder->setScale(st.get(), i, 0);
            builder->setLength(st.get(), i, sizeof(ISC_INT64));
            break;
        case Value::Kind::Decimal:
            builder->setType(st.get(), i, SQL_DOUBLE + 1);
            builder->setScale(st.get(), i, 0);
            builder->setLength(st.get(), i, sizeof(double));
            break;
        case Value::Kind::Float:
            builder->setType(st.get(), i, SQL_DOUBLE + 1);
            builder->setScale(st.get(), i, 0);
            builder->setLength(st.get(), i, sizeof(double));
            break;
        case Value::Kind::Date:
            builder->setType(st.get(), i, SQL_TYPE_DATE + 1);
            builder->setLength(st.get(), i, sizeof(ISC_DATE));
            break;
        case Value::Kind::Time:
            builder->setType(st.get(), i, SQL_TYPE_TIME + 1);
            builder->setLength(st.get(), i, sizeof(ISC_TIME));
            break;
        case Value::Kind::Timestamp:
            builder->setType(st.get(), i, SQL_TIMESTAMP + 1);
            builder->setLength(st.get(), i, sizeof(ISC_TIMESTAMP));
            break;
        }
        st.check();
    }
    // The offsets below must come from this new metadata; those of the described one no longer fit
    // the changed types.
    msg.metadata.p = builder->getMetadata(st.get());
    st.check();

    Firebird::IMessageMetadata* meta = msg.metadata.p;
    msg.buffer.assign(meta->getMessageLength(st.get()), 0);
    st.check();
    for (unsigned i = 0; i < count; ++i) {
        unsigned char* data = msg.buffer.data() + meta->getOffset(st.get(), i);
        short* nullFlag = reinterpret_cast<short*>(msg.buffer.data() + meta->getNullOffset(st.get(), i));
        st.check();
        const Value& v = values[i];
        if (v.isNull()) {
            *nullFlag = -1;
            // The data bytes stay at the zeros the buffer was filled with.
            continue;
        }
        *nullFlag = 0;
        switch (v.kind()) {
        case Value::Kind::Text: {
            // Two bytes of length, then the text without a terminator: the layout SQL_VARYING
            // prescribes.
            auto len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, texts[i].constData(), len);
            break;
        }
        case Value::Kind::Integer: {
            ISC_INT64 n = v.asInteger();
            std::memcpy(data, &n, sizeof n);
            break;
        }
        case Value::Kind::Decimal:
        case Value::Kind::Float: {
            double d = v.asFloat();
            std::memcpy(data, &d, sizeof d);
            break;
        }
        case Value::Kind::Date: {
            // Goes from the program's day number to a calendar date and then to Firebird's count:
            // 36526 is 2000-01-01, sent as 51544.
            ISC_DATE d = toIscDate(daynum::toDate(v.asDateTime()));
            std::memcpy(data, &d, sizeof d);
            break;
        }
        case Value::Kind::Time: {
            ISC_TIME t = toIscTime(daynum::timeOfDayMs(v.asDateTime()));
            std::memcpy(data, &t, sizeof t);
            break;
        }
        case Value::Kind::Timestamp: {
            // Both halves are taken from one QDateTime, so the date and the time belong to the
            // same instant.
            QDateTime dt = daynum::toDateTime(v.asDateTime());
            ISC_TIMESTAMP ts{toIscDate(dt.date()), toIscTime(dt.time().msecsSinceStartOfDay())};
            std::memcpy(data, &ts, sizeof ts);
            break;
        }
        case Value::Kind::Null:
            break;
        }
    }
    return msg;
}

// The output as described, but for the texts of a table's column of a
// single-byte set this layer decodes itself (WIN1252, ISO8859_1, ASCII):
// those are asked for in their own set, so that the server sends the bytes
// as stored rather than converting each one to UTF-8.
Firebird::IMessageMetadata* Statement::saidaNosConjuntosProprios(Firebird::IMessageMetadata* descrita)
{
    Status st;
    const unsigned count = descrita->getCount(st.get());
    st.check();
    Firebird::IMetadataBuilder* builder = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned type = descrita->getType(st.get(), i) & ~1u;
        const unsigned charset = descrita->getCharSet(st.get(), i) & 0xFF;
        st.check();
        // Only texts described as UTF-8 are candidates; a column of NONE is described as such and
        // keeps its bytes.
        if ((type != SQL_TEXT && type != SQL_VARYING) || charset != CsUtf8)
            continue;
        const QString relacao = QString::fromUtf8(descrita->getRelation(st.get(), i)).trimmed();
        const QString campo = QString::fromUtf8(descrita->getField(st.get(), i)).trimmed();
        st.check();
        // An expression has no table column behind it, so there is no declared set to look up.
        if (relacao.isEmpty() || campo.isEmpty())
            continue;
        // A first lookup runs a Statement of its own, which passes through this method again. That
        // ends there, because its only output column is a number and is skipped above.
        const std::optional<unsigned> proprio = attachment_.conjuntoDaColuna(transaction_, relacao, campo);
        if (!proprio || (*proprio != CsWin1252 && *proprio != CsIso8859_1 && *proprio != CsAscii))
            continue;
        // Created at the first column to change, so a null builder after the loop means that the
        // description serves as it is.
        if (!builder) {
            builder = descrita->getBuilder(st.get());
            st.check();
        }
        builder->setCharSet(st.get(), i, *proprio);
        // Length has to follow the set: a VARCHAR(10) described as 40 bytes of UTF-8 needs 10 in a
        // single-byte set. Left at 40, ResultSet would report a size of 40 characters.
        builder->setLength(st.get(), i, descrita->getLength(st.get(), i) / 4);
        st.check();
    }
    if (!builder)
        return nullptr;
    struct BuilderRef {
        Firebird::IMetadataBuilder* p;
        ~BuilderRef() { p->release(); }
    } ref{builder};
    // The caller owns the returned reference.
    Firebird::IMessageMetadata* meta = builder->getMetadata(st.get());
    st.check();
    return meta;
}

std::unique_ptr<ResultSet> Statement::openCursor()
{
    InputMessage in = buildInput();
    Status st;
    MetadataRef out;
    out.p = handle_->getOutputMetadata(st.get());
    st.check();
    if (Firebird::IMessageMetadata* propria = saidaNosConjuntosProprios(out.p)) {
        // The old description is released before its pointer is replaced, so the guard ends up
        // holding just the new one.
        out.p->release();
        out.p = propria;
    }
    Firebird::IResultSet* cursor = handle_->openCursor(st.get(), transaction_.handle(), in.metadata.p,
                                                       in.buffer.empty() ? nullptr : in.buffer.data(), out.p, 0);
    st.check();
    // Taken from the guard only once the cursor is open; until then an error has the guard release
    // it. From here ResultSet frees both, even if its constructor throws.
    Firebird::IMessageMetadata* metadata = std::exchange(out.p, nullptr);
    return std::make_unique<ResultSet>(attachment_, transaction_, cursor, metadata); // takes both
}

// Ends no transaction: what the statement did stands or falls with the Transaction it was given.
void Statement::execute()
{
    InputMessage in = buildInput();
    Status st;
    handle_->execute(st.get(), transaction_.handle(), in.metadata.p, in.buffer.empty() ? nullptr : in.buffer.data(),
                     nullptr, nullptr);
    st.check();
}

} // namespace fb
