#pragma once

#include <QString>
#include <QTemporaryDir>

// A throwaway factory database: the thirteen tables of the production-control
// system (tests/fixtures/schema.sql), empty, plus whatever the test's own SQL
// adds. Rows are stated as plain SQL, for instance
//     FixtureDb db("insert into SETOR values ('01', 'Costura', 1, '01');");
// The database's default character set is WIN1252 unless the test names
// another. The file is removed with the object.
class FixtureDb {
public:
    explicit FixtureDb(const QString& sql = {}, const QString& conjunto = QStringLiteral("WIN1252"));
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    const QString& path() const { return path_; }
    const QString& folder() const { return folder_; }

    // More SQL against the file (no connection of the test may hold it open).
    void exec(const QString& sql) const;

private:
    QTemporaryDir dir_;
    QString folder_;
    QString path_;
};

// SQL that drops the primary keys of SETOR, TABELA, PRODUTO_TEMPO and
// PRODUCAO_OPERACAO_SETOR: a column in a key can be neither dropped nor
// repeated, as a site's database without those keys may repeat it.
QString semChavesPrimarias();
