/*
 * Turns an open Firebird cursor into rows of Value objects. The constructor reads the message
 * metadata once into two parallel vectors, columns_ for callers and layout_ for decoding, and
 * allocates one message buffer. Each successful fetch overwrites that buffer and decodes it into
 * row_, so a reference taken from an earlier row then shows the new one. Blobs are read during
 * decoding through the attachment and transaction, which are held by reference and must outlive
 * the fetching.
 */
#include "data/FbResultSet.h"

#include "data/Charset.h"
#include "data/DatabaseError.h"
#include "data/DayNumber.h"
#include "data/FbApi.h"
#include "data/FbAttachment.h"
#include "data/FbTransaction.h"

#include <ibase.h>

#include <cstring>

namespace fb {

// Where a column sits in the message buffer and how to read it. Offsets are in bytes from the
// start of the buffer.
struct ResultSet::Layout {
    unsigned type = 0;
    unsigned subType = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charset = 0;
    int scale = 0;
};

namespace {

// Copies instead of casting the pointer, since a byte buffer promises neither the alignment nor
// the type of T. T must be trivially copyable.
template <typename T>
T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Firebird counts days from 1858-11-17; day numbers from 1899-12-30.
constexpr double kIscDateOfDayZero = 15018;

// ISC_TIME counts ten-thousandths of a second, so dividing by 10 gives milliseconds: 432000000
// becomes 43200000, noon.
double dayNumber(ISC_DATE d, ISC_TIME t)
{
    return daynum::fromDayAndMs(double(d) - kIscDateOfDayZero, int(t / 10));
}

// Types of later servers that reach this client only when the server is
// not asked for their older forms.
const char* nomeTipo(unsigned type)
{
    switch (type) {
    case 32748:
    case 32754:
        return "TIMESTAMP WITH TIME ZONE";
    case 32750:
    case 32756:
        return "TIME WITH TIME ZONE";
    case 32752:
        return "INT128 / NUMERIC(38)";
    case 32760:
        return "DECFLOAT(16)";
    case 32762:
        return "DECFLOAT(34)";
    default:
        return "desconhecido";
    }
}

// Expects the type with its nullable bit already cleared. Integer storage with a negative scale is
// a decimal: NUMERIC(9,2) arrives as SQL_LONG with scale -2. An unreadable type throws here, so
// the result set fails on construction, before a row is fetched.
ColumnType columnType(unsigned type, int scale, const QString& coluna)
{
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnType::Text;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? ColumnType::Decimal : ColumnType::Integer;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Float;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    case SQL_NULL:
        return ColumnType::Null;
    default:
        throw DatabaseError(QStringLiteral("A coluna %1 tem um tipo que o programa não lê: %2 (código %3).")
                                .arg(coluna, QLatin1String(nomeTipo(type)))
                                .arg(type)
                                .toStdString());
    }
}

// Drops spaces only, not tabs or line breaks: '02 ' gives '02' and a text of spaces gives the
// empty text.
QString semBrancosFinais(QString s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    if (end < s.size())
        s.truncate(end);
    return s;
}

// With scale -2, n = 12345 stands for 123.45.
Value scaled(std::int64_t n, int scale)
{
    return scale < 0 ? Value::decimal(n, scale) : Value::integer(n);
}

} // namespace

ResultSet::ResultSet(Attachment& attachment, Transaction& transaction, Firebird::IResultSet* cursor,
                     Firebird::IMessageMetadata* metadata)
    : attachment_(attachment), transaction_(transaction), cursor_(cursor), metadata_(metadata)
{
    // The cursor and metadata belong to this object from the start. A constructor that throws gets
    // no destructor call, so the handler has to close them itself.
    try {
        Status st;
        unsigned count = metadata_->getCount(st.get());
        st.check();
        for (unsigned i = 0; i < count; ++i) {
            Layout l;
            // The lowest bit only says that the column is nullable; with it set, no case in
            // columnType or decode would match.
            l.type = metadata_->getType(st.get(), i) & ~1u;
            l.subType = unsigned(metadata_->getSubType(st.get(), i));
            l.length = metadata_->getLength(st.get(), i);
            l.offset = metadata_->getOffset(st.get(), i);
            l.nullOffset = metadata_->getNullOffset(st.get(), i);
            l.charset = metadata_->getCharSet(st.get(), i);
            l.scale = metadata_->getScale(st.get(), i);
            const char* alias = metadata_->getAlias(st.get(), i);
            st.check();
            Column c;
            c.name = QString::fromUtf8(alias);
            const QString relation = QString::fromUtf8(metadata_->getRelation(st.get(), i)).trimmed();
            const QString field = QString::fromUtf8(metadata_->getField(st.get(), i)).trimmed();
            // The name is used only in the error text: TABLE.FIELD for a table's column, the alias
            // for an expression.
            c.type = columnType(l.type, l.scale, relation.isEmpty() ? c.name : relation + QLatin1Char('.') + field);
            c.scale = l.scale;
            // The server gives the length in bytes at the set's widest character. A VARCHAR(10) in
            // UTF-8 reports 40, and 40 / 4 gives back 10.
            unsigned bytesPerChar = (l.charset & 0xFF) == CsUtf8 ? 4 : (l.charset & 0xFF) == CsUnicodeFss ? 3 : 1;
            c.size = c.type == ColumnType::Text ? int(l.length / bytesPerChar) : 0;
            columns_.push_back(c);
            layout_.push_back(l);
        }
        buffer_ = std::make_unique<unsigned char[]>(metadata_->getMessageLength(st.get()));
        st.check();
        // Gives value() a null for each column before the first fetch.
        row_.resize(columns_.size());
    } catch (...) {
        close();
        throw;
    }
}

ResultSet::~ResultSet()
{
    try {
        close();
    } catch (...) {
    }
}

// The cursor is released by hand only when closing it fails; a successful close gives up the
// reference itself. Pointers are cleared, so a second call does nothing and a later fetch returns
// false.
void ResultSet::close()
{
    if (cursor_) {
        Status st;
        cursor_->close(st.get());
        if (st.failed())
            cursor_->release();
        cursor_ = nullptr;
    }
    if (metadata_) {
        metadata_->release();
        metadata_ = nullptr;
    }
}

// When several columns share a name, the first one wins.
int ResultSet::indexOf(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool ResultSet::fetch()
{
    if (!cursor_)
        return false;
    Status st;
    int result = cursor_->fetchNext(st.get(), buffer_.get());
    // An error thrown here leaves row_ as it was. One thrown by decode, as for a blob that fails
    // to open, leaves the columns before it already holding the new row.
    st.check();
    if (result != Firebird::IStatus::RESULT_OK) {
        // Past the end no stale values remain readable: the whole row becomes null.
        for (auto& v : row_)
            v = Value();
        return false;
    }
    for (size_t i = 0; i < layout_.size(); ++i)
        row_[i] = decode(i);
    return true;
}

Value ResultSet::decode(size_t i) const
{
    const Layout& l = layout_[i];
    const unsigned char* base = buffer_.get();
    // The null flag comes first, because the data bytes of a null column carry no value.
    if (load<short>(base + l.nullOffset) != 0)
        return Value();
    const unsigned char* p = base + l.offset;
    switch (l.type) {
    // The database compares texts with trailing blanks ignored, whatever the
    // type: fixed-length texts come padded with them, and a varying text may
    // keep those of a value stored when the column was fixed-length ('02 ').
    // The value is without them, so that every comparison the program makes
    // in memory is the database's; a blank text is the empty text.
    case SQL_TEXT:
        return Value::text(semBrancosFinais(decodeText(reinterpret_cast<const char*>(p), int(l.length), l.charset)));
    case SQL_VARYING: {
        // A varying text starts with a two-byte length; the bytes after that many are not part of
        // the value.
        auto len = load<unsigned short>(p);
        return Value::text(semBrancosFinais(decodeText(reinterpret_cast<const char*>(p + 2), len, l.charset)));
    }
    case SQL_SHORT:
        return scaled(load<short>(p), l.scale);
    case SQL_LONG:
        return scaled(load<ISC_LONG>(p), l.scale);
    case SQL_INT64:
        return scaled(load<ISC_INT64>(p), l.scale);
    case SQL_FLOAT:
        return Value::floating(double(load<float>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Value::floating(load<double>(p));
    case SQL_TYPE_DATE:
        // 2000-01-01 arrives as 51544 and becomes 36526.
        return Value::date(double(load<ISC_DATE>(p)) - kIscDateOfDayZero);
    case SQL_TYPE_TIME:
        // A day has 864000000 units of a ten-thousandth of a second, so noon, 432000000, becomes
        // 0.5.
        return Value::time(load<ISC_TIME>(p) / 864000000.0);
    case SQL_TIMESTAMP: {
        auto ts = load<ISC_TIMESTAMP>(p);
        return Value::timestamp(dayNumber(ts.timestamp_date, ts.timestamp_time));
    }
    case SQL_BOOLEAN:
        return Value::integer(*p ? 1 : 0);
    case SQL_BLOB: {
        // Large objects are read whole.
        auto id = load<ISC_QUAD>(p);
        Status st;
        // The row holds only the blob's id; the content is fetched in the cursor's own
        // transaction.
        Firebird::IBlob* blob = attachment_.handle()->openBlob(st.get(), transaction_.handle(), &id, 0, nullptr);
        st.check();
        QByteArray bytes;
        char chunk[16384];
        // A segment longer than the chunk comes in several pieces, so only RESULT_NO_DATA ends the
        // loop, not a partly filled chunk.
        for (;;) {
            unsigned got = 0;
            int r = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
            if (st.failed()) {
                // Released before check(), which throws and would otherwise skip it.
                blob->release();
                st.check();
            }
            bytes.append(chunk, got);
            if (r == Firebird::IStatus::RESULT_NO_DATA)
                break;
        }
        blob->close(st.get());
        if (st.failed())
            blob->release();
        // Subtype 1 is text in a declared set; any other subtype is read as Windows-1252. Trailing
        // blanks are kept here, unlike in the text columns.
        return Value::text(l.subType == 1 ? decodeText(bytes.constData(), int(bytes.size()), l.charset)
                                          : fromWindows1252(bytes));
    }
    case SQL_NULL:
    default:
        return Value();
    }
}

} // namespace fb
