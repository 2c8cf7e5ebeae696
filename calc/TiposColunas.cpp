/*
 * Turns the numeric type codes of Firebird's system tables into column descriptions and SQL type
 * names. One query joins the fields of the relations asked for with their domains and with the
 * relations themselves, and each row becomes a TipoColuna keyed by table and column. The SQL name
 * is built later from that description alone, without going back to the database.
 */
#include "calc/TiposColunas.h"

#include "data/SqlQuery.h"

QString TipoColuna::nome() const
{
    switch (codigo) {
    case 7:
    case 8:
    case 16:
    case 26:
        // A negative scale is the number of decimal places, whatever the integer size underneath:
        // code 8 with scale -2 gives "NUMERIC(2)", and with scale 0 "INTEGER".
        if (escala < 0)
            return QStringLiteral("NUMERIC(%1)").arg(-escala);
        return codigo == 7 ? QStringLiteral("SMALLINT") : codigo == 8 ? QStringLiteral("INTEGER")
                                                        : codigo == 16 ? QStringLiteral("BIGINT")
                                                                       : QStringLiteral("INT128");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE PRECISION");
    case 24:
    case 25:
        return QStringLiteral("DECFLOAT");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 28:
        return QStringLiteral("TIME WITH TIME ZONE");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 29:
        return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    case 14:
        return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 261:
        return QStringLiteral("BLOB");
    case 23:
        return QStringLiteral("BOOLEAN");
    }
    return QStringLiteral("tipo %1").arg(codigo);
}

QMap<QString, TipoColuna> lerTiposColunas(SqlConnection& con, const QStringList& tabelas)
{
    QMap<QString, TipoColuna> tipos;
    SqlQuery q(&con);
    // The names are trimmed because the system tables pad them with blanks, which would otherwise
    // end up in the map's keys.
    q.sql() = QStringList{
        QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE,"),
        QStringLiteral("  coalesce(f.RDB$FIELD_SCALE, 0), coalesce(f.RDB$FIELD_SUB_TYPE, 0),"),
        QStringLiteral("  coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH, 0), coalesce(f.RDB$CHARACTER_SET_ID, -1),"),
        QStringLiteral("  coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0),"),
        QStringLiteral("  case when r.RDB$VIEW_BLR is null then 0 else 1 end"),
        QStringLiteral("from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"),
        QStringLiteral("join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME"),
        QStringLiteral("where rf.RDB$RELATION_NAME in ('%1')").arg(tabelas.join(QStringLiteral("','")))};
    q.open();
    // Columns 2 to 8 of the select fill TipoColuna by position, so the select list and the
    // struct's fields must keep the same order; two integers swapped would still compile.
    for (; !q.eof(); q.next())
        tipos.insert(q.value(0).asText() + QLatin1Char('.') + q.value(1).asText(),
                     TipoColuna{int(q.value(2).asInteger()), int(q.value(3).asInteger()), int(q.value(4).asInteger()),
                                int(q.value(5).asInteger()), int(q.value(6).asInteger()), int(q.value(7).asInteger()),
                                q.value(8).asInteger() != 0});
    q.close();
    return tipos;
}
