#pragma once

// A generated month in a real database, typed anew as a site's database may
// type it, and the program run on it as a process.
#include "tests/app/IniFixture.h"

#include <QByteArray>
#include <QString>

struct Saida {
    int status = -1;
    QByteArray out, err;
};

// The program with opcao (--report, --check or --snapshot, whose pages.json
// then stands in out) on db, reading 05/11/2026 of sectors 01 to 03 (and
// more settings, as lines of [Tolvaneo]).
Saida tolvaneo(const QString& db, const QString& opcao, const QString& mais = {},
               const QString& setores = QStringLiteral("01,02,03"));

// The three tables of a --report, as text to compare.
QByteArray tabelas(const Saida& s);

// A column typed anew, at its place, with the month's values converted by
// the engine (or the value given, in terms of the old column).
QString retipar(const char* tabela, const char* coluna, int posicao, const char* tipo, const QString& valor = {});

// The SQL of the generated month up to 05/11/2026 15:40: five sectors, or,
// with agrupada, six whose sectors from 06 on are grouped under 02.
QString mes(bool agrupada = false);
// The same month with this many sectors (six employees in each from 06 on).
QString mesDeSetores(int setores);
