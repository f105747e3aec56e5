#pragma once

#include <QString>
#include <QStringList>

// What data/schema.sql and data/layout.sql say about Data.mdb, read from the
// scripts themselves (run once on a scratch database in memory), so that the
// layout is written in one place only.
namespace Layout {

// One object of the database as the scripts make it.
struct Object {
    QString type;  // table, view, trigger, index
    QString name;
};

// A table of the schema or a saved query, with its fields.
struct Required {
    QString name;
    bool table = true;
    QStringList fields;
};

struct Facts {
    // The tables of the schema and the saved queries: a file without one of
    // them is not the program's database.
    QStringList required;
    // The same with every field each has, tables first, in the scripts'
    // order: what the windows read.
    QList<Required> fields;
    // What layout.sql makes (saved queries, derived tables, triggers and
    // indexes), in the order to drop them: rebuilt when a file has an
    // earlier layout.
    QList<Object> derived;
    // The layout version layout.sql writes (PRAGMA user_version).
    int version = 0;
};

// Read once per run.
const Facts& FromScripts();

// The text of one of the data scripts compiled into the program
// ("schema.sql", "layout.sql", "seed.sql"), with its text keys written out.
QString Script(const QString& name);

// Long texts (standards, benchmarks, indicators) are indexed by a key of the
// text, not by the text itself (see data/layout.sql). TextKey gives the key
// as an expression of the engine's own functions of an operand: a column, a
// trigger's new.X or old.X, or a parameter such as ?1; the scripts and the
// store's statements write TextKey(x), which WithTextKeys writes out.
QString TextKey(const QString& operand);
QString WithTextKeys(const QString& script);
// The same for a statement of the store, kept for the run.
const char* WithTextKeys(const char* statement);

}  // namespace Layout
